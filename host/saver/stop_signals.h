#pragma once

#include <array>
#include <csignal>

// While it lives, the signals that ask a program to end (SIGTERM, SIGINT, SIGHUP) are only
// remembered, so that the host can end its renderer and put the screensaver back first; one
// that the host was started with ignored stays ignored. One lives at a time.
class StopSignals {
public:
    static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // True once one of the signals has come while a StopSignals lives.
    static bool received();

    // Gives the signals their previous handling back and, when one came, ends the process as
    // it asked (its previous handling decides; by default the process ends by that signal).
    void endIfReceived();

private:
    void restore();

    std::array<struct sigaction, kSignals.size()> previous_{};
};
