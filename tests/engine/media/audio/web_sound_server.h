#pragma once

#include "sound_files.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// A web server on 127.0.0.1 that serves one sound as a 16-bit WAV, to each client in
// turn. Whole, the WAV holds the sound and the connection closes after it. Stalling, the
// WAV's header promises a minute of the sound, the sound's own frames (its head) follow,
// and then nothing of use: the connection stays open, and a zero byte every half second
// keeps the client's reads waiting (so that no read time-out of the client ends the
// stall), until the server is deleted or a minute has passed, a guard against a test
// that hangs. A stalling server serves its first client alone.
class WebSoundServer {
public:
    enum class Ending { Whole, Stalling };

    // The sound: 16-bit frames at their own rate and channel count.
    WebSoundServer(const TestSound& sound, Ending ending);
    ~WebSoundServer();
    WebSoundServer(const WebSoundServer&) = delete;
    WebSoundServer& operator=(const WebSoundServer&) = delete;

    // "http://127.0.0.1:<port>/sound.wav".
    std::string address() const;
    // The clients that were sent the sound.
    int served();
    // True while the stall lasts: the head was sent, the client is still connected, and
    // the guard has not ended it.
    bool stalling();

private:
    void serve();
    // The next client's socket, once it has asked; -1 once the server is deleted.
    int nextAsking();
    bool readRequest(int client);
    void stall(int client);
    // Waits up to `milliseconds` for the server's deletion; true when it came.
    bool releasedWithin(int milliseconds);

    const TestSound sound_;
    const Ending ending_;
    int listener_ = -1;
    int port_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    int served_ = 0;
    bool stallOver_ = false;
    std::thread thread_;
};
