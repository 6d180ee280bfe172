/*
 * Keeps a process-wide list of match texts with flags, plus one texture folder; textureFilterFlags
 * ORs together the flags of every filter whose text occurs in a lower-cased name.
 */
#include "scene3d/materials/texture_filters.h"

#include "core/strings/letter_case.h"

#include <vector>

namespace {

struct TextureFilter {
    std::string matchText; // lower-cased
    int flags;
};

std::vector<TextureFilter> filters;
std::string texturePath;

} // namespace

void addTextureFilter(const std::string& matchText, int flags) {
    // The match text is lower-cased once here so that each lookup lowers only the name.
    filters.push_back({lowerCase(matchText), flags});
}

void clearTextureFilters() { filters.clear(); }

void resetTextureFilters() {
    clearTextureFilters();
    addTextureFilter("", 9);
}

int textureFilterFlags(const std::string& name) {
    const std::string lowered = lowerCase(name);
    int flags = 0;
    for (const TextureFilter& filter : filters)
        if (lowered.find(filter.matchText) != std::string::npos) flags |= filter.flags;
    return flags;
}

void setTexturePath(const std::string& folder) {
    texturePath = folder;
    if (!texturePath.empty() && texturePath.back() != '/' && texturePath.back() != '\\')
        texturePath += '\\';
}

const std::string& getTexturePath() { return texturePath; }
