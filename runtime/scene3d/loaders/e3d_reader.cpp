#include "scene3d/loaders/e3d_reader.h"

E3DReader e3dReader;

Mesh* E3DReader::load(const std::string&, const Transform&, int) { return nullptr; }
