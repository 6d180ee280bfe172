#include "platform/movies/scaler_rows.h"

extern "C" {
#include <libavutil/mem.h>
}

namespace {

// Room after each row's last pixel: several of the widest strokes the scaler writes (16
// pixels of 4 bytes), so that a wider one in another build of it still lands here.
constexpr int strokeRoom = 256;
// Rows start where the scaler's aligned vector stores may write them.
constexpr int rowAlignment = 64;

} // namespace

uint8_t* ScalerRows::reserve(int width, int height, int bytesPerPixel) {
    const int pitch = (width * bytesPerPixel + strokeRoom + rowAlignment - 1) & ~(rowAlignment - 1);
    const size_t bytes = static_cast<size_t>(pitch) * height;
    if (bytes > bytes_) {
        rows_.reset(static_cast<uint8_t*>(av_malloc(bytes)));
        bytes_ = rows_ ? bytes : 0;
    }
    pitch_ = pitch;
    return rows_.get();
}

void ScalerRows::Release::operator()(uint8_t* rows) const { av_free(rows); }
