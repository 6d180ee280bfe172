#include "core/files/stream_commands.h"

#include "core/boundary/boundary.h"
#include "core/boundary/command_arguments.h"
#include "core/boundary/command_table.h"
#include "core/boundary/debug_flag.h"
#include "core/boundary/object_handle.h"
#include "core/files/stream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

namespace {

constexpr int largestCopyBuffer = 1048576;
// A string's bytes are read in blocks of this size, so that a length announced by a
// peer costs memory only as its bytes actually arrive.
constexpr int stringReadBlock = 65536;

Stream* streamOf(int handle) {
    if (debugFlag()) checkStream(objectOfHandle<Stream>(handle));
    return objectOfHandle<Stream>(handle);
}

// A little-endian value of up to four bytes; what the stream does not deliver reads 0.
uint32_t readLittleEndian(Stream* stream, int width) {
    unsigned char bytes[4] = {};
    stream->read(reinterpret_cast<char*>(bytes), width);
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24;
}

void writeLittleEndian(Stream* stream, uint32_t value, int width) {
    const char bytes[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
    stream->write(bytes, width);
}

int Eof(int stream) { return streamOf(stream)->eof(); }
int ReadAvail(int stream) { return streamOf(stream)->avail(); }
int ReadByte(int stream) { return readLittleEndian(streamOf(stream), 1); }
int ReadShort(int stream) { return readLittleEndian(streamOf(stream), 2); }
int ReadInt(int stream) { return readLittleEndian(streamOf(stream), 4); }

float ReadFloat(int stream) {
    const uint32_t bits = readLittleEndian(streamOf(stream), 4);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The string's bytes, or "" when the length is not positive, when not one byte arrives
// or when a string of that length cannot be made. A string that the stream's end cuts
// short keeps its length and begins with the bytes that arrived; the rest reads 0.
std::string readStringBytes(Stream* stream, int length) {
    if (length <= 0) return "";
    std::string text;
    int delivered = 0;
    try {
        // A stream that knows what it holds (a file) gives its bytes without waiting:
        // make sure the whole string can be made before any byte is consumed.
        if (stream->bytesRemaining() >= 0) text.reserve(length);
        while (delivered < length) {
            const int block = std::min(length - delivered, stringReadBlock);
            text.resize(delivered + block);
            const int got = std::max(0, stream->read(&text[delivered], block));
            delivered += got;
            if (got < block) break;
        }
        if (delivered == 0) return "";
        text.resize(delivered);
        text.resize(length);
    } catch (const std::exception&) {
        return "";
    }
    return text;
}

RuntimeString* ReadString(int handle) {
    Stream* stream = streamOf(handle);
    char lengthBytes[4];
    // A length that arrives only in part is no length at all.
    if (stream->read(lengthBytes, 4) != 4) return new RuntimeString();
    int32_t length;
    std::memcpy(&length, lengthBytes, sizeof length);
    return new RuntimeString(readStringBytes(stream, length));
}

RuntimeString* ReadLine(int handle) {
    Stream* stream = streamOf(handle);
    auto* line = new RuntimeString();
    char c;
    while (stream->read(&c, 1) == 1 && c != '\n')
        if (c != '\r') *line += c;
    return line;
}

void WriteByte(int stream, int value) { writeLittleEndian(streamOf(stream), value, 1); }
void WriteShort(int stream, int value) { writeLittleEndian(streamOf(stream), value, 2); }
void WriteInt(int stream, int value) { writeLittleEndian(streamOf(stream), value, 4); }

void WriteFloat(int stream, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    writeLittleEndian(streamOf(stream), bits, 4);
}

void WriteString(int handle, RuntimeString* text) {
    const std::string bytes = take(text);
    Stream* stream = streamOf(handle);
    writeLittleEndian(stream, static_cast<uint32_t>(bytes.size()), 4);
    if (!bytes.empty()) stream->write(bytes.data(), static_cast<int>(bytes.size()));
}

void WriteLine(int handle, RuntimeString* text) {
    const std::string bytes = take(text);
    Stream* stream = streamOf(handle);
    stream->write(bytes.data(), static_cast<int>(bytes.size()));
    stream->write("\r\n", 2);
}

void CopyStream(int sourceHandle, int destinationHandle, int bufferSize) {
    Stream* source = streamOf(sourceHandle);
    Stream* destination = streamOf(destinationHandle);
    if (debugFlag() && (bufferSize < 1 || bufferSize > largestCopyBuffer))
        raiseRuntimeError("Illegal buffer size");
    bufferSize = std::clamp(bufferSize, 1, largestCopyBuffer);

    std::vector<char> buffer(bufferSize);
    if (source->eof()) return;
    while (!destination->eof()) {
        const int count = std::max(0, source->read(buffer.data(), bufferSize));
        destination->write(buffer.data(), count);
        if (count < bufferSize || source->eof()) return;
    }
}

// Registration order is part of the linking interface.
const Command commands[] = {
    {"%Eof%stream", routine<Eof>},
    {"%ReadAvail%stream", routine<ReadAvail>},
    {"%ReadByte%stream", routine<ReadByte>},
    {"%ReadShort%stream", routine<ReadShort>},
    {"%ReadInt%stream", routine<ReadInt>},
    {"#ReadFloat%stream", routine<ReadFloat>},
    {"$ReadString%stream", routine<ReadString>},
    {"$ReadLine%stream", routine<ReadLine>},
    {"WriteByte%stream%byte", routine<WriteByte>},
    {"WriteShort%stream%short", routine<WriteShort>},
    {"WriteInt%stream%int", routine<WriteInt>},
    {"WriteFloat%stream#float", routine<WriteFloat>},
    {"WriteString%stream$string", routine<WriteString>},
    {"WriteLine%stream$string", routine<WriteLine>},
    {"CopyStream%src_stream%dest_stream%buffer_size=16384", routine<CopyStream>},
};

} // namespace

void stream_register(RegisterSymbol callback) { registerCommands(callback, commands); }
