#pragma once

#include <QIcon>
#include <QPixmap>
#include <cstddef>

// The dialog's pictures, drawn here so that the program carries no picture files.

// The small picture of each page's tab, in tab order.
QIcon pagePicture(std::size_t pageIndex);

QIcon folderPicture();
QIcon colourPicture();
QIcon newsPicture();
QPixmap restoreDefaultsPicture();

// The built-in picture that the cube's faces show for the logo marker, 96 by 96 pixels.
QPixmap cubeLogoPicture();
// The About page's picture; the version is written over its lower right part.
QPixmap aboutPicture();

QIcon webSitePicture();
QIcon mailPicture();
QIcon forumsPicture();
