#pragma once

// The state of one input device: analogue axes, a down flag and a hit count per key or
// button code, and a ring of the codes pressed since the last flush. Every query brings
// the state up to date first (update). Codes outside 0 to 255 and axes outside 0 to 31
// are ignored: events with them change nothing and queries of them give 0.
class gxDevice {
public:
    static constexpr int axisCount = 32;
    static constexpr int codeCount = 256;
    static constexpr int queueSize = 32;

    virtual ~gxDevice() = default;
    // Brings the state up to date; a device fed from outside has nothing to do.
    virtual void update() {}

    void reset();
    // A press: the code is down, counted, and queued while the ring has room.
    void downEvent(int code);
    void upEvent(int code);
    // A press when the code was up, a release when it was down, else nothing.
    void setDownState(int code, bool isDown);
    // Forgets the hits and the queue; down flags and axes stay.
    void flush();

    // 1 while the code is down.
    int keyDown(int code);
    // The presses since the code's hits were last taken or flushed; they restart at 0.
    int keyHit(int code);
    // The oldest queued code, 0 when none is queued.
    int getKey();
    float getAxisState(int axis);

    float axes[axisCount] = {};
    int hits[codeCount] = {};
    unsigned char down[codeCount] = {};
    int queue[queueSize] = {};
    int put = 0;
    int get = 0;
};
