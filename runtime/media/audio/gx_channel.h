#pragma once

// A playing channel as the program holds it: sounds, streams, music and CD audio all
// answer these operations. Channel handles are these objects' addresses.
class gxChannel {
public:
    virtual ~gxChannel() = default;
    virtual void stop() = 0;
    virtual void setPaused(bool paused) = 0;
    // In Hz.
    virtual void setPitch(int pitch) = 0;
    // 0 silent to 1 full.
    virtual void setVolume(float volume) = 0;
    // -1 left to 1 right.
    virtual void setPan(float pan) = 0;
    // Position and velocity, 3 floats each, in the scene's coordinates.
    virtual void set3d(const float* position, const float* velocity) = 0;
    virtual bool isPlaying() = 0;
};

// Stream and music channels start their sound again from the beginning.
class gxRestartableChannel : public gxChannel {
public:
    virtual void restart() = 0;
};
