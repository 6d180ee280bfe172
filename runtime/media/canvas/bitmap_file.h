#pragma once

#include <string>

class gxCanvas;

// Writes the canvas as an uncompressed 24-bit bitmap file: the whole surface (origin and
// viewport do not apply), its bottom row first, each pixel as blue, green and red of its
// colour, each row padded with zeros to a multiple of 4 bytes. The name is a host path.
// False when the canvas cannot be locked (nothing is written then) or the file cannot be
// written in full.
bool saveCanvasBmp(gxCanvas& canvas, const std::string& file);
