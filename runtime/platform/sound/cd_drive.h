#pragma once

// The CD drive's part in the output's life, for this folder only.

// On the feeding thread: plays a looping track again once the drive has finished it.
void keepCdLooping();
// When the output closes: lets go of the drive (a track it plays goes on).
void closeCdDrive();
