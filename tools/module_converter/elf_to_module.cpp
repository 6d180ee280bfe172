/*
 * Converts an i386 relocatable ELF object held in memory into a ProgramModule by running fixed
 * stages in order. ObjectFile does bounds-checked reads over the caller's byte vector, which it
 * holds by reference, so the vector must outlive the conversion. Converter reads the header, the
 * section table and its names, then the symbol table. It lays the placed sections into one code
 * block, starting with the entry symbol's section, then exports global symbols and patches or
 * records each relocation. Each stage stores a message and returns false on failure, which stops
 * the chain, and run hands back the accumulated result.
 */
#include "elf_to_module.h"

#include <elf.h>

#include <cstring>
#include <set>

namespace {

// Helpers that C compilers may call on their own; no program module can reach a C
// library, so their use is refused with a clear message.
const std::set<std::string> compilerHelpers = {
    "memcpy",       "memset",      "memmove",          "memcmp",
    "__divdi3",     "__udivdi3",   "__moddi3",         "__umoddi3",
    "__udivmoddi4", "__divmoddi4", "__stack_chk_fail", "_GLOBAL_OFFSET_TABLE_",
};

class ObjectFile {
public:
    explicit ObjectFile(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    // Copies sizeof(T) bytes at offset into out, with the check written as a subtraction so that
    // offset plus size cannot wrap. For a 100-byte file and a 4-byte T, offset 96 succeeds and
    // offset 97 fails.
    template <typename T> bool read(uint64_t offset, T& out) const {
        if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T)) return false;
        std::memcpy(&out, bytes_.data() + offset, sizeof(T));
        return true;
    }

    // True when [offset, offset + size) lies inside the file, using the same wrap-free form; a
    // zero size at an offset equal to the file size counts as inside.
    bool range(uint64_t offset, uint64_t size) const {
        return offset <= bytes_.size() && bytes_.size() - offset >= size;
    }

    // A NUL-terminated name inside [tableOffset, tableOffset + tableSize).
    bool name(uint32_t tableOffset, uint32_t tableSize, uint32_t at, std::string& out) const {
        if (!range(tableOffset, tableSize) || at >= tableSize) return false;
        const char* start = reinterpret_cast<const char*>(bytes_.data() + tableOffset + at);
        const size_t room = tableSize - at;
        // strnlen stops at the end of the table, so a name that runs to that end without a NUL is
        // refused instead of being read past the table.
        const size_t length = strnlen(start, room);
        if (length == room) return false;
        out.assign(start, length);
        return true;
    }

    // Unchecked; place reaches it only for sections whose contents readSections already checked
    // against the file.
    const uint8_t* at(uint64_t offset) const { return bytes_.data() + offset; }

private:
    // A reference, so the vector passed to the constructor must outlive this object.
    const std::vector<uint8_t>& bytes_;
};

// Decoded fields of one symbol table entry; section is the raw st_shndx, which may also hold
// special indices such as SHN_UNDEF.
struct Symbol {
    std::string name;
    uint32_t value = 0;
    uint16_t section = 0;
    uint8_t binding = 0;
    uint8_t type = 0;
};

// Marks, in offsets_, a section that was given no place in the code block.
constexpr uint32_t notPlaced = 0xFFFFFFFF;

class Converter {
public:
    explicit Converter(const std::vector<uint8_t>& bytes) : file_(bytes) {}

    // Stages run in this order because each reads what earlier ones filled in; the first failure
    // short-circuits the rest, leaving ok false and error set. result_ is moved out, so a
    // Converter gives one result.
    ConversionResult run() {
        if (readHeader() && readSections() && readSymbols() && layOut() && exportSymbols() &&
            applyRelocations()) {
            result_.ok = true;
        }
        return std::move(result_);
    }

private:
    bool fail(const std::string& error) {
        result_.error = error;
        return false;
    }

    // Accepts only 32-bit little-endian i386 relocatable objects whose section header entries have
    // the size of Elf32_Shdr, since readSections steps through entries at that stride.
    bool readHeader() {
        if (!file_.read(0, header_) || std::memcmp(header_.e_ident, ELFMAG, SELFMAG) != 0 ||
            header_.e_ident[EI_CLASS] != ELFCLASS32 || header_.e_ident[EI_DATA] != ELFDATA2LSB)
            return fail("not a 32-bit little-endian ELF file");
        if (header_.e_type != ET_REL || header_.e_machine != EM_386)
            return fail("not an i386 relocatable object");
        if (header_.e_shentsize != sizeof(Elf32_Shdr))
            return fail("unexpected section header size");
        return true;
    }

    bool readSections() {
        // An e_shnum of zero gives an empty table, which then fails the e_shstrndx check below.
        sections_.resize(header_.e_shnum);
        for (unsigned i = 0; i < header_.e_shnum; ++i) {
            // The 64-bit arithmetic keeps e_shoff plus the entry offset from wrapping before the
            // bounds check.
            if (!file_.read(header_.e_shoff + uint64_t(i) * sizeof(Elf32_Shdr), sections_[i]))
                return fail("section table outside the file");
            const Elf32_Shdr& s = sections_[i];
            // NOBITS and NULL sections have no bytes in the file, so their offsets are not
            // checked.
            if (s.sh_type != SHT_NOBITS && s.sh_type != SHT_NULL &&
                !file_.range(s.sh_offset, s.sh_size))
                return fail("section contents outside the file");
        }
        if (header_.e_shstrndx >= sections_.size()) return fail("no section name table");
        names_.resize(sections_.size());
        const Elf32_Shdr& table = sections_[header_.e_shstrndx];
        // Every section's sh_name must be a terminated string inside the table named by
        // e_shstrndx.
        for (size_t i = 0; i < sections_.size(); ++i)
            if (!file_.name(table.sh_offset, table.sh_size, sections_[i].sh_name, names_[i]))
                return fail("bad section name");
        return true;
    }

    // Only the first SHT_SYMTAB section is read, and its index is kept so relocation sections can
    // be checked against it. Entry 0 is kept too, so indices into symbols_ match relocation symbol
    // indices.
    bool readSymbols() {
        for (size_t i = 0; i < sections_.size(); ++i) {
            if (sections_[i].sh_type != SHT_SYMTAB) continue;
            const Elf32_Shdr& table = sections_[i];
            if (table.sh_link >= sections_.size()) return fail("symbol table without names");
            const Elf32_Shdr& strings = sections_[table.sh_link];
            symbolTable_ = i;
            // Trailing bytes shorter than one entry are ignored.
            for (uint32_t at = 0; at + sizeof(Elf32_Sym) <= table.sh_size;
                 at += sizeof(Elf32_Sym)) {
                Elf32_Sym raw;
                if (!file_.read(uint64_t(table.sh_offset) + at, raw))
                    return fail("bad symbol table");
                Symbol symbol;
                if (!file_.name(strings.sh_offset, strings.sh_size, raw.st_name, symbol.name))
                    return fail("bad symbol name");
                symbol.value = raw.st_value;
                symbol.section = raw.st_shndx;
                symbol.binding = ELF32_ST_BIND(raw.st_info);
                symbol.type = ELF32_ST_TYPE(raw.st_info);
                // Common symbols have no section to be placed in; -fno-common gives them storage
                // in a real section.
                if (symbol.section == SHN_COMMON)
                    return fail("common symbol " + symbol.name + ": compile with -fno-common");
                symbols_.push_back(symbol);
            }
            return true;
        }
        return fail("no symbol table");
    }

    // Sections that take room in the loaded block: allocated code, data, zero-filled data and init
    // arrays, with .eh_frame left out even though it is allocated.
    bool placed(size_t section) const {
        const Elf32_Shdr& s = sections_[section];
        return (s.sh_flags & SHF_ALLOC) &&
               (s.sh_type == SHT_PROGBITS || s.sh_type == SHT_NOBITS ||
                s.sh_type == SHT_INIT_ARRAY) &&
               names_[section] != ".eh_frame";
    }

    // Pads with zeros to the section's alignment (0 counts as 1), records where the section
    // starts, then appends its bytes, or sh_size zeros for NOBITS. Example: a block of 13 bytes
    // and alignment 4 pads to 16, so the section starts at 16.
    void place(size_t section, std::vector<uint8_t>& code) {
        const Elf32_Shdr& s = sections_[section];
        const uint32_t align = s.sh_addralign ? s.sh_addralign : 1;
        while (code.size() % align) code.push_back(0);
        offsets_[section] = static_cast<uint32_t>(code.size());
        if (s.sh_type == SHT_NOBITS)
            code.insert(code.end(), s.sh_size, 0);
        else
            code.insert(code.end(), file_.at(s.sh_offset), file_.at(s.sh_offset) + s.sh_size);
    }

    // The entry symbol must sit at offset 0 of a placed section, so placing that section first
    // makes the program begin at block offset 0; the other placed sections follow in table order.
    // Section 0 is the null section, so entrySection 0 means no entry symbol was found.
    bool layOut() {
        offsets_.assign(sections_.size(), notPlaced);
        size_t entrySection = 0;
        for (const Symbol& symbol : symbols_) {
            if (symbol.name != programEntrySymbol) continue;
            if (symbol.section == SHN_UNDEF || symbol.section >= sections_.size() ||
                !placed(symbol.section))
                return fail(std::string(programEntrySymbol) + " is not defined in code");
            if (symbol.value != 0)
                return fail(std::string(programEntrySymbol) +
                            " must start its section: compile with -ffunction-sections");
            entrySection = symbol.section;
        }
        if (entrySection == 0) return fail(std::string("no ") + programEntrySymbol);
        std::vector<uint8_t>& code = result_.module.code;
        place(entrySection, code);
        for (size_t i = 1; i < sections_.size(); ++i)
            if (i != entrySection && placed(i)) place(i, code);
        return true;
    }

    // Defined only if the section index names a real section that layOut placed; SHN_UNDEF,
    // special indices and skipped sections all fail.
    bool defined(const Symbol& symbol) const {
        return symbol.section != SHN_UNDEF && symbol.section < sections_.size() &&
               offsets_[symbol.section] != notPlaced;
    }

    bool exportSymbols() {
        for (const Symbol& symbol : symbols_) {
            if (symbol.binding == STB_LOCAL || !defined(symbol) || symbol.name.empty()) continue;
            // Block offset is the section's start in the block plus st_value.
            const uint32_t offset = offsets_[symbol.section] + symbol.value;
            if (offset >= result_.module.code.size()) continue; // an empty object at the end
            result_.module.symbols.push_back({symbol.name, offset});
        }
        return true;
    }

    // Each SHT_REL section patches the section given by sh_info using the symbol table in sh_link;
    // relocations of unplaced sections are skipped since their bytes are not in the block.
    bool applyRelocations() {
        for (size_t i = 0; i < sections_.size(); ++i) {
            const Elf32_Shdr& rel = sections_[i];
            if (rel.sh_type == SHT_RELA) return fail("RELA relocations are not supported");
            if (rel.sh_type != SHT_REL || rel.sh_info >= sections_.size()) continue;
            if (offsets_[rel.sh_info] == notPlaced) continue; // relocations of skipped sections
            if (rel.sh_link != symbolTable_)
                return fail("relocations against a foreign symbol table");
            for (uint32_t at = 0; at + sizeof(Elf32_Rel) <= rel.sh_size; at += sizeof(Elf32_Rel)) {
                Elf32_Rel entry;
                if (!file_.read(uint64_t(rel.sh_offset) + at, entry)) return fail("bad relocation");
                if (!relocate(rel.sh_info, entry)) return false;
            }
        }
        return true;
    }

    bool relocate(size_t section, const Elf32_Rel& entry) {
        const uint32_t symbolIndex = ELF32_R_SYM(entry.r_info);
        const uint32_t type = ELF32_R_TYPE(entry.r_info);
        if (symbolIndex >= symbols_.size()) return fail("relocation names no symbol");
        // The 4-byte field must fit in its section, checked by subtraction to avoid overflow; the
        // section was copied whole into the block, so field plus 4 stays inside code.
        if (entry.r_offset > sections_[section].sh_size ||
            sections_[section].sh_size - entry.r_offset < 4)
            return fail("relocation outside its section");
        const Symbol& symbol = symbols_[symbolIndex];
        const uint32_t field = offsets_[section] + entry.r_offset;
        std::vector<uint8_t>& code = result_.module.code;

        // Adds to the little-endian 32-bit value already at the field, keeping the addend the
        // compiler stored there, since REL entries carry none of their own.
        auto add = [&](uint32_t amount) {
            uint32_t value;
            std::memcpy(&value, &code[field], 4);
            value += amount;
            std::memcpy(&code[field], &value, 4);
        };

        // Only the absolute and PC-relative 32-bit forms are handled; PLT32 is treated like PC32.
        if (type != R_386_32 && type != R_386_PC32 && type != R_386_PLT32)
            return fail("unsupported relocation type " + std::to_string(type) +
                        " (compile with -fno-pic -fno-pie)");

        if (defined(symbol)) {
            const uint32_t target = offsets_[symbol.section] + symbol.value;
            if (type == R_386_32) {
                // The address of a place in the block: the block's base plus its offset.
                add(target);
                // The fixup names the entry symbol, which sits at block offset 0, so the block's
                // base is still to be added to the stored offset.
                result_.module.absoluteFixups.push_back({programEntrySymbol, field});
            } else {
                // PC-relative: target minus field, plus the stored addend, gives the distance from
                // the next instruction. Example: target 0x40, field 0x10 and addend -4 give 0x2C.
                add(target - field);
            }
            return true;
        }
        // A section index that is neither undefined nor placed, such as .eh_frame or a special
        // index, cannot be given an address.
        if (symbol.section != SHN_UNDEF) return fail("reference to unplaced symbol " + symbol.name);
        if (compilerHelpers.count(symbol.name))
            return fail(symbol.name + " is a C library routine that program modules cannot call");
        // Other undefined names become fixups: absolute ones and PC-relative ones go to separate
        // tables, and the field keeps the compiler's addend.
        auto& table =
            type == R_386_32 ? result_.module.absoluteFixups : result_.module.relativeFixups;
        table.push_back({symbol.name, field});
        return true;
    }

    ObjectFile file_;
    Elf32_Ehdr header_{};
    std::vector<Elf32_Shdr> sections_;
    std::vector<std::string> names_;
    std::vector<Symbol> symbols_;
    size_t symbolTable_ = 0;
    std::vector<uint32_t> offsets_;
    ConversionResult result_;
};

} // namespace

// Each call builds a fresh Converter over the caller's bytes, which must stay alive for the call.
ConversionResult convertElfObject(const std::vector<uint8_t>& object) {
    return Converter(object).run();
}
