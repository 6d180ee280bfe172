#pragma once

// Audio tracks of the first CD drive, played by the drive itself. Without a drive or a
// disc every operation does nothing.

enum class CdPlayMode {
    Once,       // the track, then stop
    Looped,     // the track again and again
    Continuous, // the track and every track after it
};

// Tracks count from 1.
void playCdTrack(int track, CdPlayMode mode);
void stopCd();
void setCdPaused(bool paused);
// 0 silent to 255 full.
void setCdVolume(int volume);
