/*
 * Keeps one set for each object kind, holding every texture and brush issued as a handle. Checks
 * consult the sets only under the debug flag. Freeing and clearing always take an object out of
 * its set before deleting it, so each pointer is deleted at most once.
 */
#include "scene3d/materials/material_handles.h"

#include "core/boundary/debug_flag.h"
#include "core/boundary/ex.h"
#include "core/boundary/object_handle.h"
#include "scene3d/materials/brush.h"
#include "scene3d/materials/texture.h"

#include <set>

namespace {

std::set<Texture*> textureSet;
std::set<Brush*> brushSet;

} // namespace

int issueTexture(Texture* texture) {
    textureSet.insert(texture);
    return handleOf(texture);
}

int issueBrush(Brush* brush) {
    brushSet.insert(brush);
    return handleOf(brush);
}

void checkTextureExists(Texture* texture) {
    if (debugFlag() && !textureSet.count(texture)) raiseRuntimeError("Texture does not exist");
}

void checkBrushExists(Brush* brush) {
    if (debugFlag() && !brushSet.count(brush)) raiseRuntimeError("Brush does not exist");
}

void freeTexture(Texture* texture) {
    // erase gives 0 for an object outside the set, so freeing the same pointer a second time
    // deletes nothing.
    if (textureSet.erase(texture)) delete texture;
}

void freeBrush(Brush* brush) {
    if (brushSet.erase(brush)) delete brush;
}

void clearBrushes() {
    while (!brushSet.empty()) {
        Brush* brush = *brushSet.begin();
        // This check cannot fail, since the object was just taken from its set.
        checkBrushExists(brush);
        // Erased before the delete, so the set never holds a freed pointer while the destructor
        // runs.
        brushSet.erase(brushSet.begin());
        delete brush;
    }
}

void clearTextures() {
    while (!textureSet.empty()) {
        Texture* texture = *textureSet.begin();
        checkTextureExists(texture);
        textureSet.erase(textureSet.begin());
        delete texture;
    }
}
