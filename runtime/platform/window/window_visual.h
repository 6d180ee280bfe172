#pragma once

// Chooses the X visual of the window that SDL creates next (SDL's video started). SDL
// takes a direct colour visual where the screen has one, for gamma ramps, which it writes
// into colour maps of 256 entries a channel; it writes those of other sizes wrongly, and
// the screen shows the full screen's colours darkened (15 and 16 bits) or scrambled (ten
// bits a channel). On a screen of colour maps (8 bits), a window of a true or direct colour
// visual shows its colours only while its own colour map is installed, and the rest of
// the screen in false colours then. On all of these the window takes the screen's own
// visual, as plain X clients do: the screen shows its colours as the desktop's, and gamma
// ramps do not reach it.
void chooseWindowVisual();
