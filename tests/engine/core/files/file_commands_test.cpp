/*
 * Runs the file commands inside program runs in a per-test scratch folder, checking captured
 * results and the bytes left on disk. Each test prepares files with writeFile, calls commands by
 * name through call<T> inside runAsProgram, then inspects the files with readFile. A run with a
 * debugger reports a failed handle check as a "stop" event followed by an "error" event. Passing
 * false as the second argument runs without a debugger, and the tests that do so expect bad
 * handles to be ignored instead.
 */
#include "command_calls.h"
#include "core/boundary/object_handle.h"
#include "memory_stream.h"
#include "program_runner.h"
#include "recording_debugger.h"
#include "scratch_folder.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

using namespace std::string_literals;

using FileCommands = InScratchFolder;

// These are the events a debugger records for a run that reaches its end without an error.
const std::vector<std::string> ended = {"stop", "info Program has ended"};

// ReadFile and OpenFile give handle 0 for a missing file, and OpenFile does not create it.
// OpenFile opens an existing file for both reading and writing, so a byte written in place shows
// up when the file is read back. WriteFile cuts an existing file to nothing.
TEST_F(FileCommands, OpenModesFollowTheirRules) {
    writeFile("present.bin", "abcdef");
    writeFile("emptied.bin", "old content");
    int readMissing = -1, openMissing = -1, readPresent = 0;
    std::string updated;
    runAsProgram([&] {
        readMissing = call<int>("ReadFile", text("missing.bin"));
        openMissing = call<int>("OpenFile", text("missing.bin"));
        readPresent = call<int>("ReadFile", text("present.bin"));
        call("CloseFile", readPresent);

        const int update = call<int>("OpenFile", text("present.bin"));
        call<int>("SeekFile", update, 2);
        call("WriteByte", update, 'X');
        call<int>("SeekFile", update, 0);
        // "abcdef" has no line feed, so ReadLine from position 0 runs to the end of the file. It
        // returns all six bytes, with the X written at position 2.
        updated = take(call<RuntimeString*>("ReadLine", update));
        call("CloseFile", update);

        // Opening the file with WriteFile and closing it straight away is enough to empty the old
        // content.
        call("CloseFile", call<int>("WriteFile", text("emptied.bin")));
    });
    EXPECT_EQ(readMissing, 0);
    EXPECT_EQ(openMissing, 0);
    EXPECT_FALSE(std::filesystem::exists("missing.bin")) << "OpenFile never creates a file";
    EXPECT_NE(readPresent, 0);
    EXPECT_EQ(updated, "abXdef");
    EXPECT_EQ(readFile("emptied.bin"), "");
}

// A folder and a named pipe both give handle 0 in every open mode. The five zeros in the expected
// list match the five calls in order.
TEST_F(FileCommands, OnlyRegularFilesOpen) {
    std::filesystem::create_directory("folder");
    // mkfifo makes the named pipe with owner read and write rights. The test cannot go on without
    // it.
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    std::vector<int> handles;
    runAsProgram([&] {
        handles.push_back(call<int>("ReadFile", text("folder")));
        handles.push_back(call<int>("OpenFile", text("folder")));
        handles.push_back(call<int>("WriteFile", text("folder")));
        // Opening a pipe that nobody writes would wait for ever.
        handles.push_back(call<int>("ReadFile", text("pipe")));
        handles.push_back(call<int>("OpenFile", text("pipe")));
    });
    EXPECT_THAT(handles, ElementsAre(0, 0, 0, 0, 0));
}

// Checks the position after a write, a rejected negative seek, and a seek past the end that leaves
// a gap.
TEST_F(FileCommands, PositionsAndSeeking) {
    int afterWrite = 0, toStart = 0, negative = 0, pastEnd = 0, position = 0;
    runAsProgram([&] {
        const int file = call<int>("WriteFile", text("positions.bin"));
        call("WriteInt", file, 1);
        // WriteInt writes four bytes, so the position moves from 0 to 4.
        afterWrite = call<int>("FilePos", file);
        toStart = call<int>("SeekFile", file, 0);
        // A negative seek gives -1, and the seek to 10 that follows still works.
        negative = call<int>("SeekFile", file, -5);
        // The file holds only 4 bytes here, but the seek still returns 10. The byte written there
        // makes the file 11 bytes long, and FilePos then gives 11.
        pastEnd = call<int>("SeekFile", file, 10);
        call("WriteByte", file, 7);
        position = call<int>("FilePos", file);
        call("CloseFile", file);
    });
    EXPECT_EQ(afterWrite, 4);
    EXPECT_EQ(toStart, 0);
    EXPECT_EQ(negative, -1);
    EXPECT_EQ(pastEnd, 10);
    EXPECT_EQ(position, 11);
    EXPECT_EQ(readFile("positions.bin"), "\x01\0\0\0\0\0\0\0\0\0\x07"s) << "the gap reads as zeros";
}

// Checks Eof on an empty file and on a file opened for writing. It then reads ten bytes one by
// one, recording ReadAvail and Eof after each read.
TEST_F(FileCommands, EofAndReadAvail) {
    writeFile("empty.bin", "");
    writeFile("ten.bin", "0123456789");
    int emptyEof = 0, writingEof = 0;
    std::vector<int> eofs, avails;
    runAsProgram([&] {
        const int empty = call<int>("ReadFile", text("empty.bin"));
        emptyEof = call<int>("Eof", empty);
        const int writing = call<int>("WriteFile", text("written.bin"));
        call("WriteByte", writing, 1);
        writingEof = call<int>("Eof", writing);

        const int ten = call<int>("ReadFile", text("ten.bin"));
        // This first ReadAvail, taken before any read, gives 0. After the first ReadByte all ten
        // bytes are buffered, so 9 are left; the count then falls by one per byte.
        avails.push_back(call<int>("ReadAvail", ten));
        for (int i = 0; i < 10; ++i) {
            call<int>("ReadByte", ten);
            avails.push_back(call<int>("ReadAvail", ten));
            // Eof stays 0 until the tenth byte has been read.
            eofs.push_back(call<int>("Eof", ten));
        }
    });
    EXPECT_EQ(emptyEof, 1);
    EXPECT_EQ(writingEof, 1) << "a file not open for reading is always at its end";
    EXPECT_THAT(avails, ElementsAre(0, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0))
        << "nothing is reported before the first read fills the buffer";
    EXPECT_THAT(eofs, ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, 0, 1));
}

// WriteFile's handle reports Eof as 1, and CopyStream stops at a destination that has ended. So
// nothing reaches destination.bin.
TEST_F(FileCommands, CopyStreamIntoAFileOpenedForWritingMovesNothing) {
    writeFile("source.bin", "some bytes");
    runAsProgram([&] {
        const int source = call<int>("ReadFile", text("source.bin"));
        const int destination = call<int>("WriteFile", text("destination.bin"));
        call("CopyStream", source, destination, 16384);
    });
    EXPECT_EQ(readFile("destination.bin"), "");
}

// Every block is written in full before the source ends. The blocks come out as 16384 + 16384 +
// 7232 = 40000 bytes.
TEST_F(FileCommands, CopyStreamFromAFileInBlocks) {
    std::string bytes;
    // Byte values cycle through 0 to 250, so a block written twice or out of order would fail the
    // content check.
    for (int i = 0; i < 40000; ++i) bytes += char(i % 251);
    writeFile("source.bin", bytes);
    MemoryStream destination;
    destination.fixedEof = 0; // as an open network stream stays
    runAsProgram([&] {
        const int source = call<int>("ReadFile", text("source.bin"));
        call("CopyStream", source, handleOf(&destination), 16384);
    });
    EXPECT_THAT(destination.writes, ElementsAre(16384, 16384, 7232));
    EXPECT_EQ(destination.output, bytes);
}

// Every case file starts with the record "abc": a 4-byte length of 3 and three bytes, 7 bytes in
// all. The second ReadString starts at 7, so positionAfter counts from there.
TEST_F(FileCommands, ReadStringPastTheEndKeepsWhatArrived) {
    struct PastTheEndCase {
        const char* what;
        std::string bytes;
        std::string expected;
        int positionAfter;
    };
    // First case: the length 6 is followed by three bytes, giving "xyz" and three zeros, and the
    // position ends at 7 + 7 = 14. Third case: after the length 0x7FFFFFFF the position ends at 7
    // + 4 = 11.
    const PastTheEndCase cases[] = {
        {"longer than what is left: the bytes that are there, then zeros",
         "\x06\0\0\0"
         "xyz"s,
         "xyz\0\0\0"s, 7},
        {"nothing left after the length", "\x04\0\0\0"s, "", 4},
        {"a length that cannot be allocated: only the length is read",
         "\xFF\xFF\xFF\x7F"
         "xyz"s,
         "", 4},
    };
    for (const PastTheEndCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("strings.bin", "\x03\0\0\0"
                                 "abc"s +
                                     c.bytes);
        std::string fits, pastTheEnd;
        int positionAfter = 0;
        runAsProgram([&] {
            const int file = call<int>("ReadFile", text("strings.bin"));
            fits = take(call<RuntimeString*>("ReadString", file));
            pastTheEnd = take(call<RuntimeString*>("ReadString", file));
            positionAfter = call<int>("FilePos", file);
        });
        EXPECT_EQ(fits, "abc");
        EXPECT_EQ(pastTheEnd, c.expected);
        EXPECT_EQ(positionAfter, 7 + c.positionAfter);
    }
}

// The file is never closed, yet its line is on disk once the run ends. WriteLine adds "\r\n" after
// the text.
TEST_F(FileCommands, FilesLeftOpenAreClosedWhenTheProgramEnds) {
    runAsProgram(
        [] { call("WriteLine", call<int>("WriteFile", text("left_open.txt")), text("kept")); });
    EXPECT_EQ(readFile("left_open.txt"), "kept\r\n");
}

// closedFile is static so the captureless case bodies can read it. Each case runs as its own
// program. A closed file handle is reported by ReadByte as a missing stream, but as a missing file
// by FilePos.
TEST_F(FileCommands, ChecksWithADebuggerAttached) {
    static int closedFile;
    runAsProgram([] {
        closedFile = call<int>("WriteFile", text("closed.bin"));
        call("CloseFile", closedFile);
    });
    struct CheckCase {
        const char* what;
        void (*body)();
        const char* error;
    };
    const CheckCase cases[] = {
        {"CloseFile of 0", [] { call("CloseFile", 0); }, "File does not exist"},
        {"CloseFile twice",
         [] {
             const int file = call<int>("WriteFile", text("twice.bin"));
             call("CloseFile", file);
             call("CloseFile", file);
         },
         "File does not exist"},
        {"FilePos of a closed file", [] { call<int>("FilePos", closedFile); },
         "File does not exist"},
        {"SeekFile of 0", [] { call<int>("SeekFile", 0, 0); }, "File does not exist"},
        {"ReadByte of a closed file", [] { call<int>("ReadByte", closedFile); },
         "Stream does not exist"},
        {"NextFile of 0", [] { call<RuntimeString*>("NextFile", 0); }, "Directory does not exist"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THAT(runAsProgram(c.body), ElementsAre("stop", std::string("error ") + c.error));
    }
}

// With no debugger attached, unknown handles raise nothing. FilePos and SeekFile give -1, and
// NextFile gives an empty string.
TEST_F(FileCommands, WithoutADebuggerUnknownHandlesAreIgnored) {
    int position = 0, seek = 0;
    // name starts as "x", so the empty result shows that NextFile's answer was really stored.
    std::string name = "x";
    const std::vector<std::string> events = runAsProgram(
        [&] {
            call("CloseFile", 0);
            call("CloseDir", 12345);
            position = call<int>("FilePos", 0);
            seek = call<int>("SeekFile", 0, 3);
            name = take(call<RuntimeString*>("NextFile", 0));
        },
        false);
    EXPECT_EQ(position, -1);
    EXPECT_EQ(seek, -1);
    EXPECT_EQ(name, "");
}

// The round-trip program checks every value itself and raises a runtime error on a mismatch. An
// ended run therefore means every check passed.
TEST_F(FileCommands, RoundTripProgramChecksItsOwnFile) {
    RecordingDebugger debugger;
    ASSERT_TRUE(runModuleFile(testProgramModule("stream_round_trip"), "", &debugger));
    EXPECT_EQ(debugger.events, ended);
    const std::string bytes = readFile("round_trip.bin");
    // The size is 1 + 2 + 4 + 4 + (4 + 11) + (14 + 2) = 42 bytes: byte, short, int, float, the
    // length-prefixed greeting and the line with CRLF.
    ASSERT_EQ(bytes.size(), 42u);
    // The three bytes are 200 (0xC8), then 40000 (0x9C40) stored low byte first as 0x40, 0x9C.
    EXPECT_EQ(bytes.substr(0, 3), "\xC8\x40\x9C");
    // The line begins at 1 + 2 + 4 + 4 + 15 = 26.
    EXPECT_EQ(bytes.substr(26), "a line of text\r\n");
}

} // namespace
