#include "core/files/file_stream.h"

#include "platform/files/file_buffer.h"

#include <atomic>

namespace {

constexpr std::ios_base::openmode bothWays = std::ios_base::in | std::ios_base::out;

// The open file streams from the oldest to the newest, as a fault handler walks them:
// each change of the walk is one store, made after the stream it adds is whole and before
// the stream it takes out goes, and the fences keep the compiler from moving stores across
// it. The newest end and the links back are only for adding and taking out streams.
FileStream* oldestOpenFile = nullptr;
FileStream* newestOpenFile = nullptr;

void keepStoreOrder() { std::atomic_signal_fence(std::memory_order_seq_cst); }

} // namespace

FileStream::FileStream(FileBuffer* buffer) : buffer_(buffer), previous_(newestOpenFile) {
    keepStoreOrder();
    (previous_ ? previous_->next_ : oldestOpenFile) = this;
    newestOpenFile = this;
}

// Out of the walk before its buffer goes to the file, so that a fault while the buffer is
// being written and closed cannot write its bytes twice.
FileStream::~FileStream() {
    (previous_ ? previous_->next_ : oldestOpenFile) = next_;
    keepStoreOrder();
    (next_ ? next_->previous_ : newestOpenFile) = previous_;
    delete buffer_;
}

FileStream* oldestOpenFileStream() { return oldestOpenFile; }

void writeOutOpenFileStreams() noexcept {
    for (FileStream* stream = oldestOpenFile; stream; stream = stream->next_)
        stream->buffer_->writeOutPending();
}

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
