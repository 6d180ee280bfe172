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

const std::map<std::string, EntityClass> preferredClasses = {
    {"camera", EntityClass::Camera},  {"light", EntityClass::Light},
    {"mesh", EntityClass::Mesh},      {"mesh_a", EntityClass::Mesh},
    {"mesh_b", EntityClass::Mesh},    {"source_mesh", EntityClass::Mesh},
    {"dest_mesh", EntityClass::Mesh}, {"terrain", EntityClass::Terrain},
    {"sprite", EntityClass::Sprite},  {"md2", EntityClass::MD2},
    {"bsp", EntityClass::BSP}};

// Kinds whose handles the engine trusts with or without a debugger.
bool trustedKind(HandleKind kind) {
    return kind == HandleKind::Channel || kind == HandleKind::Movie ||
           kind == HandleKind::Surface || kind == HandleKind::Directory ||
           kind == HandleKind::Timer;
}

// Parameters that their commands use unchecked even with a debugger attached: the buffers
// of the fast pixel commands, the entities of DeltaYaw, DeltaPitch and AlignToVector, the
// bank of FreeBank and the sound of EmitSound.
const std::set<std::string> trustedParameters = {
    "ReadPixelFast buffer",   "WritePixelFast buffer",    "CopyPixel src_buffer",
    "CopyPixel dest_buffer",  "CopyPixelFast src_buffer", "CopyPixelFast dest_buffer",
    "DeltaYaw src_entity",    "DeltaYaw dest_entity",     "DeltaPitch src_entity",
    "DeltaPitch dest_entity", "AlignToVector entity",     "FreeBank bank",
    "EmitSound sound"};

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
    {"ResizeImage height", ValueDomain::FloatSize}};

// How often a command is drawn, relative to 1: makers come often so that there is
// something to work on, and mode switches seldom so that a sequence gets somewhere.
// ReadString of a file's bytes mostly reads a length of millions and fills a string that
// long, a second or more under emulation; LoadTerrain of most files ends the program.
const std::map<std::string, double> weights = {
    {"Graphics", 0.05},    {"Graphics3D", 0.1},  {"EndGraphics", 0.03}, {"SetGfxDriver", 0.1},
    {"ClearWorld", 0.2},   {"FreeEntity", 3},    {"CreateCube", 3},     {"CreateSphere", 2},
    {"CreateMesh", 2},     {"CreateSurface", 3}, {"AddVertex", 4},      {"AddTriangle", 4},
    {"CreatePivot", 2},    {"CreateCamera", 2},  {"CreateSprite", 2},   {"LoadAnimMesh", 1},
    {"LoadMesh", 1},       {"LoadMD2", 2},       {"LoadBSP", 1.5},      {"CreateTerrain", 1.5},
    {"CreateTexture", 2},  {"CreateBrush", 2},   {"CreateImage", 2},    {"LoadImage", 2},
    {"LoadAnimImage", 2},  {"UpdateWorld", 3},   {"RenderWorld", 2},    {"EntityType", 3},
    {"Collisions", 3},     {"EntityRadius", 2},  {"CreateBank", 2},     {"Delay", 0.2},
    {"VWait", 0.2},        {"Flip", 0.5},        {"ReadString", 0.05},  {"LoadTerrain", 0.25},
    {"PositionEntity", 2}, {"MoveEntity", 2},    {"TranslateEntity", 2}};

// Frees of the handles whose kinds the engine keeps no record of.
const std::map<std::string, int> closers = {
    {"FreeBank", 0}, {"CloseMovie", 0}, {"CloseDir", 0}, {"FreeTimer", 0}};

const std::set<std::string> modeSwitches = {"Graphics", "Graphics3D", "EndGraphics",
                                            "SetGfxDriver"};

ParameterPlan planOf(const std::string& command, const SignatureParameter& parameter) {
    ParameterPlan plan;
    plan.type = parameter.type;
    plan.name = parameter.name;
    const auto special = commandParameters.find(command + " " + parameter.name);
    if (parameter.type == '$') {
        plan.domain = ValueDomain::Text;
        const auto text = textParameters.find(parameter.name);
        if (text != textParameters.end()) plan.domain = text->second;
    } else if (parameter.type == '#') {
        plan.domain = ValueDomain::Float;
    } else if (const auto handle = handleParameters.find(parameter.name);
               handle != handleParameters.end()) {
        plan.domain = ValueDomain::Handle;
        plan.kind = handle->second;
        const auto prefers = preferredClasses.find(parameter.name);
        if (prefers != preferredClasses.end()) plan.prefers = prefers->second;
        plan.trusted =
            trustedKind(plan.kind) || trustedParameters.count(command + " " + parameter.name) != 0;
    } else {
        plan.domain = ValueDomain::Small;
        const auto value = valueParameters.find(parameter.name);
        if (value != valueParameters.end()) plan.domain = value->second;
    }
    if (special != commandParameters.end()) plan.domain = special->second;
    return plan;
}

std::vector<CommandPlan>* building = nullptr;

void collect(const char* signature, const void* address) {
    if (isInternalSymbol(signature) || !boundaryTypes(address)) return;
    CommandSignature parsed;
    if (!parseCommandSignature(signature, parsed) || leftOut.count(parsed.name)) return;
    if (parsed.parameters.size() > maxRoutineArguments) return;
    CommandPlan plan;
    plan.name = parsed.name;
    plan.address = address;
    plan.result = parsed.result;
    for (const SignatureParameter& parameter : parsed.parameters)
        plan.parameters.push_back(planOf(parsed.name, parameter));
    const auto produces = results.find(parsed.name);
    if (produces != results.end()) plan.produces = produces->second;
    const auto weight = weights.find(parsed.name);
    if (weight != weights.end()) plan.weight = weight->second;
    plan.switchesMode = modeSwitches.count(parsed.name) != 0;
    const auto closes = closers.find(parsed.name);
    if (closes != closers.end()) plan.closesParameter = closes->second;
    building->push_back(plan);
}

} // namespace

const char* handleKindName(HandleKind kind) {
    static const char* const names[] = {"none",   "entity",  "texture", "brush",   "image",
                                        "buffer", "font",    "bank",    "stream",  "folder",
                                        "sound",  "channel", "movie",   "surface", "timer"};
    return names[static_cast<size_t>(kind)];
}

const std::vector<CommandPlan>& commandPlans() {
    static const std::vector<CommandPlan> plans = [] {
        std::vector<CommandPlan> all;
        building = &all;
        registerAllCommands(collect);
        building = nullptr;
        appendStatementPlans(all);
        return all;
    }();
    return plans;
}

int planIndex(const std::string& name) {
    const auto& plans = commandPlans();
    for (size_t i = 0; i < plans.size(); ++i)
        if (plans[i].name == name) return static_cast<int>(i);
    return -1;
}
