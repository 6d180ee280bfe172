#pragma once

// False when the program's arguments and environment leave Qt only its X11 platform and no X
// server answers there: Qt would abort on it with a message about reinstalling. Where another
// platform is named (QT_QPA_PLATFORM, -platform) or a Wayland compositor answers, Qt decides.
bool displayReachable(int argc, const char* const* argv);
