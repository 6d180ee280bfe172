#pragma once

#include "routine_call.h"
#include "scratch_files.h"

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
    // A side of a picture that is made: drawn with the other side (argument_values.h),
    // now and then as long as a surface may have or longer
    PictureSize,
    ByteCount, // the bytes a bank or a copy's buffer holds: now and then up to a megabyte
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
    OwnOrSize,  // a size, or -1 for the picture's own one half the time
    Text,
    FileName,
    FontName,
    EntityName,
    PropertyName,
    VariableName,
    Extension,
};

// What a command does with a handle that is 0, freed, of another kind or made up.
enum class HandleChecks {
    Debugger, // a debugger's check raises its error; without one it is used unchecked
    Always,   // looked up in the engine's own set and ignored when missing, debugger or not
    // A debugger's check raises its error; without one the handle is looked up in the
    // engine's own set and ignored when missing (frees of a single handle)
    IgnoredWithoutDebugger,
    ZeroOnly, // 0 stands for none; any other is used unchecked, debugger or not
    Never,    // used unchecked, debugger or not: only live ones are passed
};

// What a command works on in the handle it is given: live handles that have it are
// preferred, and a sequence that has none makes one first.
enum class HandleNeed {
    None,
    Collisions, // an entity with records of the last UpdateWorld
    Children,
    Surfaces, // a mesh with surfaces
    Vertices, // a surface with vertices
    Triangles,
    Animation,   // an entity with animation sequences
    ShortString, // a stream whose next 4 bytes, read as a string's length, are few or none
};

// An integer drawn, most of the time, within what the handle of another parameter has
// now, so that the command gets past its range check.
enum class Bound {
    None,
    Collision,   // 1 to the entity's collision count
    Child,       // 1 to the entity's child count
    Surface,     // 1 to the mesh's surface count
    Vertex,      // 0 to the surface's vertex count - 1
    Triangle,    // 0 to the surface's triangle count - 1
    Corner,      // 0 to 2
    CoordSet,    // 0 or 1
    Sequence,    // 0 to the entity's animation sequence count - 1
    TerrainCell, // 0 to the terrain's size
    BankOffset,  // where width bytes lie within the bank
    BankCount,   // a count of bytes that fits each bank of the step after its offset
    RightEdge,   // where the picture (an image's first frame, a movie) ends at the current
    BottomEdge,  // buffer's right or bottom edge, give or take a pixel; half the time
    // A pixel's place or a line's end: the first or the last column (row) of the buffer
    // parameter's pixels, or of the current buffer's without one, or the one just outside
    // either; half the time. Through the buffer's origin and viewport, or, for the fast
    // commands, the buffer's own pixels.
    Column,
    Row,
    FastColumn,
    FastRow,
};

struct ParameterPlan {
    char type = '%'; // % int, # float, $ string
    std::string name;
    ValueDomain domain = ValueDomain::Integer;
    HandleKind kind = HandleKind::None;
    EntityClass prefers = EntityClass::Any;
    HandleChecks checks = HandleChecks::Debugger;
    HandleNeed needs = HandleNeed::None;
    FileKind files = FileKind::Any; // FileName: the kind of file the command loads
    Bound bound = Bound::None;
    int boundBy = -1; // the handle parameter that bounds it; pixels: -1 for the current buffer
    int width = 1;    // BankOffset: the bytes read or written at the offset

    // Only live handles: never 0 nor a dead one.
    bool trusted() const { return checks == HandleChecks::Never; }
    // Whether the command looks the handle up itself, in a run with a debugger attached
    // or without one: any handle may be passed then.
    bool looksUp(bool withDebugger) const {
        return checks == HandleChecks::Always ||
               (checks == HandleChecks::IgnoredWithoutDebugger && !withDebugger);
    }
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
