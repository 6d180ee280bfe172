/*
 * Makes a unique folder with mkdtemp under TMPDIR, or under /tmp when TMPDIR is unset or empty,
 * and removes it with its contents on destruction. InScratchFolder makes that folder the working
 * directory for one test and restores the previous one afterwards.
 */
#include "scratch_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

ScratchFolder::ScratchFolder(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp replaces the XXXXXX in the buffer itself, so pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void InScratchFolder::SetUp() {
    // Saved before the change so that TearDown can return to it.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
}

void InScratchFolder::TearDown() { std::filesystem::current_path(previous_); }

void InScratchFolder::writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

std::string InScratchFolder::readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
