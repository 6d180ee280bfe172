#pragma once

// Model loading: the one entry every load goes through and its list of readers (one per
// format), the builder the readers make surfaces with, the conversion of each file
// extension, and the model loading commands.
#include "scene3d/loaders/loader_commands.h"
#include "scene3d/loaders/mesh_loader.h"
#include "scene3d/loaders/model_conversion.h"
#include "scene3d/loaders/model_file_reader.h"
#include "scene3d/loaders/model_loading.h"
