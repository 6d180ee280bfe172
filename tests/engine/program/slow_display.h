#pragma once

#include <sys/types.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

// An X display that keeps one connection waiting for the server's greeting until it is
// released, so that a program's start can be held where it opens the window system. It
// listens where X clients look for display :N, taking the number as an X server does (its
// lock file keeps servers off it). The other connections go through to a real server's
// socket where it has one; without one they wait unanswered too, and the release hangs up
// on every connection, as a display that went away.
//
// The connection held is the first of the start of the window system that startToHold
// counts from 0; a start is a connection made while no other is open (the connections
// of one start overlap, and a start closes them all before the next).
class SlowDisplay {
public:
    SlowDisplay(int startToHold, const std::string& serverSocket);
    ~SlowDisplay();
    SlowDisplay(const SlowDisplay&) = delete;
    SlowDisplay& operator=(const SlowDisplay&) = delete;

    // ":N", for DISPLAY; empty where no number could be taken.
    const std::string& name() const { return name_; }
    // True once the connection to hold has come, and until it is released.
    bool holding() const { return holding_; }
    // The held connection goes through to the server, or everything hangs up.
    void release();

private:
    // One client's connection and the server's end of it (-1 while unanswered), with
    // what the client sent before there was one.
    struct Link {
        int client;
        int server;
        std::string unsent;
    };

    void relay();
    bool passOn(Link& link);
    void takeConnection();
    void releaseHeld();
    void hangUp(Link& link);

    std::string name_;
    std::string lockFile_;
    std::string socketFile_;
    std::string server_;
    int startToHold_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<bool> holding_{false};
    // Owned by the relay thread.
    std::vector<Link> links_;
    int starts_ = 0;
    int held_ = -1;
    bool heldOnce_ = false;
    std::thread relay_;
};

// A private Xvfb server on a display number it picks itself.
class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // The server's socket; empty where it did not start.
    const std::string& socketFile() const { return socketFile_; }

private:
    pid_t pid_ = -1;
    std::string socketFile_;
};
