/* The plain side of the audio benchmark: the same sources driven directly through OpenAL
   Soft's loopback device, as a program would without the engine. The scene's left-handed
   positions are converted the same way (z changes sign); 2D and 3D sources are set up as
   the engine sets up a 3D play. */
#include "bench_hosted.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <math.h>
#include <stdint.h>

#define RATE 44100
#define SOUND_COUNT 256
/* Contexts are asked for this many mono sources; startAndStop walks all 1024 of them, while
   mixLoopingSounds uses only the first SOUND_COUNT. */
#define SOURCE_COUNT 1024
#define PART_FRAMES 1024

/* Set by openLoopback and used by every later call; renderSamples is the extension entry point
   that pulls mixed frames out of the loopback device. */
static ALCdevice* device;
static LPALCRENDERSAMPLESSOFT renderSamples;
static ALuint sources[SOURCE_COUNT];
/* The one tone buffer that makeTone fills and every source plays. */
static ALuint buffer;

static void fail(const char* what) {
    fprintf(stderr, "peer: %s\n", what);
    exit(1);
}

static void openLoopback(void) {
    /* Loopback functions are extension entry points looked up by name with no device; if either is
       missing, device or renderSamples stays NULL and the run stops. */
    LPALCLOOPBACKOPENDEVICESOFT openDevice =
        (LPALCLOOPBACKOPENDEVICESOFT)alcGetProcAddress(NULL, "alcLoopbackOpenDeviceSOFT");
    renderSamples = (LPALCRENDERSAMPLESSOFT)alcGetProcAddress(NULL, "alcRenderSamplesSOFT");
    device = openDevice ? openDevice(NULL) : NULL;
    if (!device || !renderSamples) fail("no loopback device");
    /* The zero-terminated list asks for 44100 Hz stereo 16-bit output, HRTF off, 1024 mono sources
       and no stereo ones; the format must match frames in mixLoopingSounds, two shorts per frame. */
    const ALCint attributes[] = {ALC_FREQUENCY,
                                 RATE,
                                 ALC_MONO_SOURCES,
                                 SOURCE_COUNT,
                                 ALC_STEREO_SOURCES,
                                 0,
                                 ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) fail("no context");
    alGenSources(SOURCE_COUNT, sources);
    if (alGetError() != AL_NO_ERROR) fail("no sources");
}

static void closeLoopback(void) {
    /* The context is fetched while still current so it can be destroyed after being unset; sources
       are deleted before the buffer because OpenAL refuses to delete a buffer still attached to a
       source. */
    ALCcontext* context = alcGetCurrentContext();
    alDeleteSources(SOURCE_COUNT, sources);
    alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(NULL);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

/* One second of a 441 Hz tone, mono, 16-bit. */
static void makeTone(void) {
    /* Static: 44100 samples, 88,200 bytes, kept off the stack. */
    static int16_t samples[RATE];
    for (int i = 0; i < RATE; ++i) samples[i] = (int16_t)(8000 * sin(2 * M_PI * 441 * i / RATE));
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, samples, sizeof samples, RATE);
}

static void placeOf(int i, float* position) {
    const double angle = 2 * M_PI * i / SOUND_COUNT;
    position[0] = (float)(5 * cos(angle));
    position[1] = (float)((i % 5) - 2);
    position[2] = (float)(5 * sin(angle));
}

static void play3d(ALuint source, int i) {
    float position[3];
    placeOf(i, position);
    /* Every play sets all the state the engine sets on a 3D play, so a source reused from an
       earlier play starts the same way. */
    alSourcei(source, AL_BUFFER, (ALint)buffer);
    alSourcei(source, AL_LOOPING, AL_TRUE);
    alSourcef(source, AL_GAIN, 1);
    alSourcef(source, AL_PITCH, 1);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcef(source, AL_ROLLOFF_FACTOR, 1);
    /* Sound 0 at (5, -2, 0) keeps its place, while sound 64, at scene (0, 2, 5), lies at OpenAL
       (0, 2, -5). */
    alSource3f(source, AL_POSITION, position[0], position[1], -position[2]);
    alSource3f(source, AL_VELOCITY, 0, 0, 0);
    alSourcePlay(source);
}

static void mixLoopingSounds(void) {
    static int16_t frames[2 * PART_FRAMES];
    for (int i = 0; i < SOUND_COUNT; ++i) play3d(sources[i], i);
    const int seconds = benchCount(20);
    const double start = benchNow();
    /* The count is rounded down: 20 seconds give 882000 / 1024 = 861 parts, a little under 20 s of
       audio; quick mode's 2 give 86. */
    for (int part = 0; part < seconds * RATE / PART_FRAMES; ++part)
        renderSamples(device, frames, PART_FRAMES);
    benchRow("Mix 256 looping 3D sounds, a second of audio", seconds, benchNow() - start);
    /* Stopping the looping sources here keeps them from playing on through the start-and-stop
       timing. */
    for (int i = 0; i < SOUND_COUNT; ++i) alSourceStop(sources[i]);
}

static void startAndStop(void) {
    const int plays = benchCount(20000);
    const double start = benchNow();
    for (int i = 0; i < plays; ++i) {
        /* Sources cycle through 1024 and places through 256, so play i and play i + 1024 use the
           same source at the same place. */
        const ALuint source = sources[i % SOURCE_COUNT];
        play3d(source, i % SOUND_COUNT);
        alSourceStop(source);
    }
    benchRow("Start and stop a 3D sound", plays, benchNow() - start);
}

int main(int argc, char** argv) {
    benchStart(argc, argv);
    openLoopback();
    makeTone();
    /* "At" is (0, 0, -1) with up (0, 1, 0): the engine's forward of +z with z's sign changed, so
       both sides face the same way. */
    const ALfloat orientation[] = {0, 0, -1, 0, 1, 0};
    alListener3f(AL_POSITION, 0, 0, 0);
    alListenerfv(AL_ORIENTATION, orientation);
    mixLoopingSounds();
    startAndStop();
    closeLoopback();
    benchEnd();
    return 0;
}
