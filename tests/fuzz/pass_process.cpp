#include "pass_process.h"

#include "command_plans.h"
#include "fault_report.h"
#include "fuzzer_heap.h"
#include "pipe_listener.h"
#include "scratch_files.h"
#include "scratch_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>

namespace {

// The descriptors a pass is given: where it says its lines, where its standard error
// goes, and where it reads its work.
constexpr int passDescriptors = 3;

// What the campaign asks the forking process: a pass with a debugger or without ('d' or
// 'n', with its descriptors), or the status of the last pass ('s'), which it asks only of
// a pass that did not say it exits.
constexpr char passWithDebugger = 'd';
constexpr char passWithoutDebugger = 'n';
constexpr char statusMessage = 's';

// One byte with room in its control data for a pass's descriptors. It points into itself:
// made where it is used, never copied.
struct DescriptorMessage {
    char byte = 0;
    iovec data{&byte, 1};
    alignas(cmsghdr) char space[CMSG_SPACE(sizeof(int[passDescriptors]))] = {};
    msghdr message{};

    DescriptorMessage() {
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = space;
        message.msg_controllen = sizeof space;
    }
    DescriptorMessage(const DescriptorMessage&) = delete;
    DescriptorMessage& operator=(const DescriptorMessage&) = delete;
};

bool sendDescriptors(int socket, bool withDebugger, const int (&fds)[passDescriptors]) {
    DescriptorMessage sent;
    sent.byte = withDebugger ? passWithDebugger : passWithoutDebugger;
    cmsghdr* header = CMSG_FIRSTHDR(&sent.message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof fds);
    std::memcpy(CMSG_DATA(header), fds, sizeof fds);
    // A spare that ended in its start has closed its end: no SIGPIPE for the forking process.
    return sendmsg(socket, &sent.message, MSG_NOSIGNAL) == 1;
}

// Takes no memory from the heap: the forking process must stay as its warm-up left it.
// False when the socket has ended or the message brought no descriptors.
bool receiveMessage(int socket, char& byte, int (&fds)[passDescriptors]) {
    DescriptorMessage received;
    if (recvmsg(socket, &received.message, 0) != 1) return false;
    byte = received.byte;
    const cmsghdr* header = CMSG_FIRSTHDR(&received.message);
    if (!header || header->cmsg_type != SCM_RIGHTS || header->cmsg_len != CMSG_LEN(sizeof fds))
        return false;
    std::memcpy(fds, CMSG_DATA(header), sizeof fds);
    return true;
}

bool receiveDescriptors(int socket, int (&fds)[passDescriptors]) {
    char byte = 0;
    return receiveMessage(socket, byte, fds);
}

bool sendStatusRequest(int socket) {
    char byte = statusMessage;
    return write(socket, &byte, 1) == 1;
}

bool sendWord(int socket, int word) { return write(socket, &word, sizeof word) == sizeof word; }

bool receiveWord(int socket, int& word) {
    return read(socket, &word, sizeof word) == static_cast<ssize_t>(sizeof word);
}

std::string readAll(int fd) {
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    return text;
}

// A pass's work: "generate <seed> <length>", or "replay <1 with a debugger | 0>" and its
// steps, one a line.
void readWork(int fd, PassWork& work) {
    std::istringstream text(readAll(fd));
    std::string kind;
    text >> kind;
    work.generate = kind == "generate";
    if (work.generate) {
        text >> work.seed >> work.length;
        return;
    }
    int withDebugger = 0;
    text >> withDebugger;
    std::string line;
    std::getline(text, line);
    while (std::getline(text, line)) work.steps.push_back(decodeStep(line));
}

// A pass takes its descriptors, then its work, read and held as the fuzzer's work: a pass
// given steps and one that draws them take the same memory from the engine's heap. Then
// the scratch folder as written: the pass before it has ended its work by then.
GivenPass takePass(int socket, const std::string& folder, std::optional<PipeListener>& listener) {
    int fds[passDescriptors];
    if (!receiveDescriptors(socket, fds)) _exit(0); // no more passes
    close(socket);
    const int lines = fds[0];
    enterChild(lines, fds[1]);
    close(fds[1]);
    PassWork* work = nullptr;
    asFuzzerWork([&] {
        work = new PassWork;
        readWork(fds[2], *work);
    });
    close(fds[2]);
    restoreScratchFiles(folder);
    if (chdir(folder.c_str()) != 0) _exit(98);
    listener.emplace(lines);
    return {work, &*listener};
}

// A pass forked before its work comes: it waits for its descriptors on a socket of its
// own, so that the next pass is forked while the one before it runs and the campaign
// does not wait for the fork. Where the passes can, it starts the engine with a debugger
// or without before it waits, and the one before it may still be running: the engine
// reads nothing from the scratch folder as it starts. A pid of -1 when the fork failed.
struct Spare {
    pid_t pid = -1;
    int socket = -1;
};

[[noreturn]] void runSpare(int socket, bool withDebugger, const std::string& folder,
                           const SequencePasses& passes) {
    std::optional<PipeListener> listener;
    // Before the engine puts its own handlers in front of them.
    reportUnguardedFaults();
    std::vector<Step> kept;
    bool generated = false;
    const auto take = [&] {
        const GivenPass given = takePass(socket, folder, listener);
        generated = given.work->generate;
        return given;
    };
    if (passes.started) {
        kept = passes.started(withDebugger, take);
    } else {
        const GivenPass given = take();
        if (generated)
            kept = passes.generate(given.work->seed, given.work->length, *listener);
        else
            passes.replay(given.work->steps, withDebugger, *listener);
    }
    if (generated)
        for (const Step& step : kept) sayLine(listener->fd(), "keep " + encodeStep(step));
    sayExiting(listener->fd());
    _exit(0);
}

// otherSpare: the socket to the spare of the other kind, which this one must not keep
// open (that spare would not hear the end of the campaign).
Spare forkSpare(int control, int otherSpare, bool withDebugger, const std::string& folder,
                const SequencePasses& passes) {
    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, sockets) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(control);
        close(sockets[0]);
        if (otherSpare >= 0) close(otherSpare);
        runSpare(sockets[1], withDebugger, folder, passes);
    }
    close(sockets[1]);
    if (pid < 0) {
        close(sockets[0]);
        return {};
    }
    return {pid, sockets[0]};
}

// The passes that have ended or are ending and are not reaped yet. A fixed array: the
// forking process takes no memory from the heap after its warm-up.
class Unreaped {
public:
    void add(pid_t pid) {
        reapEnded();
        if (count_ == capacity) {
            waitpid(pids_[0], nullptr, 0);
            remove(0);
        }
        pids_[count_++] = pid;
    }
    // The status of one of them, waited for.
    int wait(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        for (int i = 0; i < count_; ++i)
            if (pids_[i] == pid) remove(i);
        return status;
    }
    void waitAll() {
        while (count_ > 0) wait(pids_[0]);
    }

private:
    void reapEnded() {
        for (int i = 0; i < count_;)
            if (waitpid(pids_[i], nullptr, WNOHANG) == pids_[i])
                remove(i);
            else
                ++i;
    }
    void remove(int i) { pids_[i] = pids_[--count_]; }

    static constexpr int capacity = 16;
    pid_t pids_[capacity] = {};
    int count_ = 0;
};

// The forking process: the warm-up, told on lines as a pass tells its run, with its
// standard error to warmUpErrors; then a pass for each set of descriptors, its process id
// sent back (-1 and the status of the pass that could not take them when it had ended),
// and the status of the last pass when asked; it ends when the campaign closes the
// socket. The passes write to startErrors until they have their own. Each pass is the
// spare forked before it; the next spare is forked once the pass has its descriptors and
// this process has closed its copies of them (a spare that kept the end of a pass's lines
// would keep the campaign waiting for their end). A pass that said it exits is reaped
// later: the next one starts while its exit frees its memory.
[[noreturn]] void forkPasses(int control, int lines, int warmUpErrors, int startErrors,
                             const std::string& folder, const SequencePasses& passes) {
    enterChild(lines, warmUpErrors);
    close(warmUpErrors);
    writeScratchFiles(folder);
    if (chdir(folder.c_str()) != 0) _exit(98);
    if (passes.warmUp) {
        PipeListener listener(lines);
        passes.warmUp(listener);
    }
    // The warm-up is done: the campaign hears nothing more of this process.
    sayExiting(lines);
    close(lines);
    dup2(startErrors, 2);
    close(startErrors);
    // [0]: without a debugger, [1]: with one.
    Spare spares[2];
    spares[0] = forkSpare(control, -1, false, folder, passes);
    spares[1] = forkSpare(control, spares[0].socket, true, folder, passes);
    Unreaped unreaped;
    pid_t last = -1;
    for (;;) {
        int fds[passDescriptors];
        char byte = 0;
        if (!receiveMessage(control, byte, fds)) {
            if (byte == statusMessage) {
                if (!sendWord(control, unreaped.wait(last))) _exit(0);
                continue;
            }
            for (const Spare& spare : spares) {
                close(spare.socket);
                if (spare.pid > 0) waitpid(spare.pid, nullptr, 0);
            }
            unreaped.waitAll();
            _exit(0);
        }
        const bool withDebugger = byte == passWithDebugger;
        Spare& spare = spares[withDebugger ? 1 : 0];
        const Spare pass = spare;
        const bool handed = pass.pid > 0 && sendDescriptors(pass.socket, withDebugger, fds);
        for (const int fd : fds) close(fd);
        close(pass.socket);
        spare =
            forkSpare(control, spares[withDebugger ? 0 : 1].socket, withDebugger, folder, passes);
        if (handed) {
            unreaped.add(pass.pid);
            last = pass.pid;
            if (!sendWord(control, pass.pid)) _exit(0);
        } else {
            int status = 0;
            if (pass.pid > 0) waitpid(pass.pid, &status, 0);
            if (!sendWord(control, -1) || !sendWord(control, status)) _exit(0);
        }
    }
}

[[noreturn]] void forkerGone() {
    std::fprintf(stderr, "ember_fuzz: the process that forks the passes has ended\n");
    std::exit(2);
}

} // namespace

PassProcesses::PassProcesses(const std::string& folder, const SequencePasses& passes) {
    // Made here: the forking process takes them as they are, without making them again.
    scratchFiles();
    int sockets[2], lines[2];
    char warmUpErrors[] = "/tmp/ember-fuzz-errors-XXXXXX";
    char startErrors[] = "/tmp/ember-fuzz-start-XXXXXX";
    const int warmUpErrorsFd = mkstemp(warmUpErrors), startErrorsFd = mkstemp(startErrors);
    if (warmUpErrorsFd < 0 || startErrorsFd < 0 ||
        socketpair(AF_UNIX, SOCK_STREAM, 0, sockets) != 0 || pipe(lines) != 0)
        forkerGone();
    startErrorsPath_ = startErrors;
    std::fflush(stdout);
    std::fflush(stderr);
    forker_ = fork();
    if (forker_ == 0) {
        close(sockets[0]);
        close(lines[0]);
        forkPasses(sockets[1], lines[1], warmUpErrorsFd, startErrorsFd, folder, passes);
    }
    close(sockets[1]);
    close(lines[1]);
    close(warmUpErrorsFd);
    close(startErrorsFd);
    control_ = sockets[0];
    // A pass that ends before it has read its work must not end the campaign. Set here,
    // after the fork: the passes run the engine as a program runs, with the signal as it was.
    signal(SIGPIPE, SIG_IGN);
    std::vector<Step> steps;
    bool stepsDone = false;
    const ChildOutcome warmUp = watchChild(
        forker_, lines[0], warmUpErrors, campaignQuietSeconds,
        [&](const std::string& line) {
            if (line.rfind("step ", 0) == 0)
                steps.push_back(decodeStep(line.substr(line.find(' ', 5) + 1)));
            if (line.rfind("end ", 0) == 0) stepsDone = true;
        },
        [this] {
            int status = 0;
            waitpid(forker_, &status, 0);
            return status;
        });
    if (!passFailure(warmUp).empty())
        startUpFailure_ = StartUpFailure{warmUp, true, false, steps, stepsDone};
}

PassProcesses::~PassProcesses() {
    close(control_);
    waitpid(forker_, nullptr, 0);
    unlink(startErrorsPath_.c_str());
}

ChildOutcome PassProcesses::generate(uint32_t seed, int length, const LineHandler& onLine) {
    return run("generate " + std::to_string(seed) + " " + std::to_string(length) + "\n", true,
               onLine, campaignQuietSeconds);
}

ChildOutcome PassProcesses::replay(const std::vector<Step>& steps, bool withDebugger,
                                   const LineHandler& onLine, int quietSeconds) {
    std::string work = withDebugger ? "replay 1\n" : "replay 0\n";
    for (const Step& step : steps) work += encodeStep(step) + "\n";
    return run(work, withDebugger, onLine, quietSeconds);
}

ChildOutcome PassProcesses::run(const std::string& work, bool withDebugger,
                                const LineHandler& onLine, int quietSeconds) {
    if (startUpFailure_) return {};
    int lines[2], workPipe[2];
    char errorsPath[] = "/tmp/ember-fuzz-errors-XXXXXX";
    const int errorsFd = mkstemp(errorsPath);
    if (errorsFd < 0 || pipe(lines) != 0 || pipe(workPipe) != 0) forkerGone();
    if (!sendDescriptors(control_, withDebugger, {lines[1], errorsFd, workPipe[0]})) forkerGone();
    close(lines[1]);
    close(errorsFd);
    close(workPipe[0]);
    for (size_t done = 0; done < work.size();) {
        const ssize_t n = write(workPipe[1], work.data() + done, work.size() - done);
        if (n <= 0) break; // the pass has ended already: its lines tell how
        done += static_cast<size_t>(n);
    }
    close(workPipe[1]);
    int pid = -1;
    if (!receiveWord(control_, pid)) forkerGone();
    if (pid < 0) {
        // The pass ended before it was handed its work: in its engine's start, or the
        // fork failed.
        close(lines[0]);
        unlink(errorsPath);
        ChildOutcome start;
        if (!receiveWord(control_, start.status)) forkerGone();
        return endedInItsStart(start, withDebugger);
    }
    ChildOutcome outcome = watchChild(pid, lines[0], errorsPath, quietSeconds, onLine, [this] {
        int status = 0;
        if (!sendStatusRequest(control_) || !receiveWord(control_, status)) forkerGone();
        return status;
    });
    // Handed its work, it ended before it took it: in its engine's start.
    if (!outcome.started && !outcome.hung) return endedInItsStart(outcome, withDebugger);
    return outcome;
}

ChildOutcome PassProcesses::endedInItsStart(ChildOutcome outcome, bool withDebugger) {
    const int startErrors = open(startErrorsPath_.c_str(), O_RDONLY);
    if (startErrors >= 0) {
        outcome.errors += readAll(startErrors);
        close(startErrors);
    }
    if (failureOf(outcome).empty()) forkerGone();
    startUpFailure_ = StartUpFailure{outcome, false, withDebugger, {}};
    return {};
}

std::string passFailure(const ChildOutcome& outcome) {
    // The last line of a hung pass announces the step it hung in: "step <index> <step>".
    if (outcome.hung && outcome.lastLine.rfind("step ", 0) == 0) {
        const Step step = decodeStep(outcome.lastLine.substr(outcome.lastLine.find(' ', 5) + 1));
        const auto& plans = commandPlans();
        if (step.command >= 0 && static_cast<size_t>(step.command) < plans.size())
            return "hang in " + plans[static_cast<size_t>(step.command)].name;
    }
    return failureOf(outcome);
}
