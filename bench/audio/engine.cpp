// 256 looping 3D sounds around the listener, mixed into OpenAL's loopback output: the
// mixing cost of a second of audio, and the cost of starting and stopping a 3D sound.
// Programs cannot reach the loopback output or place sounds in the scene by command (the
// 3D entities do that), so this side drives the audio object itself, as the scene engine
// and the runtime would.
#include "bench_hosted.h"

#include "media/audio/gx_audio.h"
#include "media/audio/gx_channel.h"
#include "media/audio/gx_sound.h"
#include "platform/sound/sound_output.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int rate = 44100;
constexpr int soundCount = 256;
constexpr int partFrames = 1024; // the peer renders in parts of the same size

// One second of a 441 Hz tone, mono, 16-bit, as a WAV file in the temporary folder.
std::string writeTone() {
    const char* folder = std::getenv("TMPDIR");
    const std::string path = std::string(folder && *folder ? folder : "/tmp") + "/bench-audio.wav";
    std::vector<int16_t> samples(rate);
    for (int i = 0; i < rate; ++i)
        samples[i] = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 441 * i / rate));
    const uint32_t dataBytes = rate * 2;
    const uint32_t header[] = {0x46464952,   36 + dataBytes, 0x45564157, 0x20746D66,
                               16,           1 | 1 << 16,    rate,       rate * 2,
                               2 | 16 << 16, 0x61746164,     dataBytes};
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(header, sizeof header, 1, file) != 1 ||
        std::fwrite(samples.data(), 2, samples.size(), file) != samples.size()) {
        std::fprintf(stderr, "engine: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::fclose(file);
    return path;
}

// Sound i's place: on a circle of radius 5 around the listener, at heights -2 to 2.
void placeOf(int i, float* position) {
    const double angle = 2 * M_PI * i / soundCount;
    position[0] = static_cast<float>(5 * std::cos(angle));
    position[1] = static_cast<float>((i % 5) - 2);
    position[2] = static_cast<float>(5 * std::sin(angle));
}

void mixLoopingSounds(gxSound* sound) {
    const float still[3] = {0, 0, 0};
    std::vector<gxChannel*> channels;
    for (int i = 0; i < soundCount; ++i) {
        float position[3];
        placeOf(i, position);
        channels.push_back(sound->play3d(position, still));
        if (!channels.back()) {
            std::fprintf(stderr, "engine: sound %d did not play\n", i);
            std::exit(1);
        }
    }
    const int seconds = benchCount(20);
    std::vector<int16_t> frames(2 * partFrames);
    const double start = benchNow();
    for (int part = 0; part < seconds * rate / partFrames; ++part)
        renderLoopbackSound(frames.data(), partFrames);
    benchRow("Mix 256 looping 3D sounds, a second of audio", seconds, benchNow() - start);
    for (gxChannel* channel : channels) channel->stop();
}

void startAndStop(gxSound* sound) {
    const float still[3] = {0, 0, 0};
    const int plays = benchCount(20000);
    const double start = benchNow();
    for (int i = 0; i < plays; ++i) {
        float position[3];
        placeOf(i % soundCount, position);
        sound->play3d(position, still)->stop();
    }
    benchRow("Start and stop a 3D sound", plays, benchNow() - start);
}

} // namespace

int main(int argc, char** argv) {
    benchStart(argc, argv);
    useLoopbackSoundOutput(true);
    if (!openSoundOutput(rate, 1024)) {
        std::fprintf(stderr, "engine: no loopback output\n");
        return 1;
    }
    {
        gxAudio audio(nullptr); // closes the output when it goes
        const std::string file = writeTone();
        gxSound* sound = audio.loadSound(file, true);
        std::remove(file.c_str());
        if (!sound) {
            std::fprintf(stderr, "engine: the tone did not load\n");
            return 1;
        }
        sound->setLoop(true);
        const float origin[3] = {0, 0, 0}, forward[3] = {0, 0, 1}, up[3] = {0, 1, 0};
        gxAudio::set3dListener(origin, origin, forward, up);
        mixLoopingSounds(sound);
        startAndStop(sound);
    }
    benchEnd();
    return 0;
}
