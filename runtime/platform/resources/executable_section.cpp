#include "platform/resources/executable_section.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

template <typename T> bool readAt(const std::vector<uint8_t>& file, uint64_t offset, T& out) {
    if (offset > file.size() || file.size() - offset < sizeof(T)) return false;
    std::memcpy(&out, file.data() + offset, sizeof(T));
    return true;
}

} // namespace

std::optional<std::vector<uint8_t>> readElfSection(const std::string& path,
                                                   const std::string& name) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    Elf32_Ehdr header;
    if (!readAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS32 || header.e_shentsize != sizeof(Elf32_Shdr))
        return std::nullopt;
    Elf32_Shdr names;
    if (!readAt(file, header.e_shoff + uint64_t(header.e_shstrndx) * sizeof(Elf32_Shdr), names))
        return std::nullopt;
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        Elf32_Shdr section;
        if (!readAt(file, header.e_shoff + uint64_t(i) * sizeof(Elf32_Shdr), section))
            return std::nullopt;
        const uint64_t nameAt = uint64_t(names.sh_offset) + section.sh_name;
        if (nameAt >= file.size() || section.sh_name >= names.sh_size) continue;
        const char* sectionName = reinterpret_cast<const char*>(file.data() + nameAt);
        const size_t room = file.size() - nameAt;
        if (strnlen(sectionName, room) == room || name != sectionName) continue;
        if (section.sh_type == SHT_NOBITS) return std::vector<uint8_t>();
        if (uint64_t(section.sh_offset) + section.sh_size > file.size()) return std::nullopt;
        return std::vector<uint8_t>(file.begin() + section.sh_offset,
                                    file.begin() + section.sh_offset + section.sh_size);
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> readOwnExecutableSection(const std::string& name) {
    return readElfSection("/proc/self/exe", name);
}
