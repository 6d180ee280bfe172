#include "platform/movies/movie_input.h"

#include "platform/files/file_operations.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <mutex>

namespace {

// The movie file is read with the file protocol alone. What its demuxer opens beside it
// gets an empty list: no protocol at all, the file protocol included (a list of parts
// names its parts as files).
constexpr const char* fileProtocols = "file";
constexpr const char* nestedProtocols = "";

AVDictionary* withProtocols(const char* protocols) {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", protocols, 0);
    return options;
}

// FFmpeg writes nothing to the process's standard error.
void quietLibraries() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

} // namespace

std::unique_ptr<MovieInput> MovieInput::open(const std::string& hostPath) {
    quietLibraries();
    // A pipe or a device would be opened (and waited on) like a file.
    if (regularFileSize(hostPath) < 0) return nullptr;
    std::unique_ptr<MovieInput> input(new MovieInput);
    // Named through the file protocol, so that nothing in the name is taken for another.
    const std::string address = "file:" + hostPath;
    AVDictionary* options = withProtocols(fileProtocols);
    const int opened =
        avio_open2(&input->file_, address.c_str(), AVIO_FLAG_READ, nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) return nullptr;

    input->format_ = avformat_alloc_context();
    if (!input->format_) return nullptr;
    input->format_->pb = input->file_;
    input->format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    options = withProtocols(nestedProtocols);
    const int recognised = avformat_open_input(&input->format_, address.c_str(), nullptr, &options);
    av_dict_free(&options);
    // A failed open has freed the context.
    if (recognised < 0 || avformat_find_stream_info(input->format_, nullptr) < 0) return nullptr;
    return input;
}

MovieInput::~MovieInput() {
    avformat_close_input(&format_);
    avio_closep(&file_);
}
