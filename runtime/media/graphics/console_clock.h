#pragma once

// The time by which Input blinks its cursor and repeats a held key. Tests put in a
// clock of their own, so that both can be followed to the millisecond.
class ConsoleClock {
public:
    virtual ~ConsoleClock() = default;
    // Milliseconds on a 32-bit clock that wraps; only differences are used.
    virtual int now() = 0;
    // Waits that long while pumping the window's messages; false as soon as the run
    // must end.
    virtual bool delay(int milliseconds) = 0;
};

// The clock in use: the system's millisecond clock and the runtime window's delay,
// unless another was set.
ConsoleClock& consoleClock();
// Puts a clock in place of the system's (it stays the caller's); null puts the system's
// back.
void setConsoleClock(ConsoleClock* clock);
