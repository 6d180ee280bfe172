/*
 * Reads all of a regular file into a vector sized to the bytes between the opening position and
 * the end. It fails when the size is unknown, the allocation throws, or sgetn delivers fewer bytes
 * than that size.
 */
#include "platform/files/whole_file.h"

#include "platform/files/file_buffer.h"

#include <memory>
#include <new>

bool readWholeFile(const std::string& hostPath, std::vector<uint8_t>& bytes) {
    const std::unique_ptr<FileBuffer> file(FileBuffer::open(hostPath, FileOpenMode::Read));
    if (!file) return false;
    const long long size = file->bytesRemaining();
    if (size < 0 || static_cast<unsigned long long>(size) > bytes.max_size()) return false;
    try {
        bytes.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        return false; // too big for the memory left
    }
    const auto wanted = static_cast<std::streamsize>(bytes.size());
    return file->sgetn(reinterpret_cast<char*>(bytes.data()), wanted) == wanted;
}
