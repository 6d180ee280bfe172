// Writes the generated BSP level that both sides of a BSP benchmark read:
//   make_bsp_level <file> <rooms> <faces> <rooms seen on each side>
#include "bsp_files.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: make_bsp_level file rooms faces vis_range\n");
        return 2;
    }
    const BspLevelSpec level =
        generatedBspLevel(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    std::ofstream out(argv[1], std::ios::binary);
    out << bspLevelFile(level);
    return out ? 0 : 1;
}
