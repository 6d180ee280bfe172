#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Rows for the scaler to write a picture into on its way to a surface. The scaler's vector
// code writes whole strokes of pixels and ends each row with a stroke that reaches past the
// row's last pixel: in a surface that is over the pixels right of the rectangle, and past
// the end of the surface's memory after its last row. These rows have room for such strokes
// after every row; the picture's own pixels are copied out of them.
class ScalerRows {
public:
    // Rows for a picture of width x height pixels of bytesPerPixel bytes each, starting at
    // the returned address, pitch() bytes apart; null when memory is short. The rows of an
    // earlier picture are reused where they are large enough.
    uint8_t* reserve(int width, int height, int bytesPerPixel);
    int pitch() const { return pitch_; }

private:
    struct Release {
        void operator()(uint8_t* rows) const;
    };
    std::unique_ptr<uint8_t, Release> rows_;
    size_t bytes_ = 0;
    int pitch_ = 0;
};
