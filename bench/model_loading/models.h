/* The files that both sides load, one row each, made at build time by make_models beside
   the two programs. A format joins the benchmark with a line here and a writer in
   make_models.cpp. */
#pragma once

#include <string.h>

struct BenchModel {
    const char* row;
    const char* file;
};

static const struct BenchModel benchModels[] = {
    {"load .3ds (50,000 triangles)", "grid.3ds"},
    {"load .x text (50,000 triangles)", "grid_text.x"},
    {"load .x binary (50,000 triangles)", "grid_binary.x"},
    {"load exported .x text (50,000 triangles)", "torus_text.x"},
    {"load exported .3ds (50,000 triangles)", "torus.3ds"},
    {"load exported .x binary (50,000 triangles)", "torus_binary.x"},
};

enum { benchModelCount = sizeof benchModels / sizeof benchModels[0] };

/* The folder of the running program, with its final "/": the files lie beside it. */
static inline void benchModelPath(const char* program, const char* file, char* path, size_t size) {
    const char* slash = strrchr(program, '/');
    const size_t folder = slash ? (size_t)(slash - program) + 1 : 0;
    snprintf(path, size, "%.*s%s", (int)folder, program, file);
}
