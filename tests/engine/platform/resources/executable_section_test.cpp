/*
 * Builds small 32-bit little-endian ELF files in memory, writes them to a temporary path and
 * checks readElfSection. It must give the bytes of the section with exactly the given name, an
 * empty vector for a section that occupies no file bytes, and nothing for missing names, missing
 * files and damaged or 64-bit files. elfFile lays out the sections, then the names table, then the
 * section headers. It fills in the file header last, because the header's offsets depend on all of
 * them.
 */
#include "platform/resources/executable_section.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A 32-bit ELF file of headers and sections only: a names table and the sections given,
// laid out one after the other behind the file header, their headers at the end.
struct TestSection {
    std::string name;
    std::vector<uint8_t> bytes;
    uint32_t type = SHT_PROGBITS;
};

// Example: for one section ".text" of 2 bytes, the 52-byte file header comes first, the two bytes
// sit at offset 52, a 17-byte names table follows at 54, and three section headers start at 71.
std::vector<uint8_t> elfFile(const std::vector<TestSection>& sections) {
    std::vector<uint8_t> file(sizeof(Elf32_Ehdr));
    // The names start with an empty string, so name index 0, which the null section header keeps,
    // reads as no name.
    std::string names(1, '\0');
    std::vector<Elf32_Shdr> headers(1); // the null section
    for (const TestSection& section : sections) {
        Elf32_Shdr header{};
        header.sh_name = static_cast<uint32_t>(names.size());
        names += section.name + '\0';
        header.sh_type = section.type;
        header.sh_offset = static_cast<uint32_t>(file.size());
        header.sh_size = static_cast<uint32_t>(section.bytes.size());
        // An SHT_NOBITS section keeps its size in its header but puts no bytes in the file, so its
        // offset equals that of whatever follows.
        if (section.type != SHT_NOBITS)
            file.insert(file.end(), section.bytes.begin(), section.bytes.end());
        headers.push_back(header);
    }
    Elf32_Shdr nameHeader{};
    nameHeader.sh_name = static_cast<uint32_t>(names.size());
    names += std::string(".shstrtab") + '\0';
    nameHeader.sh_type = SHT_STRTAB;
    nameHeader.sh_offset = static_cast<uint32_t>(file.size());
    nameHeader.sh_size = static_cast<uint32_t>(names.size());
    file.insert(file.end(), names.begin(), names.end());
    headers.push_back(nameHeader);

    Elf32_Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS32;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_shoff = static_cast<uint32_t>(file.size());
    header.e_shentsize = sizeof(Elf32_Shdr);
    header.e_shnum = static_cast<uint16_t>(headers.size());
    // The names table's header is pushed last, so its index is the header count minus one.
    header.e_shstrndx = static_cast<uint16_t>(headers.size() - 1);
    // Overwrites the placeholder bytes reserved at the start, now that the offset of the section
    // headers is known.
    std::memcpy(file.data(), &header, sizeof header);
    for (const Elf32_Shdr& h : headers) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&h);
        file.insert(file.end(), bytes, bytes + sizeof h);
    }
    return file;
}

class ExecutableSection : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time from sharing a file; TearDown
    // removes it after each test.
    std::string path = ::testing::TempDir() + "elf-" + std::to_string(getpid());
    void TearDown() override { std::remove(path.c_str()); }

    void write(const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(ExecutableSection, GivesTheNamedSectionsBytesOrNothing) {
    const std::vector<uint8_t> module = {1, 2, 3, 4, 5, 6, 7};
    write(elfFile(
        {{".text", {0x90, 0x90}}, {"ember_module", module}, {".bss", {0, 0, 0}, SHT_NOBITS}}));
    EXPECT_EQ(readElfSection(path, "ember_module"), module);
    EXPECT_EQ(readElfSection(path, ".text"), (std::vector<uint8_t>{0x90, 0x90}));
    EXPECT_EQ(readElfSection(path, ".bss"), std::vector<uint8_t>()) << "no bytes in the file";
    EXPECT_EQ(readElfSection(path, "ember"), std::nullopt) << "a name's beginning is not the name";
    EXPECT_EQ(readElfSection(path, "missing"), std::nullopt);
    EXPECT_EQ(readElfSection(path + "-absent", "ember_module"), std::nullopt);
}

TEST_F(ExecutableSection, DamagedFilesGiveNothing) {
    const std::vector<uint8_t> good = elfFile({{"ember_module", {1, 2, 3}}});
    Elf32_Ehdr header;
    std::memcpy(&header, good.data(), sizeof header);
    // Offset of ember_module's header, the first after the null one; the size case overwrites its
    // sh_size field there.
    const size_t firstSection = header.e_shoff + sizeof(Elf32_Shdr); // after the null one
    struct Damage {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Damage> cases;
    cases.push_back({"empty", {}});
    cases.push_back(
        {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 20)});
    // Dropping the last 10 bytes cuts into the final section header.
    cases.push_back(
        {"cut before the section headers", std::vector<uint8_t>(good.begin(), good.end() - 10)});
    std::vector<uint8_t> notElf = good;
    // Index 1 is the 'E' of the ELF magic bytes.
    notElf[1] = 'X';
    cases.push_back({"no ELF mark", notElf});
    std::vector<uint8_t> wide = good;
    wide[EI_CLASS] = ELFCLASS64;
    cases.push_back({"64-bit", wide});
    std::vector<uint8_t> huge = good;
    // Claims nearly 4 GiB for a three-byte section at offset 52. Its end lies far past the file,
    // and 52 + 0xFFFFFFF0 wraps past zero in 32-bit arithmetic.
    const uint32_t hugeSize = 0xFFFFFFF0u;
    std::memcpy(&huge[firstSection + offsetof(Elf32_Shdr, sh_size)], &hugeSize, 4);
    cases.push_back({"a section larger than the file", huge});
    for (const Damage& damage : cases) {
        write(damage.bytes);
        EXPECT_EQ(readElfSection(path, "ember_module"), std::nullopt) << damage.what;
    }
}

} // namespace
