// asset_generator FOLDER: writes the model viewer's files into FOLDER: the textures "1"
// (ground) and "3" (the figure's clothing), the animated figure "6" (EB3D), and the
// accessories "hat.3ds", "hat.bmp", "glasses.3ds" and "glasses.bmp".
#include "accessories.h"
#include "figure_model.h"
#include "pictures.h"

#include "model_writers/bmp_writer.h"
#include "model_writers/byte_builder.h"
#include "model_writers/eb3d_writer.h"
#include "model_writers/three_ds_writer.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
        {"1", bmp24Bytes(groundPicture())},
        {"3", bmp24Bytes(clothesPicture())},
        {"6", eb3d::modelBytes(figureModel())},
        {"hat.3ds", three_ds::modelBytes(hatModel())},
        {"hat.bmp", bmp24Bytes(hatPicture())},
        {"glasses.3ds", three_ds::modelBytes(glassesModel())},
        {"glasses.bmp", bmp24Bytes(glassesPicture())},
    };
    for (const auto& [name, bytes] : files) {
        const std::string path = folder + "/" + name;
        if (!saveBytes(path, bytes)) {
            std::fprintf(stderr, "%s: cannot write\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
