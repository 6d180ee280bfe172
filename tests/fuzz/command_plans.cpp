/*
 * Builds, once per process, the list of commands the fuzzer may call and how to fill each
 * argument. commandPlans passes collect to registerAllCommands, and a file-scope pointer carries
 * the vector being built into collect for that call only. collect drops unwanted signatures and
 * turns each parameter into a ParameterPlan through planOf, which reads tables keyed by parameter
 * name alone or by "Command parameter". collect then resolves each bound's handle parameter to its
 * index and adds the result kind, weight, mode switch and closer. Statement plans are appended
 * after registration, and planIndex maps names to positions in the finished list.
 */
#include "command_plans.h"

#include "routine_statements.h"

#include "core/boundary/boundary.h"
#include "core/boundary/signature.h"
#include "program/runtime_modules.h"

#include <cstring>
#include <map>
#include <set>

namespace {

// Commands the fuzzer never calls: they end or stop the program, wait for a person or
// for time to pass, start other programs or libraries, or leave the scratch folder.
// Sockets and multiplayer have tests of their own.
const std::set<std::string> leftOut = {
    "End", "Stop", "RuntimeError", "ExecFile", "WaitKey", "WaitMouse", "WaitJoy", "MouseWait",
    "JoyWait", "WaitTimer", "Input", "ChangeDir", "CallDLL", "PlayCDTrack", "SetEnv",
    // sockets and multiplayer
    "CountHostIPs", "HostIP", "CreateUDPStream", "CloseUDPStream", "SendUDPMsg", "RecvUDPMsg",
    "UDPStreamIP", "UDPStreamPort", "UDPMsgIP", "UDPMsgPort", "UDPTimeouts", "OpenTCPStream",
    "CloseTCPStream", "CreateTCPServer", "CloseTCPServer", "AcceptTCPStream", "TCPStreamIP",
    "TCPStreamPort", "TCPTimeouts", "StartNetGame", "HostNetGame", "JoinNetGame", "StopNetGame",
    "CreateNetPlayer", "DeleteNetPlayer", "NetPlayerName", "NetPlayerLocal", "SendNetMsg",
    "RecvNetMsg", "NetMsgType", "NetMsgFrom", "NetMsgTo", "NetMsgData", "DottedIP"};

// The kind of handle a command's result is.
const std::map<std::string, HandleKind> results = {
    {"CreatePivot", HandleKind::Entity},       {"CopyEntity", HandleKind::Entity},
    {"GetChild", HandleKind::Entity},          {"FindChild", HandleKind::Entity},
    {"GetParent", HandleKind::Entity},         {"EntityCollided", HandleKind::Entity},
    {"CollisionEntity", HandleKind::Entity},   {"LinePick", HandleKind::Entity},
    {"EntityPick", HandleKind::Entity},        {"CameraPick", HandleKind::Entity},
    {"PickedEntity", HandleKind::Entity},      {"CreateCamera", HandleKind::Entity},
    {"CreateLight", HandleKind::Entity},       {"CreateMirror", HandleKind::Entity},
    {"CreateListener", HandleKind::Entity},    {"CreateSprite", HandleKind::Entity},
    {"LoadSprite", HandleKind::Entity},        {"CreatePlane", HandleKind::Entity},
    {"LoadMD2", HandleKind::Entity},           {"CreateMesh", HandleKind::Entity},
    {"CreateCube", HandleKind::Entity},        {"CreateSphere", HandleKind::Entity},
    {"CreateCylinder", HandleKind::Entity},    {"CreateCone", HandleKind::Entity},
    {"CopyMesh", HandleKind::Entity},          {"CreateTerrain", HandleKind::Entity},
    {"LoadTerrain", HandleKind::Entity},       {"LoadMesh", HandleKind::Entity},
    {"LoadAnimMesh", HandleKind::Entity},      {"LoadBSP", HandleKind::Entity},
    {"LoadTexture", HandleKind::Texture},      {"LoadAnimTexture", HandleKind::Texture},
    {"CreateTexture", HandleKind::Texture},    {"GetBrushTexture", HandleKind::Texture},
    {"CreateBrush", HandleKind::Brush},        {"LoadBrush", HandleKind::Brush},
    {"GetEntityBrush", HandleKind::Brush},     {"GetSurfaceBrush", HandleKind::Brush},
    {"LoadImage", HandleKind::Image},          {"CopyImage", HandleKind::Image},
    {"CreateImage", HandleKind::Image},        {"LoadAnimImage", HandleKind::Image},
    {"GraphicsBuffer", HandleKind::Buffer},    {"ImageBuffer", HandleKind::Buffer},
    {"FrontBuffer", HandleKind::Buffer},       {"BackBuffer", HandleKind::Buffer},
    {"TextureBuffer", HandleKind::Buffer},     {"LoadFont", HandleKind::Font},
    {"CreateBank", HandleKind::Bank},          {"OpenFile", HandleKind::Stream},
    {"ReadFile", HandleKind::Stream},          {"WriteFile", HandleKind::Stream},
    {"ReadDir", HandleKind::Directory},        {"LoadSound", HandleKind::Sound},
    {"Load3DSound", HandleKind::Sound},        {"PlaySound", HandleKind::Channel},
    {"PlayMusic", HandleKind::Channel},        {"EmitSound", HandleKind::Channel},
    {"OpenMovie", HandleKind::Movie},          {"GetSurface", HandleKind::Surface},
    {"FindSurface", HandleKind::Surface},      {"CreateSurface", HandleKind::Surface},
    {"CollisionSurface", HandleKind::Surface}, {"PickedSurface", HandleKind::Surface},
    {"CreateTimer", HandleKind::Timer}};

// Integer parameters that take a handle, by name.
const std::map<std::string, HandleKind> handleParameters = {
    {"entity", HandleKind::Entity},
    {"parent", HandleKind::Entity},
    {"src_entity", HandleKind::Entity},
    {"dest_entity", HandleKind::Entity},
    {"source_entity", HandleKind::Entity},
    {"destination_entity", HandleKind::Entity},
    {"target", HandleKind::Entity},
    {"camera", HandleKind::Entity},
    {"light", HandleKind::Entity},
    {"mesh", HandleKind::Entity},
    {"mesh_a", HandleKind::Entity},
    {"mesh_b", HandleKind::Entity},
    {"source_mesh", HandleKind::Entity},
    {"dest_mesh", HandleKind::Entity},
    {"terrain", HandleKind::Entity},
    {"sprite", HandleKind::Entity},
    {"md2", HandleKind::Entity},
    {"bsp", HandleKind::Entity},
    {"texture", HandleKind::Texture},
    {"brush", HandleKind::Brush},
    {"image", HandleKind::Image},
    {"image1", HandleKind::Image},
    {"image2", HandleKind::Image},
    {"buffer", HandleKind::Buffer},
    {"src_buffer", HandleKind::Buffer},
    {"dest_buffer", HandleKind::Buffer},
    {"font", HandleKind::Font},
    {"bank", HandleKind::Bank},
    {"src_bank", HandleKind::Bank},
    {"dest_bank", HandleKind::Bank},
    {"in_bank", HandleKind::Bank},
    {"out_bank", HandleKind::Bank},
    {"stream", HandleKind::Stream},
    {"file_stream", HandleKind::Stream},
    {"src_stream", HandleKind::Stream},
    {"dest_stream", HandleKind::Stream},
    {"file", HandleKind::Stream},
    {"dir", HandleKind::Directory},
    {"sound", HandleKind::Sound},
    {"channel", HandleKind::Channel},
    {"movie", HandleKind::Movie},
    {"surface", HandleKind::Surface},
    {"timer", HandleKind::Timer}};

// EmitSound is heard only once a listener exists.
const std::map<std::string, EntityClass> commandClasses = {
    {"EmitSound entity", EntityClass::Listener}};

// The entity class a handle parameter should get, by parameter name alone. planOf applies these
// first and then lets commandClasses' "Command parameter" entries replace them, so "EmitSound
// entity" wants a Listener while "camera" wants a Camera in every command.
const std::map<std::string, EntityClass> preferredClasses = {
    {"camera", EntityClass::Camera},  {"light", EntityClass::Light},
    {"mesh", EntityClass::Mesh},      {"mesh_a", EntityClass::Mesh},
    {"mesh_b", EntityClass::Mesh},    {"source_mesh", EntityClass::Mesh},
    {"dest_mesh", EntityClass::Mesh}, {"terrain", EntityClass::Terrain},
    {"sprite", EntityClass::Sprite},  {"md2", EntityClass::MD2},
    {"bsp", EntityClass::BSP}};

// What the commands do with handles that are not live, where it is not the debugger's
// check: channels, movies and surfaces are used unchecked (a channel of 0 is none); the
// fast pixel commands, DeltaYaw, DeltaPitch and AlignToVector use theirs unchecked too,
// and EmitSound its sound. Folders, timers, banks, images and movies that are freed are
// looked up in the engine's sets and ignored; so are sounds, fonts, textures and brushes
// when no debugger is attached.
const std::map<HandleKind, HandleChecks> kindChecks = {
    {HandleKind::Channel, HandleChecks::ZeroOnly},
    {HandleKind::Movie, HandleChecks::Never},
    {HandleKind::Surface, HandleChecks::Never}};
// Checks for one parameter of one command. planOf applies these after kindChecks, so they replace
// the kind's default: "CloseMovie movie" is Always even though every other movie parameter is
// Never, and "EmitSound sound" is ZeroOnly although sounds have no entry in kindChecks.
const std::map<std::string, HandleChecks> parameterChecks = {
    {"ReadPixelFast buffer", HandleChecks::Never},
    {"WritePixelFast buffer", HandleChecks::Never},
    {"CopyPixel src_buffer", HandleChecks::Never},
    {"CopyPixel dest_buffer", HandleChecks::Never},
    {"CopyPixelFast src_buffer", HandleChecks::Never},
    {"CopyPixelFast dest_buffer", HandleChecks::Never},
    {"DeltaYaw src_entity", HandleChecks::Never},
    {"DeltaYaw dest_entity", HandleChecks::Never},
    {"DeltaPitch src_entity", HandleChecks::Never},
    {"DeltaPitch dest_entity", HandleChecks::Never},
    {"AlignToVector entity", HandleChecks::Never},
    {"EmitSound sound", HandleChecks::ZeroOnly},
    {"FreeBank bank", HandleChecks::Always},
    {"CloseDir dir", HandleChecks::Always},
    {"FreeTimer timer", HandleChecks::Always},
    {"FreeImage image", HandleChecks::Always},
    {"CloseMovie movie", HandleChecks::Always},
    {"FreeSound sound", HandleChecks::IgnoredWithoutDebugger},
    {"FreeFont font", HandleChecks::IgnoredWithoutDebugger},
    {"FreeTexture texture", HandleChecks::IgnoredWithoutDebugger},
    {"FreeBrush brush", HandleChecks::IgnoredWithoutDebugger}};

// What the handle of a parameter must have for its command to get anywhere.
const std::map<std::string, HandleNeed> parameterNeeds = {
    {"CountCollisions entity", HandleNeed::Collisions},
    {"EntityCollided entity", HandleNeed::Collisions},
    {"CollisionX entity", HandleNeed::Collisions},
    {"CollisionY entity", HandleNeed::Collisions},
    {"CollisionZ entity", HandleNeed::Collisions},
    {"CollisionNX entity", HandleNeed::Collisions},
    {"CollisionNY entity", HandleNeed::Collisions},
    {"CollisionNZ entity", HandleNeed::Collisions},
    {"CollisionTime entity", HandleNeed::Collisions},
    {"CollisionEntity entity", HandleNeed::Collisions},
    {"CollisionSurface entity", HandleNeed::Collisions},
    {"CollisionTriangle entity", HandleNeed::Collisions},
    {"CountChildren entity", HandleNeed::Children},
    {"GetChild entity", HandleNeed::Children},
    {"FindChild entity", HandleNeed::Children},
    {"CountSurfaces mesh", HandleNeed::Surfaces},
    {"GetSurface mesh", HandleNeed::Surfaces},
    {"FindSurface mesh", HandleNeed::Surfaces},
    {"VertexCoords surface", HandleNeed::Vertices},
    {"VertexNormal surface", HandleNeed::Vertices},
    {"VertexColor surface", HandleNeed::Vertices},
    {"VertexTexCoords surface", HandleNeed::Vertices},
    {"VertexX surface", HandleNeed::Vertices},
    {"VertexY surface", HandleNeed::Vertices},
    {"VertexZ surface", HandleNeed::Vertices},
    {"VertexNX surface", HandleNeed::Vertices},
    {"VertexNY surface", HandleNeed::Vertices},
    {"VertexNZ surface", HandleNeed::Vertices},
    {"VertexRed surface", HandleNeed::Vertices},
    {"VertexGreen surface", HandleNeed::Vertices},
    {"VertexBlue surface", HandleNeed::Vertices},
    {"VertexAlpha surface", HandleNeed::Vertices},
    {"VertexU surface", HandleNeed::Vertices},
    {"VertexV surface", HandleNeed::Vertices},
    {"VertexW surface", HandleNeed::Vertices},
    {"AddTriangle surface", HandleNeed::Vertices},
    {"TriangleVertex surface", HandleNeed::Triangles},
    {"Animate entity", HandleNeed::Animation},
    {"SetAnimTime entity", HandleNeed::Animation},
    {"ExtractAnimSeq entity", HandleNeed::Animation},
    {"LoadAnimSeq entity", HandleNeed::Animation},
    {"AnimSeq entity", HandleNeed::Animation},
    {"AnimTime entity", HandleNeed::Animation},
    {"AnimLength entity", HandleNeed::Animation},
    {"Animating entity", HandleNeed::Animation},
    // A length of millions read from any file's bytes fills a string that long, a second or
    // more under emulation.
    {"ReadString stream", HandleNeed::ShortString}};

// Integers bounded by a handle of the same step: the bound, the handle parameter's name
// and, for banks, the bytes at the offset.
struct BoundPlan {
    // The kind of limit the parameter's value is kept within.
    Bound bound;
    // The name of the handle parameter in the same command that supplies the limit. collect turns
    // it into that parameter's index; a name that no parameter has (the empty name of the pixel
    // places) leaves boundBy as ParameterPlan sets it.
    const char* by;
    // The bytes one access covers at a bank offset: 1, 2 or 4 for the Peek and Poke commands, and
    // 0 for every other bound.
    int width;
};
// Built once, by a lambda run at static initialisation, under the same "Command parameter" keys
// that collect looks up.
const std::map<std::string, BoundPlan> parameterBounds = [] {
    std::map<std::string, BoundPlan> bounds;
    // Each collision reader's collision_index is limited by the collisions of that command's
    // entity parameter.
    for (const char* command :
         {"CollisionX", "CollisionY", "CollisionZ", "CollisionNX", "CollisionNY", "CollisionNZ",
          "CollisionTime", "CollisionEntity", "CollisionSurface", "CollisionTriangle"})
        bounds[std::string(command) + " collision_index"] = {Bound::Collision, "entity", 0};
    // A child index is limited by the children of its entity.
    bounds["GetChild index"] = {Bound::Child, "entity", 0};
    // A surface index is limited by the surfaces of its mesh.
    bounds["GetSurface surface_index"] = {Bound::Surface, "mesh", 0};
    // Each vertex reader's index is limited by the vertices of its surface.
    for (const char* command :
         {"VertexCoords", "VertexNormal", "VertexColor", "VertexTexCoords", "VertexX", "VertexY",
          "VertexZ", "VertexNX", "VertexNY", "VertexNZ", "VertexRed", "VertexGreen", "VertexBlue",
          "VertexAlpha", "VertexU", "VertexV", "VertexW"})
        bounds[std::string(command) + " index"] = {Bound::Vertex, "surface", 0};
    // Only the texture-coordinate readers also take a coordinate set, limited by their surface.
    for (const char* command : {"VertexTexCoords", "VertexU", "VertexV", "VertexW"})
        bounds[std::string(command) + " coord_set"] = {Bound::CoordSet, "surface", 0};
    // Each corner of a new triangle names a vertex of the same surface, so v0, v1 and v2 share one
    // bound.
    for (const char* corner : {"v0", "v1", "v2"})
        bounds[std::string("AddTriangle ") + corner] = {Bound::Vertex, "surface", 0};
    // TriangleVertex takes both a triangle of the surface and a corner of that triangle.
    bounds["TriangleVertex index"] = {Bound::Triangle, "surface", 0};
    bounds["TriangleVertex vertex"] = {Bound::Corner, "surface", 0};
    // Sequence numbers are limited by the sequences of the entity being animated.
    bounds["Animate sequence"] = {Bound::Sequence, "entity", 0};
    bounds["SetAnimTime anim_seq"] = {Bound::Sequence, "entity", 0};
    bounds["ExtractAnimSeq anim_seq"] = {Bound::Sequence, "entity", 0};
    // Both cell coordinates of TerrainHeight and ModifyTerrain are limited by the terrain
    // parameter.
    for (const char* command : {"TerrainHeight", "ModifyTerrain"})
        for (const char* cell : {"terrain_x", "terrain_z"})
            bounds[std::string(command) + " " + cell] = {Bound::TerrainCell, "terrain", 0};
    // Each Peek and Poke gets the byte count of its type: "PeekShort offset" becomes BankOffset by
    // "bank" with width 2, and "PokeFloat offset" gets width 4.
    for (const auto& [type, width] :
         {std::pair<const char*, int>{"Byte", 1}, {"Short", 2}, {"Int", 4}, {"Float", 4}}) {
        // Peek reads and Poke writes the same number of bytes for a type, so both get the same
        // width.
        bounds[std::string("Peek") + type + " offset"] = {Bound::BankOffset, "bank", width};
        bounds[std::string("Poke") + type + " offset"] = {Bound::BankOffset, "bank", width};
    }
    // Block transfers take a width of 0, because the count parameter decides their length.
    for (const char* command : {"ReadBytes", "WriteBytes"}) {
        // The offset of a block transfer is limited by its bank.
        bounds[std::string(command) + " offset"] = {Bound::BankOffset, "bank", 0};
        // The count of a block transfer is limited by the same bank as its offset.
        bounds[std::string(command) + " count"] = {Bound::BankCount, "bank", 0};
    }
    // CopyBank's two offsets are each limited by their own bank.
    bounds["CopyBank src_offset"] = {Bound::BankOffset, "src_bank", 0};
    bounds["CopyBank dest_offset"] = {Bound::BankOffset, "dest_bank", 0};
    // The count is limited by the source bank, the one being read.
    bounds["CopyBank count"] = {Bound::BankCount, "src_bank", 0};
    // Drawing and grabbing at x and y are limited by the image parameter's width and height.
    for (const char* command :
         {"DrawImage", "DrawBlock", "DrawImageRect", "DrawBlockRect", "GrabImage"}) {
        // x is limited by the image's right edge.
        bounds[std::string(command) + " x"] = {Bound::RightEdge, "image", 0};
        // y is limited by the image's bottom edge.
        bounds[std::string(command) + " y"] = {Bound::BottomEdge, "image", 0};
    }
    // DrawMovie places by its movie the same way as the image commands place by their image.
    bounds["DrawMovie x"] = {Bound::RightEdge, "movie", 0};
    bounds["DrawMovie y"] = {Bound::BottomEdge, "movie", 0};
    // Pixels and lines: a clip that is one off reads or writes a row or a column outside
    // the buffer. A place is bounded by the buffer parameter named with it; the commands
    // without one (Plot, Line, GetColor) draw on the current buffer.
    struct PixelPlace {
        // The coordinate parameter's name.
        const char* name;
        // True for a y coordinate, limited by rows; false for an x, limited by columns.
        bool row;
        // The buffer parameter that bounds the place; empty for commands that draw on the current
        // buffer.
        const char* buffer;
    };
    // Every command below gets an entry for every place, including places it lacks. collect only
    // looks up its own parameters' keys, so the extra entries go unused. For Plot, "Plot x" is
    // bounded by "buffer", which Plot does not have, so no index is set.
    const PixelPlace places[] = {{"x", false, "buffer"},
                                 {"y", true, "buffer"},
                                 {"src_x", false, "src_buffer"},
                                 {"src_y", true, "src_buffer"},
                                 {"dest_x", false, "dest_buffer"},
                                 {"dest_y", true, "dest_buffer"},
                                 {"x1", false, ""},
                                 {"y1", true, ""},
                                 {"x2", false, ""},
                                 {"y2", true, ""}};
    // For example, "CopyPixelFast src_y" becomes FastRow by "src_buffer", and "Line x2" becomes
    // Column by "".
    for (const char* command : {"WritePixel", "ReadPixel", "CopyPixel", "Plot", "Line", "GetColor",
                                "WritePixelFast", "ReadPixelFast", "CopyPixelFast"}) {
        // Only the three Fast commands contain "Fast", so they alone get the Fast bounds.
        const bool fast = std::strstr(command, "Fast") != nullptr;
        // Each place is turned into a Row, Column, FastRow or FastColumn bound.
        for (const PixelPlace& place : places)
            bounds[std::string(command) + " " + place.name] = {
                place.row ? (fast ? Bound::FastRow : Bound::Row)
                          : (fast ? Bound::FastColumn : Bound::Column),
                place.buffer, 0};
    }
    // Returns the finished table; no key is written twice.
    return bounds;
}();

// The kind of file that a command loads. LoadAnimImage is not among them: a good picture
// with fewer frames than asked for ends the program.
const std::map<std::string, FileKind> parameterFiles = {
    {"LoadImage bmpfile", FileKind::Image},
    {"LoadTexture file", FileKind::Image},
    {"LoadAnimTexture file", FileKind::Image},
    {"LoadBrush file", FileKind::Image},
    {"LoadSprite file", FileKind::Image},
    {"LoadSound filename", FileKind::Sound},
    {"Load3DSound filename", FileKind::Sound},
    {"PlayMusic midifile", FileKind::Music},
    {"OpenMovie file", FileKind::Movie},
    {"LoadMesh file", FileKind::Model},
    {"LoadAnimMesh file", FileKind::Model},
    {"LoadAnimSeq file", FileKind::Model},
    {"LoadMD2 file", FileKind::MD2},
    {"LoadBSP file", FileKind::BSP},
    {"LoadTerrain heightmap_file", FileKind::HeightMap},
    {"ReadDir dirname", FileKind::Folder}};

// Domains of integer parameters that are not handles, by name alone. planOf falls back to Small
// for names not listed here, and commandParameters can still replace an entry.
const std::map<std::string, ValueDomain> valueParameters = {
    {"x", ValueDomain::Coordinate},
    {"y", ValueDomain::Coordinate},
    {"x1", ValueDomain::Coordinate},
    {"y1", ValueDomain::Coordinate},
    {"x2", ValueDomain::Coordinate},
    {"y2", ValueDomain::Coordinate},
    {"src_x", ValueDomain::Coordinate},
    {"src_y", ValueDomain::Coordinate},
    {"dest_x", ValueDomain::Coordinate},
    {"dest_y", ValueDomain::Coordinate},
    {"source_x", ValueDomain::Coordinate},
    {"source_y", ValueDomain::Coordinate},
    {"rect_x", ValueDomain::Coordinate},
    {"rect_y", ValueDomain::Coordinate},
    {"terrain_x", ValueDomain::Coordinate},
    {"terrain_z", ValueDomain::Coordinate},
    {"width", ValueDomain::Size},
    {"height", ValueDomain::Size},
    {"w", ValueDomain::Size},
    {"h", ValueDomain::Size},
    {"width1", ValueDomain::Size},
    {"height1", ValueDomain::Size},
    {"width2", ValueDomain::Size},
    {"height2", ValueDomain::Size},
    {"rect_width", ValueDomain::Size},
    {"rect_height", ValueDomain::Size},
    {"size", ValueDomain::Size},
    {"grid_size", ValueDomain::Size},
    {"cellwidth", ValueDomain::Size},
    {"cellheight", ValueDomain::Size},
    {"buffer_size", ValueDomain::Size},
    {"count", ValueDomain::Size},
    {"length", ValueDomain::Size},
    {"offset", ValueDomain::Size},
    {"red", ValueDomain::Colour},
    {"green", ValueDomain::Colour},
    {"blue", ValueDomain::Colour},
    {"argb", ValueDomain::Integer},
    {"millisecs", ValueDomain::Milliseconds},
    {"frames", ValueDomain::Count},
    {"repeat", ValueDomain::Count},
    {"frame", ValueDomain::Frame},
    {"frame1", ValueDomain::Frame},
    {"frame2", ValueDomain::Frame}};

// Domains of string parameters by name. Strings not listed here are plain Text.
const std::map<std::string, ValueDomain> textParameters = {
    {"file", ValueDomain::FileName},        {"filename", ValueDomain::FileName},
    {"bmpfile", ValueDomain::FileName},     {"heightmap_file", ValueDomain::FileName},
    {"midifile", ValueDomain::FileName},    {"dir", ValueDomain::FileName},
    {"dirname", ValueDomain::FileName},     {"fontname", ValueDomain::FontName},
    {"name", ValueDomain::EntityName},      {"property", ValueDomain::PropertyName},
    {"env_var", ValueDomain::VariableName}, {"file_ext", ValueDomain::Extension}};

// Parameters whose meaning depends on the command.
const std::map<std::string, ValueDomain> commandParameters = {
    {"CopyFile to", ValueDomain::FileName},
    {"CreateImage width", ValueDomain::PictureSize},
    {"CreateImage height", ValueDomain::PictureSize},
    {"CreateTexture width", ValueDomain::PictureSize},
    {"CreateTexture height", ValueDomain::PictureSize},
    {"CreateBank size", ValueDomain::ByteCount},
    {"ResizeBank size", ValueDomain::ByteCount},
    {"CopyStream buffer_size", ValueDomain::ByteCount},
    {"Graphics width", ValueDomain::ModeSize},
    {"Graphics height", ValueDomain::ModeSize},
    {"Graphics3D width", ValueDomain::ModeSize},
    {"Graphics3D height", ValueDomain::ModeSize},
    {"Graphics depth", ValueDomain::ModeDepth},
    {"Graphics3D depth", ValueDomain::ModeDepth},
    {"VWait frames", ValueDomain::Milliseconds},
    {"Flip vwait", ValueDomain::Milliseconds},
    {"CreateTimer hertz", ValueDomain::Small},
    {"SetAnimKey frame", ValueDomain::Small}, // a frame of an animation, not a picture
    // A collision needs a rule whose types are those of two entities, and a move of one
    // that passes the other since the last update.
    {"Collisions source_type", ValueDomain::Matching},
    {"Collisions destination_type", ValueDomain::Matching},
    {"Collisions method", ValueDomain::Matching},
    {"Collisions response", ValueDomain::Matching},
    {"EntityType collision_type", ValueDomain::Matching},
    {"EntityCollided type", ValueDomain::Matching},
    {"PositionEntity x", ValueDomain::FloatPlace},
    {"PositionEntity y", ValueDomain::FloatPlace},
    {"PositionEntity z", ValueDomain::FloatPlace},
    {"TranslateEntity x", ValueDomain::FloatPlace},
    {"TranslateEntity y", ValueDomain::FloatPlace},
    {"TranslateEntity z", ValueDomain::FloatPlace},
    {"MoveEntity x", ValueDomain::FloatPlace},
    {"MoveEntity y", ValueDomain::FloatPlace},
    {"MoveEntity z", ValueDomain::FloatPlace},
    // Pictures are transformed pixel by pixel: factors stay small enough to end soon.
    {"ScaleImage xscale", ValueDomain::FloatScale},
    {"ScaleImage yscale", ValueDomain::FloatScale},
    {"TFormImage a", ValueDomain::FloatScale},
    {"TFormImage b", ValueDomain::FloatScale},
    {"TFormImage c", ValueDomain::FloatScale},
    {"TFormImage d", ValueDomain::FloatScale},
    {"ResizeImage width", ValueDomain::FloatSize},
    {"ResizeImage height", ValueDomain::FloatSize},
    // A movie drawn at its own size goes straight into the buffer, another way than a
    // stretched one.
    {"DrawMovie w", ValueDomain::OwnOrSize},
    {"DrawMovie h", ValueDomain::OwnOrSize}};

// How often a command is drawn, relative to 1: makers come often so that there is
// something to work on, and mode switches seldom so that a sequence gets somewhere. None
// comes less than half as often as most, so that each is called at least once in 2,000
// calls: LoadTerrain of a file that is not a square picture ends the program. Seldom
// ones that no setup and no opening step calls as well come at 0.8, or a short run would
// now and then call them fewer times than that.
const std::map<std::string, double> weights = {
    {"Graphics", 0.5},    {"Graphics3D", 0.5},    {"EndGraphics", 0.8}, {"SetGfxDriver", 0.8},
    {"ClearWorld", 0.8},  {"FreeEntity", 3},      {"CreateCube", 3},    {"CreateSphere", 2},
    {"CreateMesh", 2},    {"CreateSurface", 3},   {"AddVertex", 4},     {"AddTriangle", 4},
    {"CreatePivot", 2},   {"CreateCamera", 2},    {"CreateSprite", 2},  {"LoadAnimMesh", 1},
    {"LoadMesh", 1},      {"LoadMD2", 1},         {"LoadBSP", 0.75},    {"CreateTerrain", 1},
    {"CreateTexture", 2}, {"CreateBrush", 2},     {"CreateImage", 2},   {"LoadImage", 2},
    {"LoadAnimImage", 2}, {"UpdateWorld", 3},     {"RenderWorld", 2},   {"EntityType", 3},
    {"Collisions", 3},    {"EntityRadius", 2},    {"CreateBank", 2},    {"Delay", 0.8},
    {"VWait", 0.8},       {"Flip", 0.8},          {"LoadTerrain", 0.5}, {"PositionEntity", 2},
    {"MoveEntity", 2},    {"TranslateEntity", 2}, {"DrawMovie", 3}};

// Frees of the handles whose kinds the engine keeps no record of.
const std::map<std::string, int> closers = {
    {"FreeBank", 0}, {"CloseMovie", 0}, {"CloseDir", 0}, {"FreeTimer", 0}};

// collect marks these plans as switching the graphics mode.
const std::set<std::string> modeSwitches = {"Graphics", "Graphics3D", "EndGraphics",
                                            "SetGfxDriver"};

// The parameter's type picks the branch: '$' for text, '#' for floats, and any other type is an
// integer. An integer is a handle when its name is in handleParameters and a value otherwise.
// Worked example: "CreateImage width" is an integer and not a handle, so valueParameters gives
// Size, and then commandParameters replaces that with PictureSize.
ParameterPlan planOf(const std::string& command, const SignatureParameter& parameter) {
    ParameterPlan plan;
    plan.type = parameter.type;
    plan.name = parameter.name;
    // The key that every per-command table uses, with one space between the command and the
    // parameter.
    const std::string key = command + " " + parameter.name;
    // Looked up now but applied at the end, after every branch.
    const auto special = commandParameters.find(key);
    // Text parameters, where only text can name a file.
    if (parameter.type == '$') {
        plan.domain = ValueDomain::Text;
        // Names not listed in textParameters keep the Text domain.
        const auto text = textParameters.find(parameter.name);
        if (text != textParameters.end()) plan.domain = text->second;
        // The kind of file a loader reads is looked up for text parameters only.
        if (const auto files = parameterFiles.find(key); files != parameterFiles.end())
            plan.files = files->second;
    } else if (parameter.type == '#') {
        // Floats have no table by name; only commandParameters refines them, as with "MoveEntity
        // z", which becomes FloatPlace.
        plan.domain = ValueDomain::Float;
    } else if (const auto handle = handleParameters.find(parameter.name);
               handle != handleParameters.end()) {
        // The handle's kind comes from the parameter's name, whatever the command.
        plan.domain = ValueDomain::Handle;
        plan.kind = handle->second;
        // The class by parameter name is set first; the command's own entry below replaces it.
        const auto prefers = preferredClasses.find(parameter.name);
        if (prefers != preferredClasses.end()) plan.prefers = prefers->second;
        // The command's own class for this parameter takes precedence.
        if (const auto prefers = commandClasses.find(key); prefers != commandClasses.end())
            plan.prefers = prefers->second;
        // The kind's default checks come first; the per-parameter entry below replaces them.
        if (const auto checks = kindChecks.find(plan.kind); checks != kindChecks.end())
            plan.checks = checks->second;
        // The per-parameter checks take precedence, for example Always for "FreeImage image".
        if (const auto checks = parameterChecks.find(key); checks != parameterChecks.end())
            plan.checks = checks->second;
        // What the handle must already have, such as collisions or vertices, for this command to
        // get anywhere.
        if (const auto needs = parameterNeeds.find(key); needs != parameterNeeds.end())
            plan.needs = needs->second;
    } else {
        // An integer not listed anywhere is Small.
        plan.domain = ValueDomain::Small;
        const auto value = valueParameters.find(parameter.name);
        if (value != valueParameters.end()) plan.domain = value->second;
    }
    // Applied last, so it overrides the domain chosen by any branch, such as Small for
    // "CreateTimer hertz".
    if (special != commandParameters.end()) plan.domain = special->second;
    return plan;
}

// Points at the vector under construction only while commandPlans runs registerAllCommands.
// collect dereferences it without a check, so collect must run only inside that call.
std::vector<CommandPlan>* building = nullptr;

// Called once for each registered command, with its signature text and address; appends a plan or
// drops the command.
void collect(const char* signature, const void* address) {
    // The symbol and its address are both tested before the signature is parsed.
    if (isInternalSymbol(signature) || !boundaryTypes(address)) return;
    CommandSignature parsed;
    // Signatures that fail to parse are dropped, and so are commands named in leftOut.
    if (!parseCommandSignature(signature, parsed) || leftOut.count(parsed.name)) return;
    // Commands with more parameters than maxRoutineArguments are dropped.
    if (parsed.parameters.size() > maxRoutineArguments) return;
    CommandPlan plan;
    plan.name = parsed.name;
    plan.address = address;
    plan.result = parsed.result;
    // Every parameter gets its plan before any bound is resolved.
    for (const SignatureParameter& parameter : parsed.parameters)
        plan.parameters.push_back(planOf(parsed.name, parameter));
    // A second pass, because a bound names another parameter that may come after it in the list.
    for (ParameterPlan& parameter : plan.parameters) {
        // The bound's key uses the command and parameter names that planOf also used.
        const auto bound = parameterBounds.find(parsed.name + " " + parameter.name);
        // Parameters without a bound are skipped.
        if (bound == parameterBounds.end()) continue;
        // The bound and its width are copied from the table.
        parameter.bound = bound->second.bound;
        parameter.width = bound->second.width;
        // Scans every parameter and keeps the last one whose name matches. With no match, boundBy
        // stays as it was. For "CopyBank count", the index set is that of src_bank.
        for (size_t k = 0; k < plan.parameters.size(); ++k)
            if (plan.parameters[k].name == bound->second.by)
                parameter.boundBy = static_cast<int>(k);
    }
    // Only commands listed in results produce a handle kind.
    const auto produces = results.find(parsed.name);
    if (produces != results.end()) plan.produces = produces->second;
    // Commands not listed in weights keep ParameterPlan's default weight.
    const auto weight = weights.find(parsed.name);
    if (weight != weights.end()) plan.weight = weight->second;
    // Marks the commands in modeSwitches as switching the graphics mode.
    plan.switchesMode = modeSwitches.count(parsed.name) != 0;
    // Every listed closer frees its first parameter, at index 0.
    const auto closes = closers.find(parsed.name);
    if (closes != closers.end()) plan.closesParameter = closes->second;
    // Adds a copy of the finished plan to the vector that building points at.
    building->push_back(plan);
}

} // namespace

// The table is indexed by HandleKind's integer value, so its order must follow the enum's, with
// "none" at 0, and a kind must be one of the 15 it covers.
const char* handleKindName(HandleKind kind) {
    static const char* const names[] = {"none",   "entity",  "texture", "brush",   "image",
                                        "buffer", "font",    "bank",    "stream",  "folder",
                                        "sound",  "channel", "movie",   "surface", "timer"};
    return names[static_cast<size_t>(kind)];
}

// Built once, on the first call; later calls return the same vector.
const std::vector<CommandPlan>& commandPlans() {
    // A function-local static, so C++ initialises it once even if two threads call at the same
    // time.
    static const std::vector<CommandPlan> plans = [] {
        std::vector<CommandPlan> all;
        // Set only for the duration of registration.
        building = &all;
        // Calls collect once for each registered command.
        registerAllCommands(collect);
        // Cleared again so that no later call of collect can reach the local vector.
        building = nullptr;
        // Statement plans are added after the command plans, so they come after every command in
        // the list.
        appendStatementPlans(all);
        return all;
    }();
    // A reference to the static list, valid for the rest of the process.
    return plans;
}

// Setups, orders and the warm-up name every step they add: a search of the plans by name
// took a few per cent of a campaign's time.
int planIndex(const std::string& name) {
    // Built once, on the first call, from the finished list.
    static const std::map<std::string, int> indices = [] {
        std::map<std::string, int> byName;
        const auto& plans = commandPlans();
        // emplace keeps the first index when two plans share a name.
        for (size_t i = 0; i < plans.size(); ++i)
            byName.emplace(plans[i].name, static_cast<int>(i));
        return byName;
    }();
    // Each lookup takes time proportional to the log of the number of plans, rather than a scan of
    // every plan.
    const auto found = indices.find(name);
    // -1 means no plan has this name; callers must check for it before using the result as an
    // index.
    return found == indices.end() ? -1 : found->second;
}
