#pragma once

// The state of one input device: analogue axes, a down flag and a hit count per key or
// button code, and a ring of the codes pressed since the last flush.
class gxDevice {
public:
    static constexpr int axisCount = 32;
    static constexpr int codeCount = 256;
    static constexpr int queueSize = 32;

    void reset();
    // A press: the code is down, counted, and queued while the ring has room.
    void downEvent(int code);
    void upEvent(int code);

    float axes[axisCount] = {};
    int hits[codeCount] = {};
    unsigned char down[codeCount] = {};
    int queue[queueSize] = {};
    int put = 0;
    int get = 0;
};
