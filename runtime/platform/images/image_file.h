#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// An image file decoded to 32 bits a pixel (bytes B, G, R, A: A8R8G8B8 read as a
// little-endian word), its rows bottom-up as the decoder keeps them: row 0 of the bits
// is the picture's last line.
struct DecodedImage {
    int width = 0;
    int height = 0;
    int pitch = 0;
    uint8_t* bits = nullptr;
    // The file had an alpha channel or a transparent colour.
    bool hasAlpha = false;
    // Keeps the bits alive.
    std::shared_ptr<void> owner;
};

// Reads an image file (BMP, PNG, JPEG, TGA, PCX, IFF ...). Nothing when the name is not
// a regular file, its content cannot be decoded, or the file ends before the picture
// does (a picture whose missing bytes would change its pixels). The format is taken from
// the content; failing that, from the text after the name's first "." ("a.b.png" reads
// as "b.png").
std::optional<DecodedImage> readImageFile(const std::string& file);
