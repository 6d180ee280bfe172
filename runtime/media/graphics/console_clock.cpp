/*
 * Supplies the console clock: a file-local clock built on the system millisecond counter and the
 * runtime's delay, and a pointer to the clock in use, which callers may swap.
 */
#include "media/graphics/console_clock.h"

#include "media/window/gx_runtime.h"
#include "platform/window/millisecond_clock.h"

namespace {

class SystemClock final : public ConsoleClock {
public:
    int now() override { return systemMilliseconds(); }
    bool delay(int milliseconds) override { return gxRuntime::current()->delay(milliseconds); }
};

SystemClock systemClock;
ConsoleClock* clockInUse = &systemClock;

} // namespace

ConsoleClock& consoleClock() { return *clockInUse; }

void setConsoleClock(ConsoleClock* clock) { clockInUse = clock ? clock : &systemClock; }
