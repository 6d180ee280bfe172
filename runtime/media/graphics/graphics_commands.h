#pragma once

#include <cstddef>
#include <vector>

// A command of the graphics module: its signature and the address to register for it.
struct GraphicsCommand {
    const char* signature;
    const void* (*address)();
};

// A table of commands in registration order.
struct CommandGroup {
    const GraphicsCommand* commands;
    size_t count;
};

template <size_t N> CommandGroup commandGroup(const GraphicsCommand (&commands)[N]) {
    return CommandGroup{commands, N};
}

// The module's tables, each in its own order.
CommandGroup modeCommands();           // drivers, modes, Graphics, Graphics3D, EndGraphics
CommandGroup graphicsObjectCommands(); // gamma, buffers, Flip, VWait, the mode's size
CommandGroup drawingCommands();        // buffers, pixels, drawing state, primitives
CommandGroup fontCommands();

// Every table of the module, in registration order.
std::vector<CommandGroup> graphicsCommandGroups();
