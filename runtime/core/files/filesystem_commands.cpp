#include "core/files/filesystem_commands.h"

#include "core/boundary/boundary.h"
#include "core/boundary/command_arguments.h"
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
    const ConsumedString fileName(name);
    FileBuffer* buffer = FileBuffer::open(resolveFileName(*fileName), mode);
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

int ReadDir(RuntimeString* name) {
    const ConsumedString folder(name);
    return handleOf(fileSystem->openDir(*folder));
}

void CloseDir(int dir) { fileSystem->closeDir(objectOfHandle<gxDir>(dir)); }

RuntimeString* NextFile(int handle) {
    gxDir* dir = fileSystem->verifyDir(objectOfHandle<gxDir>(handle));
    if (!dir && debugFlag()) raiseRuntimeError("Directory does not exist");
    return new RuntimeString(dir ? dir->nextFile() : std::string());
}

RuntimeString* CurrentDir() { return new RuntimeString(fileSystem->currentDir()); }

void ChangeDir(RuntimeString* dir) { fileSystem->changeDir(*ConsumedString(dir)); }
void CreateDir(RuntimeString* dir) { fileSystem->createDir(*ConsumedString(dir)); }
void DeleteDir(RuntimeString* dir) { fileSystem->deleteDir(*ConsumedString(dir)); }
int FileSize(RuntimeString* file) { return fileSystem->fileSize(*ConsumedString(file)); }
int FileType(RuntimeString* file) { return fileSystem->fileType(*ConsumedString(file)); }
void DeleteFile(RuntimeString* file) { fileSystem->deleteFile(*ConsumedString(file)); }

void CopyFile(RuntimeString* file, RuntimeString* to) {
    const ConsumedString source(file);
    const ConsumedString destination(to);
    fileSystem->copyFile(*source, *destination);
}

} // namespace

bool filesystem_create() {
    fileSystem = new gxFileSystem;
    return true;
}

bool filesystem_destroy() {
    while (!fileSet.empty()) {
        FileStream* lowest = *fileSet.begin();
        fileSet.erase(fileSet.begin());
        delete lowest;
    }
    delete fileSystem;
    fileSystem = nullptr;
    return true;
}

void filesystem_register(RegisterSymbol callback) {
    callback("%OpenFile$filename", routine<OpenFile>());
    callback("%ReadFile$filename", routine<ReadFile>());
    callback("%WriteFile$filename", routine<WriteFile>());
    callback("CloseFile%file_stream", routine<CloseFile>());
    callback("%FilePos%file_stream", routine<FilePos>());
    callback("%SeekFile%file_stream%pos", routine<SeekFile>());
    callback("%ReadDir$dirname", routine<ReadDir>());
    callback("CloseDir%dir", routine<CloseDir>());
    callback("$NextFile%dir", routine<NextFile>());
    callback("$CurrentDir", routine<CurrentDir>());
    callback("ChangeDir$dir", routine<ChangeDir>());
    callback("CreateDir$dir", routine<CreateDir>());
    callback("DeleteDir$dir", routine<DeleteDir>());
    callback("%FileSize$file", routine<FileSize>());
    callback("%FileType$file", routine<FileType>());
    callback("CopyFile$file$to", routine<CopyFile>());
    callback("DeleteFile$file", routine<DeleteFile>());
}
