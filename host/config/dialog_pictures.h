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
