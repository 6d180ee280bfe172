/*
 * Reads one named section of a 32-bit ELF file: the ELF header, then the header and contents of
 * the section-name table, then each section header in turn until a name matches. Every read is
 * checked against the file's size first, and the first matching section is returned.
 */
#include "platform/resources/executable_section.h"

#include <elf.h>

#include <cstring>
#include <fstream>

namespace {

// Reads only the headers, the section names and the section asked for: the engine's own
// executable is tens of megabytes, and reading all of it made up much of every start.
class ElfFile {
public:
    // When the file does not open, size_ stays 0 and holds() fails every read.
    explicit ElfFile(const std::string& path) : in_(path, std::ios::binary) {
        if (in_) {
            in_.seekg(0, std::ios::end);
            size_ = static_cast<uint64_t>(in_.tellg());
        }
    }

    bool holds(uint64_t offset, uint64_t count) const {
        // Subtracting instead of adding offset and count cannot overflow: for size 100, offset 90
        // and count 20, 10 < 20 gives false.
        return in_ && offset <= size_ && size_ - offset >= count;
    }

    bool read(uint64_t offset, void* out, uint64_t count) {
        if (!holds(offset, count)) return false;
        in_.seekg(static_cast<std::streamoff>(offset));
        in_.read(static_cast<char*>(out), static_cast<std::streamsize>(count));
        // A short read fails, and the stream's failbit then makes holds() fail every later read.
        return static_cast<uint64_t>(in_.gcount()) == count;
    }

    template <typename T> bool read(uint64_t offset, T& out) {
        return read(offset, &out, sizeof(T));
    }

private:
    std::ifstream in_;
    uint64_t size_ = 0;
};

} // namespace

std::optional<std::vector<uint8_t>> readElfSection(const std::string& path,
                                                   const std::string& name) {
    ElfFile file(path);
    Elf32_Ehdr header;
    if (!file.read(0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS32 || header.e_shentsize != sizeof(Elf32_Shdr))
        return std::nullopt;
    Elf32_Shdr names;
    // e_shstrndx is the index of the header that locates the section names.
    if (!file.read(header.e_shoff + uint64_t(header.e_shstrndx) * sizeof(Elf32_Shdr), names))
        return std::nullopt;
    if (!file.holds(names.sh_offset, names.sh_size)) return std::nullopt;
    std::vector<char> nameTable(names.sh_size);
    if (!file.read(names.sh_offset, nameTable.data(), nameTable.size())) return std::nullopt;
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        Elf32_Shdr section;
        if (!file.read(header.e_shoff + uint64_t(i) * sizeof(Elf32_Shdr), section))
            return std::nullopt;
        if (section.sh_name >= nameTable.size()) continue;
        const char* sectionName = nameTable.data() + section.sh_name;
        const size_t room = nameTable.size() - section.sh_name;
        // A name with no terminator before the table's end is skipped, so comparing it cannot read
        // past the table.
        if (strnlen(sectionName, room) == room || name != sectionName) continue;
        // SHT_NOBITS sections take no bytes in the file, so they read as empty.
        if (section.sh_type == SHT_NOBITS) return std::vector<uint8_t>();
        if (!file.holds(section.sh_offset, section.sh_size)) return std::nullopt;
        std::vector<uint8_t> contents(section.sh_size);
        if (!file.read(section.sh_offset, contents.data(), contents.size())) return std::nullopt;
        return contents;
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> readOwnExecutableSection(const std::string& name) {
    return readElfSection("/proc/self/exe", name);
}
