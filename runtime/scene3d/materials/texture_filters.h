#pragma once

#include <string>

// Texture filters: flags added to every texture loaded from a file whose lower-cased
// name holds the filter's match text (an empty text matches every name). Filters and
// the texture path belong to the process; the 3D world resets the filters when it
// opens and empties them when it closes.
void addTextureFilter(const std::string& matchText, int flags);
void clearTextureFilters();
// The filter list a new 3D world starts with: colour and mipmapped for every file.
void resetTextureFilters();
// The flags of every filter whose match text occurs in the lower-cased name.
int textureFilterFlags(const std::string& name);

// The folder that model and level loaders make textures come from while they load:
// empty, or ending in a separator ("\" is added when it is missing). Set it to "" after
// loading.
void setTexturePath(const std::string& folder);
// The folder as set, for opening files; textures are cached under its lower-cased form.
const std::string& getTexturePath();
