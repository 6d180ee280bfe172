/*
 * Tests the stream commands against MemoryStream, an in-memory stream passed to commands through
 * handleOf. It records the bytes written (output), the size of each write (writes), the read
 * position, and an Eof answer that can be set with fixedEof. The tests cover write byte formats,
 * reads of short input, string lengths that cannot be right, line splitting, CopyStream's block
 * loop, the handle and buffer-size checks, and the order of the registered signatures.
 */
#include "command_calls.h"
#include "core/boundary/object_handle.h"
#include "core/files/stream_commands.h"
#include "memory_stream.h"
#include "registered_signatures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using namespace std::string_literals;

// Handles are plain ints, so every case below reaches its stream through this helper.
int handle(Stream& stream) { return handleOf(&stream); }

struct WriteCase {
    const char* what;
    std::function<void(int stream)> write;
    std::string bytes;
};

// Numbers are written low byte first and cut to their width. For example, 300 is written as the
// one byte 300 - 256 = 0x2C, and 0x12345 as a short keeps 0x2345. A string is a 4-byte length
// followed by its bytes, NULs included.
TEST(StreamWrites, ProduceTheByteFormats) {
    const WriteCase cases[] = {
        {"byte 300", [](int s) { call("WriteByte", s, 300); }, "\x2C"},
        {"short -1", [](int s) { call("WriteShort", s, -1); }, "\xFF\xFF"},
        {"short 0x12345", [](int s) { call("WriteShort", s, 0x12345); }, "\x45\x23"},
        {"int", [](int s) { call("WriteInt", s, 0x12345678); }, "\x78\x56\x34\x12"},
        {"int -2", [](int s) { call("WriteInt", s, -2); }, "\xFE\xFF\xFF\xFF"},
        {"float 1.5", [](int s) { call("WriteFloat", s, 1.5f); }, "\x00\x00\xC0\x3F"s},
        {"string abc", [](int s) { call("WriteString", s, text("abc")); },
         "\x03\x00\x00\x00"
         "abc"s},
        {"empty string", [](int s) { call("WriteString", s, text("")); }, "\x00\x00\x00\x00"s},
        {"string with NUL", [](int s) { call("WriteString", s, text("a\0b"s)); },
         "\x03\x00\x00\x00"
         "a\0b"s},
        {"line", [](int s) { call("WriteLine", s, text("hi")); }, "hi\r\n"},
        {"empty line", [](int s) { call("WriteLine", s, text("")); }, "\r\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStream stream;
        c.write(handle(stream));
        EXPECT_EQ(stream.output, c.bytes);
    }
}

// A string is written as its length and then its bytes, in two writes. The empty string gives only
// the 4-byte length write. A line is its text and then a separate 2-byte CRLF write.
TEST(StreamWrites, StringAndLineUseTwoWrites) {
    MemoryStream stream;
    call("WriteString", handle(stream), text("abc"));
    call("WriteString", handle(stream), text(""));
    call("WriteLine", handle(stream), text("xy"));
    EXPECT_THAT(stream.writes, ElementsAre(4, 3, 4, 2, 2));
}

// ReadByte and ReadShort give unsigned values, while ReadInt keeps the sign. Input that runs out
// leaves the missing high bytes at zero.
TEST(StreamReads, NumbersFromTheirBytes) {
    struct ReadCase {
        std::string bytes;
        const char* command;
        int expected;
    };
    const ReadCase cases[] = {
        {"\xFF", "ReadByte", 255},
        {"\xFF\xFF", "ReadShort", 65535},
        {"\xFF\xFF\xFF\xFF", "ReadInt", -1},
        {"\x78\x56\x34\x12", "ReadInt", 0x12345678},
        {"", "ReadInt", 0},
        {"", "ReadByte", 0},
        {"\x01\x02", "ReadInt", 0x0201}, // what arrives fills the low bytes
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.command + (" of " + std::to_string(c.bytes.size()) + " bytes"));
        MemoryStream stream(c.bytes);
        EXPECT_EQ(call<int>(c.command, handle(stream)), c.expected);
    }

    MemoryStream floats("\x00\x00\xC0\x3F"s);
    EXPECT_EQ(call<float>("ReadFloat", handle(floats)), 1.5f);
    // The stream is at its end after the first float, so the second read gives 0.
    EXPECT_EQ(call<float>("ReadFloat", handle(floats)), 0.0f) << "at the end";
}

TEST(StreamReads, StringsAsWritten) {
    MemoryStream stream("\x03\x00\x00\x00"
                        "abc"
                        "\x00\x00\x00\x00"
                        "\x03\x00\x00\x00"
                        "a\0b"s);
    EXPECT_EQ(take(call<RuntimeString*>("ReadString", handle(stream))), "abc");
    EXPECT_EQ(take(call<RuntimeString*>("ReadString", handle(stream))), "");
    EXPECT_EQ(take(call<RuntimeString*>("ReadString", handle(stream))), "a\0b"s);
    EXPECT_EQ(take(call<RuntimeString*>("ReadString", handle(stream))), "") << "at the end";
}

// A negative length, a partial length or a length with no bytes after it gives an empty string. A
// length longer than the bytes that follow gives those bytes padded with zeros.
TEST(StreamReads, StringLengthsThatCannotBeRight) {
    struct LengthCase {
        const char* what;
        std::string bytes;
        std::string expected;
    };
    const LengthCase cases[] = {
        {"negative length",
         "\xFF\xFF\xFF\xFF"
         "abc",
         ""},
        {"largest negative",
         "\x00\x00\x00\x80"
         "abc"s,
         ""},
        {"length in part", "\x03\x00", ""},
        {"no byte of the string", "\x03\x00\x00\x00"s, ""},
        {"fewer bytes than the length",
         "\x06\x00\x00\x00"
         "abc"s,
         "abc\0\0\0"s},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryStream stream(c.bytes);
        EXPECT_EQ(take(call<RuntimeString*>("ReadString", handle(stream))), c.expected);
    }
}

TEST(StreamReads, HugeAnnouncedLengthCostsOnlyWhatArrives) {
    // A peer announcing 2 GB and sending three bytes: the string cannot be made, and
    // nothing beyond what arrived was waited for or allocated on the way.
    MemoryStream stream("\xFF\xFF\xFF\x7F"
                        "abc"s);
    EXPECT_EQ(take(call<RuntimeString*>("ReadString", handle(stream))), "");
    // The position ends at the end of the input, so the read stopped at the bytes that were there.
    EXPECT_EQ(stream.position, stream.input.size());
}

// A CR is dropped wherever it stands, and an LF ends the line. Reading past the last line gives
// empty strings, and NULs stay in the line.
TEST(StreamReads, LinesDropCarriageReturnsAndEndAtLineFeeds) {
    struct LineCase {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const LineCase cases[] = {
        {"ab\r\ncd", {"ab", "cd", ""}}, {"a\rb\n", {"ab", ""}}, {"\n\n", {"", "", ""}}, {"", {""}},
        {"x\0y\r\n"s, {"x\0y"s, ""}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        MemoryStream stream(c.bytes);
        std::vector<std::string> lines;
        for (size_t i = 0; i < c.lines.size(); ++i)
            lines.push_back(take(call<RuntimeString*>("ReadLine", handle(stream))));
        EXPECT_EQ(lines, c.lines);
    }
}

// Eof and ReadAvail return what the stream reports, even a value such as -1.
TEST(StreamQueries, PassTheStreamsAnswersThrough) {
    MemoryStream stream("abc");
    stream.fixedEof = -1;
    EXPECT_EQ(call<int>("Eof", handle(stream)), -1);
    EXPECT_EQ(call<int>("ReadAvail", handle(stream)), 3);
}

// The destination reports Eof 0, so only the source's end stops the loop. For example, 2500 bytes
// with a buffer of 1000 give 1000 + 1000 + 500. 2000 bytes give no empty third write.
TEST(CopyStream, MovesBlocksUntilTheSourceEnds) {
    struct CopyCase {
        int sourceBytes;
        int bufferSize;
        std::vector<int> blocks;
    };
    const CopyCase cases[] = {
        {40000, 16384, {16384, 16384, 7232}},
        {2500, 1000, {1000, 1000, 500}},
        {2000, 1000, {1000, 1000}}, // the source reports its end after a full block
        {0, 16384, {}},             // a source already at its end gives nothing
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.sourceBytes);
        std::string bytes;
        // i * 7 makes the byte values vary, so misplaced blocks fail the output check.
        for (int i = 0; i < c.sourceBytes; ++i) bytes += char(i * 7);
        MemoryStream source(bytes);
        MemoryStream destination;
        destination.fixedEof = 0;
        call("CopyStream", handle(source), handle(destination), c.bufferSize);
        EXPECT_EQ(destination.writes, c.blocks);
        EXPECT_EQ(destination.output, bytes);
    }
}

// A destination that has already ended gets no write, and the source is not read at all: its
// position stays 0.
TEST(CopyStream, StopsAtADestinationThatHasEnded) {
    MemoryStream source("abc");
    MemoryStream destination;
    destination.fixedEof = 1;
    call("CopyStream", handle(source), handle(destination), 16384);
    EXPECT_THAT(destination.writes, IsEmpty());
    EXPECT_EQ(source.position, 0u);
}

// A buffer size of 0 becomes 1 here, so the four bytes move in four 1-byte writes and the run
// records no event.
TEST(CopyStream, WithoutADebuggerABufferSizeOutOfRangeIsClamped) {
    MemoryStream source("abcd");
    MemoryStream destination;
    destination.fixedEof = 0;
    const std::vector<std::string> events =
        runAsProgram([&] { call("CopyStream", handle(source), handle(destination), 0); }, false);
    EXPECT_THAT(destination.writes, ElementsAre(1, 1, 1, 1));
    EXPECT_THAT(events, IsEmpty());
}

struct CheckCase {
    const char* what;
    std::function<void()> body;
    const char* error; // null: the run ends normally
};

TEST(StreamChecks, RaiseTheirErrorsWithADebuggerAttached) {
    // live is static so its handle stays valid for every case. gone comes from a stream destroyed
    // when the lambda returns, which leaves a handle with nothing behind it.
    static MemoryStream live("abc");
    static int gone = [] {
        MemoryStream stream;
        return handle(stream);
    }();
    const int stream = handle(live);
    // "CopyStream from 0 with a bad size" expects the stream error, so the handles are checked
    // before the size. Sizes up to 1048576 pass, and 1048577 fails.
    const CheckCase cases[] = {
        {"Eof of 0", [] { call<int>("Eof", 0); }, "Stream does not exist"},
        {"ReadInt of a destroyed stream", [] { call<int>("ReadInt", gone); },
         "Stream does not exist"},
        {"WriteLine of 0", [] { call("WriteLine", 0, text("x")); }, "Stream does not exist"},
        {"CopyStream to 0", [=] { call("CopyStream", stream, 0, 16); }, "Stream does not exist"},
        {"CopyStream from 0 with a bad size", [=] { call("CopyStream", 0, stream, 0); },
         "Stream does not exist"},
        {"buffer size 0", [=] { call("CopyStream", stream, stream, 0); }, "Illegal buffer size"},
        {"buffer size 1048577", [=] { call("CopyStream", stream, stream, 1048577); },
         "Illegal buffer size"},
        {"buffer size 1048576", [=] { call("CopyStream", stream, stream, 1048576); }, nullptr},
        {"live stream", [=] { call<int>("Eof", stream); }, nullptr},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> events = runAsProgram(c.body);
        if (c.error)
            EXPECT_THAT(events, ElementsAre("stop", std::string("error ") + c.error));
        else
            EXPECT_THAT(events, ElementsAre("stop", "info Program has ended"));
    }
}

// The leading sign gives the result type, the same way each parameter's sign gives that
// parameter's type: % for int, # for float, $ for string. A command with no leading sign returns
// nothing. "=16384" gives a parameter's default value.
TEST(StreamModule, RegistersItsFifteenCommandsInOrder) {
    const std::vector<std::string> expected = {
        "%Eof%stream",
        "%ReadAvail%stream",
        "%ReadByte%stream",
        "%ReadShort%stream",
        "%ReadInt%stream",
        "#ReadFloat%stream",
        "$ReadString%stream",
        "$ReadLine%stream",
        "WriteByte%stream%byte",
        "WriteShort%stream%short",
        "WriteInt%stream%int",
        "WriteFloat%stream#float",
        "WriteString%stream$string",
        "WriteLine%stream$string",
        "CopyStream%src_stream%dest_stream%buffer_size=16384",
    };
    EXPECT_EQ(signaturesOf(stream_register), expected);
}

} // namespace
