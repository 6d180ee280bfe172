#pragma once

#include "platform/input/compose_file_lines.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class CodesetConverter;

// A compose file, and the codeset that its strings are written in.
struct ComposeFile {
    std::string path;
    std::string codeset;
};

// What "%H" and "%S" stand for in the paths of includes.
struct IncludePlaces {
    std::string home;
    std::string xLocaleFolder;
};

// The sequences in effect in a compose file, with those of the files that it includes.
struct ComposeSequences {
    // False where the file cannot be read (it does not open, or its codeset is unknown).
    bool opened = false;
    // False where the file holds lines, and none of them can be read.
    bool readable = false;
    // A line for each sequence in effect, as the compose compiler reads them.
    std::string text;
};

// Compose files read as the X libraries read them. Each include is followed where it
// stands ("%H", "%S" and "%L" in its path stand for the home folder, X's folder of locale
// files and the locale's own table, "%%" for '%', a '%' with anything else for nothing),
// down to a hundred levels below the file read first: a file included again through the
// files that it includes is read again, at each level. Of the sequences given more than
// once, the last one read counts, and a sequence that begins a longer one gives way to it
// wherever it is read. Lines that cannot be read are left out. The locale's own table is
// read in its codeset wherever it is included from, any other file in the codeset of the
// file that includes it. Each file is read once, however often it is included and for
// every table asked for.
class ComposeSequenceReader {
public:
    explicit ComposeSequenceReader(IncludePlaces places);
    ~ComposeSequenceReader();
    ComposeSequenceReader(const ComposeSequenceReader&) = delete;
    ComposeSequenceReader& operator=(const ComposeSequenceReader&) = delete;

    // The sequences of the file, where ownTable is the locale's own table.
    ComposeSequences sequencesOf(const ComposeFile& file, const ComposeFile& ownTable);

private:
    struct Read;
    // The file's lines; null where it cannot be read.
    Read* read(const ComposeFile& file);
    ComposeFile included(const std::string& path, const std::string& codeset) const;
    void walkBackwards(Read& file, int depth);

    IncludePlaces places_;
    ComposeFile ownTable_;
    std::map<std::string, std::unique_ptr<CodesetConverter>> converters_;
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Read>> files_;
    // Of the walk in progress: the keys of the sequences met, and the lines to keep, from
    // the last to the first.
    std::unordered_set<std::string_view> met_;
    std::size_t sequencesRead_ = 0;
    std::vector<std::string_view> kept_;
};
