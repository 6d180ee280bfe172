// A program that wrote lines to a file it left open is waiting when a termination signal
// comes (SIGTERM, SIGINT as Ctrl+C sends it, SIGHUP as a terminal that closes sends it):
// it ends as its other endings do, the file holding every line, and the process dies by
// the signal, so that a shell sees 128 plus its number. The program runs in its packaged
// runtime, as a user starts it, in a folder of its own; the signal goes once the program
// has said that it waits, or once a host that it asks for a game has heard it ask. A
// signal may also come while the program starts, before it runs: its display then holds
// the start where the program connects to it.

#include "scratch_folder.h"
#include "slow_display.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int terminationSignals[] = {SIGTERM, SIGINT, SIGHUP};
const std::string allLines = "first\r\nsecond\r\nthird\r\n";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

// A UDP port on the loopback address that takes datagrams and never answers them: a
// session's host that a program asks for its game, in vain, until its own time-outs end
// the asking.
class SilentHost {
public:
    SilentHost() {
        socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "no UDP port: " << std::strerror(errno);
        port_ = ntohs(address.sin_port);
    }
    ~SilentHost() {
        if (socket_ >= 0) close(socket_);
    }
    SilentHost(const SilentHost&) = delete;
    SilentHost& operator=(const SilentHost&) = delete;

    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

    // True once a datagram has come (it stays waiting).
    bool asked() const {
        pollfd entry{socket_, POLLIN, 0};
        return poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN);
    }

private:
    int socket_ = -1;
    int port_ = 0;
};

// How a program waits, as its command line names it, and whether it waits inside a
// command that asks a silent host, whose address the command line gives next (the signal
// then goes once the host has been asked).
struct Waiting {
    const char* how;
    bool asksAHost;
};

void PrintTo(const Waiting& waiting, std::ostream* out) { *out << waiting.how; }

// The program waits_for_a_signal, started in a scratch folder with a command line that
// says how it waits, on SDL's dummy video driver (on the X display named, where one is)
// and with its user library at hand. The termination signals start as from a terminal,
// whatever the test runner ignores, unless ignoredSignal names one to start ignored (as
// nohup does).
class WaitingProgram {
public:
    explicit WaitingProgram(const Waiting& waiting, int ignoredSignal = 0,
                            const std::string& display = "") {
        const std::string launcher = EMBER_I386_RUN;
        const std::string runtime = std::string(EMBER_PROGRAMS_DIR) + "/runtime-waits_for_a_signal";
        const std::string errors = folder_.file("errors.txt");
        const std::string host = host_.address();
        std::vector<const char*> command = {launcher.c_str(), runtime.c_str(), waiting.how};
        if (waiting.asksAHost) command.push_back(host.c_str());
        command.push_back(nullptr);
        pid_ = fork();
        if (pid_ != 0) return;
        const int quiet = open("/dev/null", O_RDWR);
        const int errorFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (chdir(folder_.path().c_str()) != 0 || quiet < 0 || errorFile < 0) _exit(127);
        dup2(quiet, 0);
        dup2(quiet, 1);
        dup2(errorFile, 2);
        sigset_t signals;
        sigemptyset(&signals);
        for (const int number : terminationSignals) {
            ::signal(number, number == ignoredSignal ? SIG_IGN : SIG_DFL);
            sigaddset(&signals, number);
        }
        sigprocmask(SIG_UNBLOCK, &signals, nullptr);
        if (display.empty()) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
        } else {
            setenv("SDL_VIDEODRIVER", "x11", 1);
            setenv("DISPLAY", display.c_str(), 1);
        }
        setenv("ALSOFT_DRIVERS", "null", 1);
        setenv("LD_LIBRARY_PATH", SPINNING_LIBRARY_DIR, 1);
        execv(launcher.c_str(), const_cast<char* const*>(command.data()));
        _exit(127);
    }

    ~WaitingProgram() {
        if (pid_ > 0 && !ended()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    WaitingProgram(const WaitingProgram&) = delete;
    WaitingProgram& operator=(const WaitingProgram&) = delete;

    // Waits until the program says that it waits; false when it ended first.
    bool awaitWaiting() {
        while (!fileExists(folder_.file("waiting.txt")))
            if (!pause()) return false;
        return !ended();
    }

    // Waits until the program has asked its host; false when it ended first.
    bool awaitAskingTheHost() {
        while (!host_.asked())
            if (!pause()) return false;
        return !ended();
    }

    // Waits until the display holds the program's start; false when it ended first.
    bool awaitHeldStart(const SlowDisplay& display) {
        while (!display.holding())
            if (!pause()) return false;
        return true;
    }

    void send(int signal) const { kill(pid_, signal); }

    // The signal that ended the process, or -1 when it exited (with its exit code in the
    // failure's text).
    int awaitEndingSignal() {
        while (!ended()) pause();
        if (WIFSIGNALED(status_)) return WTERMSIG(status_);
        ADD_FAILURE() << "exited with code " << WEXITSTATUS(status_);
        return -1;
    }

    // What the program wrote to the file that it leaves open; empty where it never ran.
    std::string lines() const { return readFile(folder_.file("lines.txt")); }
    std::string errors() const { return readFile(folder_.file("errors.txt")); }

private:
    bool ended() {
        if (!ended_ && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
        return ended_;
    }

    // One look a little later; false when the process has ended meanwhile.
    bool pause() {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return !ended();
    }

    ScratchFolder folder_;
    SilentHost host_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
};

class TerminationSignals : public testing::TestWithParam<Waiting> {};

// The three signals go to three programs that wait in the same way, side by side.
TEST_P(TerminationSignals, EndTheProgramWithItsFilesWrittenAndDieByTheSignal) {
    std::vector<std::unique_ptr<WaitingProgram>> programs;
    for (size_t i = 0; i < std::size(terminationSignals); ++i)
        programs.push_back(std::make_unique<WaitingProgram>(GetParam()));
    for (size_t i = 0; i < programs.size(); ++i) {
        ASSERT_TRUE(programs[i]->awaitWaiting()) << programs[i]->errors();
        if (GetParam().asksAHost) {
            ASSERT_TRUE(programs[i]->awaitAskingTheHost()) << programs[i]->errors();
        }
        programs[i]->send(terminationSignals[i]);
    }
    for (size_t i = 0; i < programs.size(); ++i) {
        SCOPED_TRACE(strsignal(terminationSignals[i]));
        EXPECT_EQ(programs[i]->awaitEndingSignal(), terminationSignals[i]);
        EXPECT_EQ(programs[i]->lines(), allLines);
        EXPECT_EQ(programs[i]->errors(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(WhileTheProgram, TerminationSignals,
                         testing::Values(Waiting{"delay", false}, Waiting{"flip", false},
                                         Waiting{"waitkey", false}, Waiting{"input", false},
                                         Waiting{"stop", false}, Waiting{"udp", false},
                                         Waiting{"join", true}, Waiting{"busy", false}),
                         [](const testing::TestParamInfo<Waiting>& info) {
                             return std::string(info.param.how);
                         });

// Inside a user library's function that never returns, the first signal cannot end the
// run; a second one ends the process at once, with the files written all the same. The
// two signals may be taken in either order.
TEST(TerminationSignals, ASecondSignalEndsAProgramThatTheFirstCouldNotReach) {
    WaitingProgram program(Waiting{"library", false});
    ASSERT_TRUE(program.awaitWaiting()) << program.errors();
    program.send(SIGTERM);
    program.send(SIGINT);
    const int signal = program.awaitEndingSignal();
    EXPECT_TRUE(signal == SIGTERM || signal == SIGINT) << signal;
    EXPECT_EQ(program.lines(), allLines);
    EXPECT_EQ(program.errors(), "");
}

// A program started with the hang-up signal ignored (as nohup starts it) keeps it
// ignored; the other signals still end it. Of two signals sent together, the hang-up's
// lower number would be taken first.
TEST(TerminationSignals, AnIgnoredHangUpStaysIgnored) {
    WaitingProgram program(Waiting{"delay", false}, SIGHUP);
    ASSERT_TRUE(program.awaitWaiting()) << program.errors();
    program.send(SIGHUP);
    program.send(SIGTERM);
    EXPECT_EQ(program.awaitEndingSignal(), SIGTERM);
    EXPECT_EQ(program.lines(), allLines);
}

// Where a program's start is held while signals come: its display keeps the connection
// waiting that the program opens there
//   - to see, before it runs, that the display can be reached (nothing stands behind the
//     display, which hangs up as it is released: a program still there ends for want of
//     a display);
//   - for its window, as the run starts (a real server answers once it is released).
struct HeldStart {
    const char* where;
    int startToHold;
    bool withServer;
};

void PrintTo(const HeldStart& start, std::ostream* out) { *out << start.where; }

class SignalsDuringStartUp : public testing::TestWithParam<HeldStart> {
protected:
    void SetUp() override {
        if (!GetParam().withServer) return;
        server_ = std::make_unique<PrivateXServer>();
        ASSERT_NE(server_->socketFile(), "") << "Xvfb did not start";
    }

    // A display of its own for each program; its name is empty where no number could be
    // taken.
    std::unique_ptr<SlowDisplay> holdingDisplay() const {
        return std::make_unique<SlowDisplay>(GetParam().startToHold,
                                             server_ ? server_->socketFile() : "");
    }

private:
    std::unique_ptr<PrivateXServer> server_;
};

// The signal ends the program before it runs, by the signal, with nothing said; the
// display is released once the signal has gone. The three signals go to three programs
// side by side.
TEST_P(SignalsDuringStartUp, EndTheProgramBeforeItRunsAndDieByTheSignal) {
    std::vector<std::unique_ptr<SlowDisplay>> displays;
    std::vector<std::unique_ptr<WaitingProgram>> programs;
    for (size_t i = 0; i < std::size(terminationSignals); ++i) {
        displays.push_back(holdingDisplay());
        ASSERT_NE(displays[i]->name(), "");
        programs.push_back(
            std::make_unique<WaitingProgram>(Waiting{"delay", false}, 0, displays[i]->name()));
    }
    for (size_t i = 0; i < programs.size(); ++i) {
        ASSERT_TRUE(programs[i]->awaitHeldStart(*displays[i])) << programs[i]->errors();
        programs[i]->send(terminationSignals[i]);
        displays[i]->release();
    }
    for (size_t i = 0; i < programs.size(); ++i) {
        SCOPED_TRACE(strsignal(terminationSignals[i]));
        EXPECT_EQ(programs[i]->awaitEndingSignal(), terminationSignals[i]);
        EXPECT_EQ(programs[i]->lines(), "");
        EXPECT_EQ(programs[i]->errors(), "");
    }
}

// A program started with the hang-up signal ignored keeps it ignored while it starts;
// the terminate signal sent after it ends the program.
TEST_P(SignalsDuringStartUp, AnIgnoredHangUpStaysIgnored) {
    const auto display = holdingDisplay();
    ASSERT_NE(display->name(), "");
    WaitingProgram program(Waiting{"delay", false}, SIGHUP, display->name());
    ASSERT_TRUE(program.awaitHeldStart(*display)) << program.errors();
    program.send(SIGHUP);
    program.send(SIGTERM);
    display->release();
    EXPECT_EQ(program.awaitEndingSignal(), SIGTERM);
    EXPECT_EQ(program.lines(), "");
    EXPECT_EQ(program.errors(), "");
}

// Two signals end a program whose display still holds it, never released; they may be
// taken in either order.
TEST_P(SignalsDuringStartUp, TwoSignalsEndItWhileTheDisplayStillHoldsIt) {
    const auto display = holdingDisplay();
    ASSERT_NE(display->name(), "");
    WaitingProgram program(Waiting{"delay", false}, 0, display->name());
    ASSERT_TRUE(program.awaitHeldStart(*display)) << program.errors();
    program.send(SIGTERM);
    program.send(SIGINT);
    const int signal = program.awaitEndingSignal();
    EXPECT_TRUE(signal == SIGTERM || signal == SIGINT) << signal;
    EXPECT_EQ(program.lines(), "");
    EXPECT_EQ(program.errors(), "");
}

INSTANTIATE_TEST_SUITE_P(WhileItWaitsFor, SignalsDuringStartUp,
                         testing::Values(HeldStart{"the_display_check", 0, false},
                                         HeldStart{"its_window", 1, true}),
                         [](const testing::TestParamInfo<HeldStart>& info) {
                             return std::string(info.param.where);
                         });

} // namespace
