#pragma once

#include <cstdint>
#include <vector>

// Whether the bytes begin as one of the containers that the sample library reads, behind
// any ID3 tags (which it skips). The library takes bytes that begin otherwise for MPEG
// audio, which has no container: its first frame may follow any amount of junk.
bool inSampleLibraryContainer(const std::vector<uint8_t>& bytes);
