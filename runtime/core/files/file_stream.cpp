#include "core/files/file_stream.h"

#include "platform/files/file_buffer.h"

namespace {

constexpr std::ios_base::openmode bothWays = std::ios_base::in | std::ios_base::out;

} // namespace

FileStream::~FileStream() { delete buffer_; }

int FileStream::read(char* buffer, int count) {
    return count > 0 ? static_cast<int>(buffer_->sgetn(buffer, count)) : 0;
}

int FileStream::write(const char* buffer, int count) {
    return count > 0 ? static_cast<int>(buffer_->sputn(buffer, count)) : 0;
}

int FileStream::avail() { return buffer_->heldForReading(); }

int FileStream::eof() {
    if (buffer_->heldForReading() > 0) return 0;
    return buffer_->sgetc() == FileBuffer::traits_type::eof() ? 1 : 0;
}

long long FileStream::bytesRemaining() { return buffer_->bytesRemaining(); }

int FileStream::position() {
    return static_cast<int>(buffer_->pubseekoff(0, std::ios_base::cur, bothWays));
}

int FileStream::seek(int pos) { return static_cast<int>(buffer_->pubseekpos(pos, bothWays)); }
