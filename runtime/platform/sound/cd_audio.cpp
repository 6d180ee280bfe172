#include "platform/sound/cd_audio.h"

#include "platform/sound/cd_drive.h"

#include <cdio/cdio.h>
// The audio calls need the types of cdio.h first.
#include <cdio/audio.h>
#include <cdio/logging.h>
#include <cdio/mmc.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace {

// Asking the drive is a device command: a looping track is checked twice a second.
constexpr std::chrono::milliseconds loopCheckPeriod(500);

std::mutex driveMutex; // the program's thread plays, the feeding thread loops
CdIo_t* drive = nullptr;
bool driveLookedFor = false;
track_t loopTrack = 0; // the track that loops, 0 when none
std::chrono::steady_clock::time_point nextLoopCheck;

void ignoreLog(cdio_log_level_t, const char*) {}

// The first drive, looked for once.
CdIo_t* firstDrive() {
    if (!driveLookedFor) {
        driveLookedFor = true;
        cdio_log_set_handler(ignoreLog);
        drive = cdio_open(nullptr, DRIVER_DEVICE);
    }
    return drive;
}

// Plays from the start of `track` to the start of `endTrack` (the lead-out for the end
// of the disc).
bool playSpan(CdIo_t* cd, track_t track, track_t endTrack) {
    msf_t start, end;
    if (!cdio_get_track_msf(cd, track, &start) || !cdio_get_track_msf(cd, endTrack, &end))
        return false;
    return cdio_audio_play_msf(cd, &start, &end) == DRIVER_OP_SUCCESS;
}

// Where a play of the track in this mode ends.
track_t endOf(CdIo_t* cd, track_t track, CdPlayMode mode) {
    const track_t last = cdio_get_last_track_num(cd);
    if (mode == CdPlayMode::Continuous || track >= last) return CDIO_CDROM_LEADOUT_TRACK;
    return static_cast<track_t>(track + 1);
}

} // namespace

void playCdTrack(int track, CdPlayMode mode) {
    std::lock_guard<std::mutex> lock(driveMutex);
    loopTrack = 0;
    CdIo_t* cd = firstDrive();
    if (!cd) return;
    const track_t first = cdio_get_first_track_num(cd);
    const track_t last = cdio_get_last_track_num(cd);
    if (first == CDIO_INVALID_TRACK || track < first || track > last) return;
    const auto number = static_cast<track_t>(track);
    if (cdio_get_track_format(cd, number) != TRACK_FORMAT_AUDIO) return;
    if (!playSpan(cd, number, endOf(cd, number, mode))) return;
    if (mode == CdPlayMode::Looped) {
        loopTrack = number;
        nextLoopCheck = std::chrono::steady_clock::now() + loopCheckPeriod;
    }
}

void stopCd() {
    std::lock_guard<std::mutex> lock(driveMutex);
    loopTrack = 0;
    if (drive) cdio_audio_stop(drive);
}

void setCdPaused(bool paused) {
    std::lock_guard<std::mutex> lock(driveMutex);
    if (!drive) return;
    if (paused)
        cdio_audio_pause(drive);
    else
        cdio_audio_resume(drive);
}

void setCdVolume(int volume) {
    std::lock_guard<std::mutex> lock(driveMutex);
    if (!drive) return;
    const auto level = static_cast<uint8_t>(std::clamp(volume, 0, 255));
    cdio_audio_volume_t levels = {{level, level, level, level}};
    cdio_audio_set_volume(drive, &levels);
}

void keepCdLooping() {
    std::lock_guard<std::mutex> lock(driveMutex);
    if (!drive || !loopTrack) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextLoopCheck) return;
    nextLoopCheck = now + loopCheckPeriod;
    cdio_subchannel_t position{};
    if (cdio_audio_read_subchannel(drive, &position) != DRIVER_OP_SUCCESS) return;
    if (position.audio_status == CDIO_MMC_READ_SUB_ST_COMPLETED)
        playSpan(drive, loopTrack, endOf(drive, loopTrack, CdPlayMode::Looped));
}

void closeCdDrive() {
    std::lock_guard<std::mutex> lock(driveMutex);
    if (drive) cdio_destroy(drive);
    drive = nullptr;
    driveLookedFor = false;
    loopTrack = 0;
}
