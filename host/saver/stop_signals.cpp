/*
 * Records the first stop signal in a process-wide flag while a StopSignals lives. It saves each
 * signal's previous action, so that restore can bring it back before the signal is raised again.
 */
#include "saver/stop_signals.h"

namespace {

volatile std::sig_atomic_t receivedSignal = 0;

void remember(int signal) {
    // Only the first signal is kept: a SIGINT that comes after a SIGTERM still leaves SIGTERM to
    // be raised.
    if (receivedSignal == 0) receivedSignal = signal;
}

} // namespace

StopSignals::StopSignals() {
    // Cleared so that a signal recorded by an earlier StopSignals does not count for this one.
    receivedSignal = 0;
    struct sigaction remembering {};
    remembering.sa_handler = remember;
    sigemptyset(&remembering.sa_mask);
    remembering.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], nullptr, &previous_[i]);
        if (previous_[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &remembering, nullptr);
    }
}

StopSignals::~StopSignals() { restore(); }

bool StopSignals::received() { return receivedSignal != 0; }

void StopSignals::endIfReceived() {
    restore();
    if (receivedSignal != 0) std::raise(receivedSignal);
}

void StopSignals::restore() {
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        sigaction(kSignals[i], &previous_[i], nullptr);
}
