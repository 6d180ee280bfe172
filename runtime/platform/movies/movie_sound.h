#pragma once

#include <cstdint>
#include <memory>
#include <string>

class MovieSoundThread;

// The sound of a movie file. It plays from the moment it is opened to its end, decoded
// on a thread of its own onto the movies' own output: not through the sound kit, so a
// movie sounds whether or not the program opened sound, and takes none of the kit's
// voices. It keeps its own pace beside the pictures, which whoever shows the movie
// advances. Destroying it stops it.
class MovieSound {
public:
    // Null when the file holds no sound that decodes or no output opens (the movie then
    // plays silent).
    static std::unique_ptr<MovieSound> play(const std::string& hostPath);
    ~MovieSound();
    MovieSound(const MovieSound&) = delete;
    MovieSound& operator=(const MovieSound&) = delete;

private:
    explicit MovieSound(std::unique_ptr<MovieSoundThread> thread);

    std::unique_ptr<MovieSoundThread> thread_;
};

// Tests choose a loopback output, which mixes only when renderLoopbackMovieSound asks
// and whose sounds are fed only then (each on its own thread, in step with the
// rendering). The output opens with the first movie sound and closes with the last; the
// choice takes effect when it next opens.
void useLoopbackMovieSound(bool loopback);
// Mixes exactly `frames` stereo frames of 16-bit samples, left first, into `samples`,
// feeding every movie's sound before each part of at most 1024 frames. False when no
// loopback output is open.
bool renderLoopbackMovieSound(int16_t* samples, int frames);
