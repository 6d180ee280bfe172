/*
 * Keeps one device's input in plain arrays: events set down flags, count hits and append codes to
 * a ring, and every query calls update first, so a device that reads its own input can feed events
 * before answering. The ring uses two growing counters, put and get, taken modulo queueSize, and
 * put - get is the number of codes waiting.
 */
#include "media/input/gx_device.h"

#include <algorithm>
#include <iterator>

namespace {

bool validCode(int code) { return code >= 0 && code < gxDevice::codeCount; }

} // namespace

void gxDevice::reset() {
    std::fill(std::begin(axes), std::end(axes), 0.0f);
    std::fill(std::begin(hits), std::end(hits), 0);
    std::fill(std::begin(down), std::end(down), 0);
    put = get = 0;
}

void gxDevice::downEvent(int code) {
    if (!validCode(code)) return;
    down[code] = 1;
    ++hits[code];
    // A full ring drops the code but still counts the hit. For example, with get 3 and put 35, 32
    // codes wait; getKey or flush makes room again.
    if (put - get < queueSize) queue[put++ % queueSize] = code;
}

void gxDevice::upEvent(int code) {
    if (validCode(code)) down[code] = 0;
}

void gxDevice::setDownState(int code, bool isDown) {
    if (!validCode(code) || isDown == bool(down[code])) return;
    if (isDown)
        downEvent(code);
    else
        down[code] = 0;
}

void gxDevice::flush() {
    update();
    std::fill(std::begin(hits), std::end(hits), 0);
    put = get = 0;
}

int gxDevice::keyDown(int code) {
    update();
    return validCode(code) ? down[code] : 0;
}

int gxDevice::keyHit(int code) {
    update();
    if (!validCode(code)) return 0;
    const int count = hits[code];
    hits[code] = 0;
    return count;
}

int gxDevice::getKey() {
    update();
    if (get >= put) return 0;
    return queue[get++ % queueSize];
}

float gxDevice::getAxisState(int axis) {
    update();
    return axis >= 0 && axis < axisCount ? axes[axis] : 0.0f;
}
