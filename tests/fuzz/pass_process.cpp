#include "pass_process.h"

#include "command_plans.h"
#include "fuzzer_heap.h"
#include "pipe_listener.h"
#include "scratch_files.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// The descriptors a pass is given: where it says its lines, where its standard error
// goes, and where it reads its work.
constexpr int passDescriptors = 3;

// One byte with room in its control data for a pass's descriptors. It points into itself:
// made where it is used, never copied.
struct DescriptorMessage {
    char byte = 'p';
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

bool sendDescriptors(int socket, const int (&fds)[passDescriptors]) {
    DescriptorMessage sent;
    cmsghdr* header = CMSG_FIRSTHDR(&sent.message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof fds);
    std::memcpy(CMSG_DATA(header), fds, sizeof fds);
    return sendmsg(socket, &sent.message, 0) == 1;
}

// Takes no memory from the heap: the forking process must stay as its warm-up left it.
bool receiveDescriptors(int socket, int (&fds)[passDescriptors]) {
    DescriptorMessage received;
    if (recvmsg(socket, &received.message, 0) != 1) return false;
    const cmsghdr* header = CMSG_FIRSTHDR(&received.message);
    if (!header || header->cmsg_type != SCM_RIGHTS || header->cmsg_len != CMSG_LEN(sizeof fds))
        return false;
    std::memcpy(fds, CMSG_DATA(header), sizeof fds);
    return true;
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
struct PassWork {
    bool generate = false;
    uint32_t seed = 0;
    int length = 0;
    bool withDebugger = false;
    std::vector<Step> steps;
};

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
    work.withDebugger = withDebugger != 0;
    std::string line;
    std::getline(text, line);
    while (std::getline(text, line)) work.steps.push_back(decodeStep(line));
}

// The work is read and held as the fuzzer's work: a pass given steps and one that draws
// them take the same memory from the engine's heap.
[[noreturn]] void runPass(const int (&fds)[passDescriptors], const std::string& folder,
                          const SequencePasses& passes) {
    const int lines = fds[0];
    enterChild(lines, fds[1]);
    close(fds[1]);
    PassWork* work = nullptr;
    asFuzzerWork([&] {
        work = new PassWork;
        readWork(fds[2], *work);
    });
    close(fds[2]);
    writeScratchFiles(folder);
    if (chdir(folder.c_str()) != 0) _exit(98);
    PipeListener listener(lines);
    if (work->generate) {
        for (const Step& step : passes.generate(work->seed, work->length, listener))
            sayLine(lines, "keep " + encodeStep(step));
    } else {
        passes.replay(work->steps, work->withDebugger, listener);
    }
    _exit(0);
}

// The forking process: the warm-up, then a pass for each set of descriptors, its process
// id and then its status sent back; it ends when the campaign closes the socket.
[[noreturn]] void forkPasses(int control, const std::string& folder, const SequencePasses& passes) {
    writeScratchFiles(folder);
    if (chdir(folder.c_str()) != 0) _exit(98);
    if (passes.warmUp) passes.warmUp();
    for (;;) {
        int fds[passDescriptors];
        if (!receiveDescriptors(control, fds)) _exit(0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(control);
            runPass(fds, folder, passes);
        }
        for (const int fd : fds) close(fd);
        int status = 0;
        if (pid > 0) {
            if (!sendWord(control, pid)) _exit(0);
            waitpid(pid, &status, 0);
        } else if (!sendWord(control, -1)) {
            _exit(0);
        }
        if (!sendWord(control, status)) _exit(0);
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
    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, sockets) != 0) forkerGone();
    std::fflush(stdout);
    std::fflush(stderr);
    forker_ = fork();
    if (forker_ == 0) {
        close(sockets[0]);
        forkPasses(sockets[1], folder, passes);
    }
    close(sockets[1]);
    control_ = sockets[0];
    // A pass that ends before it has read its work must not end the campaign. Set here,
    // after the fork: the passes run the engine as a program runs, with the signal as it was.
    signal(SIGPIPE, SIG_IGN);
}

PassProcesses::~PassProcesses() {
    close(control_);
    waitpid(forker_, nullptr, 0);
}

ChildOutcome PassProcesses::generate(uint32_t seed, int length, const LineHandler& onLine) {
    return run("generate " + std::to_string(seed) + " " + std::to_string(length) + "\n", onLine,
               campaignQuietSeconds);
}

ChildOutcome PassProcesses::replay(const std::vector<Step>& steps, bool withDebugger,
                                   const LineHandler& onLine, int quietSeconds) {
    std::string work = withDebugger ? "replay 1\n" : "replay 0\n";
    for (const Step& step : steps) work += encodeStep(step) + "\n";
    return run(work, onLine, quietSeconds);
}

ChildOutcome PassProcesses::run(const std::string& work, const LineHandler& onLine,
                                int quietSeconds) {
    int lines[2], workPipe[2];
    char errorsPath[] = "/tmp/ember-fuzz-errors-XXXXXX";
    const int errorsFd = mkstemp(errorsPath);
    if (errorsFd < 0 || pipe(lines) != 0 || pipe(workPipe) != 0) forkerGone();
    if (!sendDescriptors(control_, {lines[1], errorsFd, workPipe[0]})) forkerGone();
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
        close(lines[0]);
        unlink(errorsPath);
        forkerGone();
    }
    return watchChild(pid, lines[0], errorsPath, quietSeconds, onLine, [this] {
        int status = 0;
        if (!receiveWord(control_, status)) forkerGone();
        return status;
    });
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
