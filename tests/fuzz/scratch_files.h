#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The files that sequences read, made by the fuzzer itself: good ones of every format
// the commands load (images, sounds, a song, a clip, models, an animated model with keys,
// an MD2 figure, BSP levels, strings as WriteString writes them), empty ones, damaged
// copies of the good ones (cut short, bytes overwritten), and pictures, movies, sounds and
// models of odd sizes (1 to 130 wide, few of them multiples of 8).
struct ScratchFile {
    std::string name; // relative to the scratch folder; "sub/..." lies in a folder
    std::vector<uint8_t> bytes;
};

// Made once, the same in every run.
const std::vector<ScratchFile>& scratchFiles();

// Names that a file parameter draws from: the files, names that no file has, the files'
// names in other letter cases, folder names, and names that are empty or very long.
const std::vector<std::string>& fileNames();

// What a command loads from a file name: it is given a good file of the kind most of the
// time, so that what it makes is there for the commands that use it.
enum class FileKind { Any, Image, Sound, Music, Movie, Model, MD2, BSP, HeightMap, Folder };

// The good files of a kind (folders for Folder); every name for Any.
const std::vector<std::string>& fileNames(FileKind kind);
