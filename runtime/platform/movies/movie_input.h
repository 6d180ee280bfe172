#pragma once

#include <memory>
#include <string>

struct AVFormatContext;
struct AVIOContext;

// A movie file opened for one decoder, for this folder only. The file is read through
// FFmpeg's file protocol and no other; whatever the file itself names (the parts of a
// list, the segments of a playlist, a reference, an address) is refused, so a movie can
// make the engine open no other file and reach no network.
class MovieInput {
public:
    // Null when the path is not a regular file or its format is not recognised.
    static std::unique_ptr<MovieInput> open(const std::string& hostPath);
    ~MovieInput();
    MovieInput(const MovieInput&) = delete;
    MovieInput& operator=(const MovieInput&) = delete;

    AVFormatContext* format() const { return format_; }

private:
    MovieInput() = default;

    AVIOContext* file_ = nullptr;
    AVFormatContext* format_ = nullptr;
};
