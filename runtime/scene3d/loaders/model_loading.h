#pragma once

#include "scene3d/geometry/transform.h"

#include <map>
#include <string>

class Mesh;

// Loads a model through the reader of its extension (the text after the file name's
// last "."; compared exactly, so "X" is not "x"), with the conversion set for that
// extension and the texture path pointed at the model's folder while the reader runs.
// flags are ModelLoadFlags. The root of the built tree, owned by the caller; null when
// no reader takes the extension or the reader cannot read the file.
Mesh* loadModelFile(const std::string& file, int flags);

// The conversion of each extension, keyed exactly as the program wrote it (without a
// dot). A load of an extension without one gives it the identity, which stays.
const std::map<std::string, Transform>& loaderMatrices();
// The entries a 3D mode opens with: identity for "x", y and z exchanged for "3ds".
void resetLoaderMatrices();
void clearLoaderMatrices();
void setLoaderMatrix(const std::string& extension, const Matrix& matrix);
// The extension's conversion; an extension without an entry gets the identity.
Transform loaderMatrixFor(const std::string& extension);
