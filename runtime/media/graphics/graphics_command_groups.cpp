#include "media/graphics/graphics_commands.h"

// Registration order is part of the linking interface.
std::vector<CommandGroup> graphicsCommandGroups() {
    return {modeCommands(), graphicsObjectCommands(), drawingCommands(), fontCommands()};
}
