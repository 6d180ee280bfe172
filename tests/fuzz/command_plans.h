#pragma once

#include "routine_call.h"

#include <string>
#include <vector>

// What the fuzzer knows of each registered command: how to call it, what each parameter
// takes and what kind of handle its result is. Built from the registry's signatures and
// one table of the fuzzer's own (command_plans.cpp).

enum class HandleKind {
    None,
    Entity,
    Texture,
    Brush,
    Image,
    Buffer,
    Font,
    Bank,
    Stream,
    Directory,
    Sound,
    Channel,
    Movie,
    Surface,
    Timer,
    Count
};
const char* handleKindName(HandleKind kind);

// The classes of entity that a parameter may prefer; Any takes every one.
enum class EntityClass {
    Any,
    Pivot,
    Mesh,
    Camera,
    Light,
    Sprite,
    Terrain,
    Plane,
    MD2,
    BSP,
    Mirror,
    Listener,
    Other,
    Count
};

// How the values of a parameter are drawn.
enum class ValueDomain {
    Handle,
    Integer,
    Coordinate,
    Size,
    Colour,
    Small,    // indexes, modes and flags
    Matching, // collision types, methods and responses: a value another command must repeat
    Frame,    // a frame of an image or texture: most have one
    Count,    // frames of a picture, repeats: each one costs the full work again
    ModeSize,
    ModeDepth, // bits a pixel of a graphics mode
    Milliseconds,
    Float,
    FloatScale, // a factor that multiplies a picture's size
    FloatSize,  // a picture's size in pixels
    FloatPlace, // a place or move of an entity: mostly near the origin, where entities start
    Text,
    FileName,
    FontName,
    EntityName,
    PropertyName,
    VariableName,
    Extension,
};

struct ParameterPlan {
    char type = '%'; // % int, # float, $ string
    std::string name;
    ValueDomain domain = ValueDomain::Integer;
    HandleKind kind = HandleKind::None;
    EntityClass prefers = EntityClass::Any;
    // Handles of this parameter are used as they are, with or without a debugger: it never
    // gets a freed or made-up one, nor 0.
    bool trusted = false;
};

struct CommandPlan {
    std::string name;
    const void* address = nullptr;
    char result = 0; // 0, %, # or $
    std::vector<ParameterPlan> parameters;
    HandleKind produces = HandleKind::None; // the kind of handle its result is
    double weight = 1;
    bool switchesMode = false; // opens or closes a graphics mode
    // The parameter whose handle the command frees, for the kinds that the engine keeps no
    // record of; -1 for none.
    int closesParameter = -1;
    // Not a command but a statement of internal routines or an input event
    // (routine_statements.h): its number there; -1 for a command.
    int statement = -1;
};

// Every registered command the fuzzer calls, in registration order (data records and the
// commands it leaves out are not among them), then the statements that call internal
// routines and push input events.
const std::vector<CommandPlan>& commandPlans();
// The index of a command by its exact name; -1 when it is not planned.
int planIndex(const std::string& name);
