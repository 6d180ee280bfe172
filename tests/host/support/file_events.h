#pragma once

#include <string>

// What is done to the files of one folder, seen through inotify. The kernel queues an event
// inside the call that causes it, so once an action has returned, its events are all there
// to be taken: nothing is waited for.
class FolderEvents {
public:
    explicit FolderEvents(const std::string& folder);
    ~FolderEvents();
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    struct Counts {
        int read = 0;     // opened by that name for reading only, counted as it closed
        int replaced = 0; // another file renamed onto the name
    };
    // What was done to the named file since the last call; events of other names are dropped.
    Counts take(const std::string& name);

private:
    int fd_ = -1;
};
