#include "media/input/gx_device.h"

#include <algorithm>
#include <iterator>

void gxDevice::reset() {
    std::fill(std::begin(axes), std::end(axes), 0.0f);
    std::fill(std::begin(hits), std::end(hits), 0);
    std::fill(std::begin(down), std::end(down), 0);
    put = get = 0;
}

void gxDevice::downEvent(int code) {
    down[code] = 1;
    ++hits[code];
    if (put - get < queueSize) queue[put++ % queueSize] = code;
}

void gxDevice::upEvent(int code) { down[code] = 0; }
