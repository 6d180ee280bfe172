#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Machines of a network that a test makes inside this process, for sessions between
// machines rather than over one machine's loopback. A machine is a network namespace of
// its own, entered by a thread of this process that runs the work given to it: the sockets
// that the work opens, and the threads that it starts (a session's service thread), belong
// to that machine's network for good, whichever thread uses them later. The machines are
// wired with veth cables and configured with iproute2 and nftables run on them; nothing of
// the network outside this process is touched, and the whole network goes with the last
// of its sockets and threads. Making one needs the right to make network namespaces
// (root); a test skips where this process has none.

class TestMachine {
public:
    TestMachine();
    // Its network lasts while a socket of it is open: a machine with none left goes with its
    // thread, and its cables with it.
    ~TestMachine();
    TestMachine(const TestMachine&) = delete;
    TestMachine& operator=(const TestMachine&) = delete;

    // It has a network of its own, with its loopback interface up.
    bool ready() const { return ready_; }

    // Runs the work on the machine and waits for its result.
    template <typename Work> auto run(Work work) -> decltype(work()) {
        using Result = decltype(work());
        if (std::this_thread::get_id() == thread_.get_id()) return work();
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
        std::future<Result> result = task->get_future();
        post([task] { (*task)(); });
        return result.get();
    }

    // Runs the program (a path) with the arguments on the machine; true when it ended with
    // exit code 0. What it prints goes to this process's standard error.
    bool command(const std::vector<std::string>& arguments);

    // Gives the interface the address (dotted, with its prefix length) and brings it up.
    bool address(const std::string& interface, const std::string& cidr);
    // A route to the network (or "default") through the gateway.
    bool route(const std::string& network, const std::string& gateway);

    // The id of the machine's thread, by which iproute2 names its network.
    pid_t task() const { return task_; }

private:
    void post(std::function<void()> work);
    void serve();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::function<void()>> work_;
    bool stopping_ = false;
    bool ready_ = false;
    pid_t task_ = 0;
    std::thread thread_;
};

// Wires the interface of one machine to the interface of the other (a veth pair) and gives
// each end its address (dotted, with its prefix length); both ends up.
bool cable(TestMachine& one, const std::string& oneInterface, const std::string& oneAddress,
           TestMachine& other, const std::string& otherInterface, const std::string& otherAddress);

// Makes the machine a router with a NAT that forwards every UDP port of its outside address
// to the inside machine, and gives what goes out from inside its outside address (port
// forwarding and masquerading, as a home router does). Its interfaces are wired already.
bool forwardPortsInside(TestMachine& router, const std::string& outsideInterface,
                        const std::string& outsideAddress, const std::string& insideMachine);
