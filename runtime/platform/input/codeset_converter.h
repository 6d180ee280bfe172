#pragma once

#include <string>
#include <string_view>

// Text in a codeset turned into UTF-8, by the C library's converters: X's compose tables
// are each written in their locale's codeset ("ISO8859-15", "KOI8-R", "UTF-8"...), where
// the compose compiler reads UTF-8 alone.
class CodesetConverter {
public:
    explicit CodesetConverter(const std::string& codeset);
    ~CodesetConverter();
    CodesetConverter(const CodesetConverter&) = delete;
    CodesetConverter& operator=(const CodesetConverter&) = delete;

    // False where the C library has no converter from the codeset.
    bool usable() const;
    // Appends the text in UTF-8 to out; false, with out as it was, where it is not text in
    // the codeset (or the converter is not usable).
    bool appendUtf8(std::string_view text, std::string& out);

private:
    // Text in UTF-8 is only checked, by hand: the C library's converter would take it
    // through another form, at a cost that tells in a large file under qemu-i386.
    bool utf8_;
    void* converter_; // the C library's converter from any other codeset
};
