// module_converter OBJECT.o MODULE: writes the program module of a 32-bit ELF object.
#include "elf_to_module.h"

#include <cstdio>
#include <fstream>
#include <iterator>

// Exits with 2 for wrong arguments, 1 for unreadable input, a failed conversion or a failed write,
// and 0 on success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OBJECT.o OUTPUT.module\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 1;
    }
    // Reads the whole file as raw bytes; the extra parentheses keep this from parsing as a
    // function declaration.
    const std::vector<uint8_t> object((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
    const ConversionResult result = convertElfObject(object);
    if (!result.ok) {
        std::fprintf(stderr, "%s: %s\n", argv[1], result.error.c_str());
        return 1;
    }
    const std::vector<uint8_t> bytes = writeProgramModule(result.module);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // The stream state after write reflects both a failed open and a failed write.
    if (!out) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}
