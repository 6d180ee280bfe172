#pragma once

#include <string>
#include <sys/types.h>

// A private virtual X server for one test program, on a display number that the server picks
// itself among the free ones, so that tests running side by side never meet. It keeps its
// settings when its last client leaves (-noreset), as a desktop session does.
class XvfbServer {
public:
    // screen: "WIDTHxHEIGHTxDEPTH".
    explicit XvfbServer(const std::string& screen = "1280x1024x24");
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // ":N"
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};
