/*
 * Builds throwaway machines for network tests. Each TestMachine owns a thread that moves itself
 * into a fresh network namespace with loopback up and then runs queued work, so anything run
 * there, including the ip and nft processes it spawns, sees only that network. cable joins two
 * machines with a veth pair, address and route configure one machine, and forwardPortsInside turns
 * a machine into a router. That router forwards UDP arriving at its outside address to an inside
 * machine and masquerades traffic that leaves. Each step reports failure as false, and chained
 * steps stop at the first one that fails.
 */
#include "test_network.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

// The spawned tools get this process's environment.
extern char** environ;

namespace {

// Absolute paths, since posix_spawn does not search PATH.
const char* const ipProgram = "/usr/sbin/ip";
const char* const nftProgram = "/usr/sbin/nft";

// Writes the text to a file of the machine's own (a network setting under /proc/sys/net
// is the one of the network of the thread that opens it).
bool writeSetting(const char* path, const char* text) {
    const int file = open(path, O_WRONLY | O_CLOEXEC);
    if (file < 0) return false;
    size_t length = 0;
    while (text[length]) ++length;
    // A short write counts as failure.
    const bool written = write(file, text, length) == static_cast<ssize_t>(length);
    close(file);
    return written;
}

} // namespace

TestMachine::TestMachine() : thread_(&TestMachine::serve, this) {
    run([this] {
        // The kernel thread id of the serving thread; cable gives it to ip as the process whose
        // network receives the far end of a veth pair.
        task_ = static_cast<pid_t>(syscall(SYS_gettid));
        // unshare moves only this thread into a new network namespace, whose loopback starts down.
        // ready_ is false if either step fails.
        ready_ =
            unshare(CLONE_NEWNET) == 0 && command({ipProgram, "link", "set", "dev", "lo", "up"});
        return ready_;
    });
}

TestMachine::~TestMachine() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so serve cannot miss it between its check and its wait.
        stopping_ = true;
    }
    changed_.notify_all();
    // serve returns only once the queue is empty, so work posted before destruction still runs.
    thread_.join();
}

void TestMachine::post(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        work_.push_back(std::move(work));
    }
    changed_.notify_all();
}

void TestMachine::serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !work_.empty(); });
        // Returns only when stopping and nothing is queued; any work left is run first.
        if (work_.empty()) return;
        std::vector<std::function<void()>> work;
        // Takes the whole queue and runs it unlocked, so a task can post more work and post never
        // waits on a running task.
        work.swap(work_);
        lock.unlock();
        for (std::function<void()>& one : work) one();
        lock.lock();
    }
}

bool TestMachine::command(const std::vector<std::string>& arguments) {
    return run([&arguments] {
        // argv needs writable char pointers, so the arguments are copied first.
        std::vector<std::string> copies = arguments;
        std::vector<char*> argv;
        for (std::string& argument : copies) argv.push_back(&argument[0]);
        argv.push_back(nullptr);
        pid_t child = 0;
        // Spawned from the machine's thread, the child takes that thread's network namespace.
        if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
        int status = 0;
        // waitpid is retried when a signal interrupts it.
        while (waitpid(child, &status, 0) < 0)
            if (errno != EINTR) return false;
        // Success only on a normal exit with status 0.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    });
}

bool TestMachine::address(const std::string& interface, const std::string& cidr) {
    // The address is added first and the link brought up after; either failing gives false.
    return command({ipProgram, "address", "add", cidr, "dev", interface}) &&
           command({ipProgram, "link", "set", "dev", interface, "up"});
}

bool TestMachine::route(const std::string& network, const std::string& gateway) {
    return command({ipProgram, "route", "add", network, "via", gateway});
}

bool cable(TestMachine& one, const std::string& oneInterface, const std::string& oneAddress,
           TestMachine& other, const std::string& otherInterface, const std::string& otherAddress) {
    // The pair is made in one's network, and its far end is moved into other's by the thread id
    // that machine recorded. Both ends are then addressed and brought up.
    return one.command({ipProgram, "link", "add", oneInterface, "type", "veth", "peer", "name",
                        otherInterface, "netns", std::to_string(other.task())}) &&
           one.address(oneInterface, oneAddress) && other.address(otherInterface, otherAddress);
}

bool forwardPortsInside(TestMachine& router, const std::string& outsideInterface,
                        const std::string& outsideAddress, const std::string& insideMachine) {
    // Forwarding is a per-network setting, so it is written from the router's own thread.
    const bool forwarding =
        router.run([] { return writeSetting("/proc/sys/net/ipv4/ip_forward", "1"); });
    const std::string fromOutside = "iifname " + outsideInterface;
    // The table comes first, then the chains, then the rules, since each needs the one before. UDP
    // arriving on the outside interface for the outside address goes on to the inside machine, and
    // traffic leaving by the outside interface takes the router's address.
    return forwarding && router.command({nftProgram, "add table ip nat"}) &&
           router.command({nftProgram, "add chain ip nat prerouting { type nat hook prerouting "
                                       "priority dstnat; }"}) &&
           router.command({nftProgram, "add chain ip nat postrouting { type nat hook "
                                       "postrouting priority srcnat; }"}) &&
           router.command({nftProgram, "add rule ip nat prerouting " + fromOutside + " ip daddr " +
                                           outsideAddress + " meta l4proto udp dnat to " +
                                           insideMachine}) &&
           router.command({nftProgram, "add rule ip nat postrouting oifname " + outsideInterface +
                                           " masquerade"});
}
