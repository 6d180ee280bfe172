#include "core/files/filesystem_commands.h"

#include "core/boundary/boundary.h"
#include "core/boundary/command_arguments.h"
#include "core/boundary/command_table.h"
#include "core/boundary/debug_flag.h"
#include "core/boundary/object_handle.h"
#include "core/files/file_stream.h"
#include "core/files/gx_file_system.h"
#include "platform/files/file_buffer.h"
#include "platform/files/file_names.h"

#include <set>

namespace {

gxFileSystem* fileSystem = nullptr;
// The file streams this module opened and has not closed, by address.
std::set<FileStream*> fileSet;

int openFile(RuntimeString* name, FileOpenMode mode) {
    FileBuffer* buffer = FileBuffer::open(resolveFileName(take(name)), mode);
    if (!buffer) return 0;
    auto* stream = new FileStream(buffer);
    fileSet.insert(stream);
    return handleOf(stream);
}

// The handle's file stream; with a debugger attached an unknown handle is an error.
// Null for an unknown handle otherwise, so that the command can ignore it.
FileStream* fileOf(int handle) {
    auto* stream = objectOfHandle<FileStream>(handle);
    if (fileSet.count(stream)) return stream;
    if (debugFlag()) raiseRuntimeError("File does not exist");
    return nullptr;
}

int OpenFile(RuntimeString* name) { return openFile(name, FileOpenMode::Update); }
int ReadFile(RuntimeString* name) { return openFile(name, FileOpenMode::Read); }
int WriteFile(RuntimeString* name) { return openFile(name, FileOpenMode::Write); }

void CloseFile(int handle) {
    if (FileStream* stream = fileOf(handle)) {
        fileSet.erase(stream);
        delete stream;
    }
}

int FilePos(int handle) {
    FileStream* stream = fileOf(handle);
    return stream ? stream->position() : -1;
}

int SeekFile(int handle, int pos) {
    FileStream* stream = fileOf(handle);
    return stream ? stream->seek(pos) : -1;
}

int ReadDir(RuntimeString* name) { return handleOf(fileSystem->openDir(take(name))); }

void CloseDir(int dir) { fileSystem->closeDir(objectOfHandle<gxDir>(dir)); }

RuntimeString* NextFile(int handle) {
    gxDir* dir = fileSystem->verifyDir(objectOfHandle<gxDir>(handle));
    if (!dir && debugFlag()) raiseRuntimeError("Directory does not exist");
    return new RuntimeString(dir ? dir->nextFile() : std::string());
}

RuntimeString* CurrentDir() { return new RuntimeString(fileSystem->currentDir()); }

void ChangeDir(RuntimeString* dir) { fileSystem->changeDir(take(dir)); }
void CreateDir(RuntimeString* dir) { fileSystem->createDir(take(dir)); }
void DeleteDir(RuntimeString* dir) { fileSystem->deleteDir(take(dir)); }
int FileSize(RuntimeString* file) { return fileSystem->fileSize(take(file)); }
int FileType(RuntimeString* file) { return fileSystem->fileType(take(file)); }
void DeleteFile(RuntimeString* file) { fileSystem->deleteFile(take(file)); }

void CopyFile(RuntimeString* file, RuntimeString* to) {
    fileSystem->copyFile(take(file), take(to));
}

// Registration order is part of the linking interface.
const Command commands[] = {
    // File streams.
    {"%OpenFile$filename", routine<OpenFile>},
    {"%ReadFile$filename", routine<ReadFile>},
    {"%WriteFile$filename", routine<WriteFile>},
    {"CloseFile%file_stream", routine<CloseFile>},
    {"%FilePos%file_stream", routine<FilePos>},
    {"%SeekFile%file_stream%pos", routine<SeekFile>},
    // Folders.
    {"%ReadDir$dirname", routine<ReadDir>},
    {"CloseDir%dir", routine<CloseDir>},
    {"$NextFile%dir", routine<NextFile>},
    {"$CurrentDir", routine<CurrentDir>},
    {"ChangeDir$dir", routine<ChangeDir>},
    {"CreateDir$dir", routine<CreateDir>},
    {"DeleteDir$dir", routine<DeleteDir>},
    // Files by name.
    {"%FileSize$file", routine<FileSize>},
    {"%FileType$file", routine<FileType>},
    {"CopyFile$file$to", routine<CopyFile>},
    {"DeleteFile$file", routine<DeleteFile>},
};

} // namespace

bool filesystem_create() {
    fileSystem = new gxFileSystem;
    return true;
}

// Oldest first, as a fault writes them out: two streams on one file leave it as the one
// opened last wrote it, however the program ends.
bool filesystem_destroy() {
    while (FileStream* oldest = oldestOpenFileStream()) {
        fileSet.erase(oldest);
        delete oldest;
    }
    delete fileSystem;
    fileSystem = nullptr;
    return true;
}

void filesystem_register(RegisterSymbol callback) { registerCommands(callback, commands); }
