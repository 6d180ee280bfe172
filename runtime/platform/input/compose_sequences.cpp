#include "platform/input/compose_sequences.h"

#include "platform/input/codeset_converter.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// How deep the X libraries follow includes below the file that they read first.
constexpr int deepestInclude = 100;

// The whole text of a file, or of whatever opens as one (a pipe is read to its end). A
// regular file's text is read into room made for it at once: a large table is not copied
// again as its text grows.
std::optional<std::string> fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string text;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size < text.max_size()) text.reserve(static_cast<std::size_t>(size));
    char part[65536];
    while (file.read(part, sizeof part) || file.gcount() > 0)
        text.append(part, static_cast<std::size_t>(file.gcount()));
    return text;
}

} // namespace

struct ComposeSequenceReader::Read {
    ComposeFile file;
    ComposeFileLines lines;
    // Of the walk in progress: the runs of sequences already met (whose sequences are all
    // met again wherever they are read again), and the least depth from which the file and
    // all that it includes have been walked (read again from there or deeper, it gives
    // nothing that has not been met).
    std::vector<bool> runsMet;
    int walkedFrom = INT_MAX;
};

ComposeSequenceReader::ComposeSequenceReader(IncludePlaces places) : places_(std::move(places)) {}

ComposeSequenceReader::~ComposeSequenceReader() = default;

ComposeSequenceReader::Read* ComposeSequenceReader::read(const ComposeFile& file) {
    auto [entry, added] = files_.try_emplace({file.path, file.codeset});
    if (!added) return entry->second.get();
    std::unique_ptr<CodesetConverter>& converter = converters_[file.codeset];
    if (!converter) converter = std::make_unique<CodesetConverter>(file.codeset);
    if (!converter->usable()) return nullptr;
    const std::optional<std::string> text = fileText(file.path);
    if (!text) return nullptr;
    entry->second = std::make_unique<Read>();
    entry->second->file = file;
    entry->second->lines = readComposeFileLines(*text, *converter);
    entry->second->runsMet.assign(entry->second->lines.runs.size(), false);
    // Room for every sequence read so far, each of which a walk may meet: the set of those
    // met is not grown step by step.
    for (const ComposeFileLines::Run& run : entry->second->lines.runs)
        sequencesRead_ += run.sequences.size();
    met_.reserve(sequencesRead_);
    return entry->second.get();
}

ComposeFile ComposeSequenceReader::included(const std::string& path,
                                            const std::string& codeset) const {
    std::string named;
    for (std::size_t k = 0; k < path.size(); ++k) {
        if (path[k] != '%') {
            named += path[k];
            continue;
        }
        if (++k == path.size()) break;
        switch (path[k]) {
        case '%': named += '%'; break;
        case 'H': named += places_.home; break;
        case 'S': named += places_.xLocaleFolder; break;
        case 'L': named += ownTable_.path; break;
        default: break;
        }
    }
    if (named == ownTable_.path) return ownTable_;
    return {named, codeset};
}

// The sequences are met from the last read to the first, so that the first time a
// sequence is met is the last time that it is read.
void ComposeSequenceReader::walkBackwards(Read& file, int depth) {
    const std::vector<ComposeFileLines::Run>& runs = file.lines.runs;
    for (std::size_t run = runs.size(); run-- > 0;) {
        if (runs[run].include && depth < deepestInclude) {
            Read* target = read(included(*runs[run].include, file.file.codeset));
            if (target && target->walkedFrom > depth + 1) walkBackwards(*target, depth + 1);
        }
        if (file.runsMet[run]) continue;
        file.runsMet[run] = true;
        const std::vector<ComposeSequence>& sequences = runs[run].sequences;
        for (auto sequence = sequences.rbegin(); sequence != sequences.rend(); ++sequence)
            if (met_.insert(file.lines.keys(*sequence)).second)
                kept_.push_back(file.lines.line(*sequence));
    }
    file.walkedFrom = std::min(file.walkedFrom, depth);
}

ComposeSequences ComposeSequenceReader::sequencesOf(const ComposeFile& file,
                                                    const ComposeFile& ownTable) {
    ownTable_ = ownTable;
    ComposeSequences sequences;
    Read* top = read(file);
    if (!top) return sequences;
    sequences.opened = true;
    for (auto& [name, read] : files_) {
        if (!read) continue;
        read->runsMet.assign(read->lines.runs.size(), false);
        read->walkedFrom = INT_MAX;
    }
    met_.clear();
    kept_.clear();
    walkBackwards(*top, 0);
    std::size_t size = 0;
    for (const std::string_view line : kept_) size += line.size();
    sequences.text.reserve(size);
    for (auto line = kept_.rbegin(); line != kept_.rend(); ++line) sequences.text += *line;

    bool held = top->lines.unreadable > 0;
    for (const ComposeFileLines::Run& run : top->lines.runs) {
        held = held || !run.sequences.empty() || run.include;
        if (!run.sequences.empty() || (run.include && read(included(*run.include, file.codeset))))
            sequences.readable = true;
    }
    sequences.readable = sequences.readable || !held;
    return sequences;
}
