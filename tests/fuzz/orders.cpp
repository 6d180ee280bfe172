#include "orders.h"

#include "command_plans.h"
#include "setups.h"
#include "step_list.h"

#include <set>

using namespace written;

namespace {

struct OrderDraft {
    explicit OrderDraft(std::mt19937& random) : steps(random) {}

    StepList steps;
    std::vector<const char*> followers;
    int subject = -1;
};

// Commands that draw on the current buffer or ask it.
const std::vector<const char*> drawing = {
    "Plot",      "Line",       "Rect",       "Oval",         "Text",      "Cls",       "CopyRect",
    "ReadPixel", "WritePixel", "Viewport",   "Origin",       "GrabImage", "DrawImage", "DrawBlock",
    "TileImage", "DrawMovie",  "LockBuffer", "UnlockBuffer", "Print",     "Write"};
const std::vector<const char*> lettering = {
    "Text", "Print", "Write", "StringWidth", "StringHeight", "FontWidth", "FontHeight", "Locate"};
const std::vector<const char*> world = {
    "UpdateWorld",  "RenderWorld", "CaptureWorld", "CountChildren", "GetChild",  "CopyEntity",
    "EntityParent", "GetParent",   "FreeEntity",   "EntityX",       "TurnEntity"};
const std::vector<const char*> collisions = {
    "CountCollisions",  "CollisionEntity",   "CollisionX",     "CollisionNX",
    "CollisionSurface", "CollisionTriangle", "EntityCollided", "UpdateWorld"};
const std::vector<const char*> picks = {"PickedEntity",   "PickedSurface", "PickedX",
                                        "PickedTriangle", "LinePick",      "RenderWorld"};
const std::vector<const char*> channels = {"ChannelPlaying", "ChannelVolume", "ChannelPan",
                                           "ChannelPitch",   "StopChannel",   "PauseChannel",
                                           "ResumeChannel",  "UpdateWorld"};
const std::vector<const char*> wearing = {"RenderWorld", "GetEntityBrush", "CopyEntity",
                                          "CopyMesh",    "UpdateWorld",    "EntityTexture",
                                          "PaintEntity", "FreeEntity"};
const std::vector<const char*> banks = {"PeekByte", "PeekShort", "PeekInt", "PeekFloat",
                                        "PokeByte", "PokeShort", "PokeInt", "PokeFloat",
                                        "CopyBank", "ResizeBank"};
const std::vector<const char*> names = {"EntityName", "FindChild", "NameEntity", "CopyEntity"};
const std::vector<const char*> listing = {"NextFile", "CloseDir"};

const char* const fontNames[] = {"DejaVu Sans", "Liberation Sans", "courier", "Blitz"};

std::string longerText(StepList& s) { return std::string(s.between(2, 300), 'x'); }

// ---- Pictures, fonts, sounds and banks: any mode ----

// A picture made the current buffer (locked now and then), then freed or transformed.
void currentBuffer(OrderDraft& o) {
    StepList& s = o.steps;
    const int image = s.between(0, 1)
                          ? s.add("CreateImage", {integer(s.size()), integer(s.size()), integer(1)})
                          : s.add("LoadImage", {text(s.fileOf(FileKind::Image))});
    const int buffer = s.add("ImageBuffer", {result(image), integer(0)});
    s.add("SetBuffer", {result(buffer)});
    if (s.between(0, 2) == 0) s.add("LockBuffer", {integer(0)});
    switch (s.between(0, 5)) {
    case 0:
    case 1: s.add("FreeImage", {result(image)}); break;
    case 2: s.add("ScaleImage", {result(image), real(2), real(0.5f)}); break;
    case 3:
        s.add("ResizeImage", {result(image), real(static_cast<float>(s.odd())),
                              real(static_cast<float>(s.odd()))});
        break;
    case 4: s.add("RotateImage", {result(image), real(30)}); break;
    default: s.add("TFormImage", {result(image), real(1), real(0.5f), real(0), real(1)});
    }
    o.followers = drawing;
    o.subject = image;
}

// The font in use freed, or another set and the first one freed.
void fontInUse(OrderDraft& o) {
    StepList& s = o.steps;
    const auto load = [&] {
        return s.add("LoadFont",
                     {text(fontNames[s.between(0, 3)]), integer(s.odd()), integer(s.between(0, 1)),
                      integer(s.between(0, 1)), integer(s.between(0, 1))});
    };
    const int font = load();
    s.add("SetFont", {result(font)});
    s.add("Text", {integer(s.between(0, 100)), integer(s.between(0, 100)), text("Aa"), integer(0),
                   integer(0)});
    if (s.between(0, 1)) s.add("SetFont", {result(load())});
    s.add("FreeFont", {result(font)});
    o.followers = lettering;
}

// A sound freed while its channel plays.
void soundPlaying(OrderDraft& o) {
    StepList& s = o.steps;
    const int sound = s.add("LoadSound", {text(s.fileOf(FileKind::Sound))});
    const int channel = s.add("PlaySound", {result(sound)});
    s.add("FreeSound", {result(sound)});
    o.followers = channels;
    o.subject = channel;
}

// A bank of an odd size resized, to a larger size or a smaller one.
void bankResized(OrderDraft& o) {
    StepList& s = o.steps;
    const int bank = s.add("CreateBank", {integer(s.odd())});
    s.add("PokeByte", {result(bank), integer(0), integer(s.between(0, 255))});
    s.add("ResizeBank", {result(bank), integer(s.odd())});
    o.followers = banks;
    o.subject = bank;
}

// A string variable, an array element or a field given a short text, then a longer one
// in the same slot, then read; or C strings copied until their ring of buffers is used
// again with longer texts (a pass starts with the ring one copy short of its end).
void stringSlot(OrderDraft& o) {
    StepList& s = o.steps;
    const int slot = s.between(0, 3), other = s.between(0, 3);
    switch (s.between(0, 3)) {
    case 0: // (strings): variant, a, b, number, float, text
        s.add("(strings)",
              {integer(0), integer(slot), integer(other), integer(0), integer(0), text("a")});
        s.add("(strings)", {integer(2), integer(slot), integer(slot), integer(0), integer(0),
                            text(longerText(s))});
        s.add("(strings)", {integer(0), integer(slot), integer(other), integer(0), integer(0),
                            text(longerText(s))});
        s.add("(strings)",
              {integer(1), integer(other), integer(slot), integer(0), integer(0), text("")});
        s.add("(strings)",
              {integer(9), integer(other), integer(slot), integer(0), integer(0), text("")});
        return;
    case 1: { // (arrays): variant, i, j, variable, string variable, number, highest, text
        const int i = s.between(0, 2), j = s.between(0, 2);
        for (const std::string& t : {std::string("a"), longerText(s)})
            s.add("(arrays)", {integer(4), integer(i), integer(j), integer(0), integer(slot),
                               integer(0), integer(0), integer(0), text(t)});
        s.add("(arrays)", {integer(6), integer(i), integer(j), integer(0), integer(slot),
                           integer(0), integer(0), integer(0), text("")});
        return;
    }
    case 2: { // (objects): variant, k, j, string variable, field, index, number, handle,
              // loop body, text; field 1 of an Item is its name$
        const int k = s.between(0, 1);
        s.add("(objects)", {integer(0), integer(k), integer(k), integer(slot), integer(1),
                            integer(0), integer(0), integer(0), integer(0), text("")});
        for (const std::string& t : {std::string("a"), longerText(s)})
            s.add("(objects)", {integer(16), integer(k), integer(k), integer(slot), integer(1),
                                integer(0), integer(0), integer(0), integer(0), text(t)});
        s.add("(objects)", {integer(17), integer(k), integer(k), integer(slot), integer(1),
                            integer(0), integer(0), integer(0), integer(0), text("")});
        return;
    }
    default:
        s.add("(strings)",
              {integer(0), integer(slot), integer(other), integer(0), integer(0), text("a")});
        s.add("(strings)", {integer(10), integer(other), integer(slot), integer(s.between(2, 12)),
                            integer(0), text("")});
    }
}

// A folder's listing read to its end and past it: the scratch folder's sub, which holds
// ".", ".." and one file, or an empty folder of the order's own.
void listingRead(OrderDraft& o) {
    StepList& s = o.steps;
    const char* const subNames[] = {"sub", "sub/", "./sub"};
    const bool own = s.between(0, 3) == 0;
    if (own) s.add("CreateDir", {text("listed")});
    const int dir = s.add("ReadDir", {text(own ? "listed" : subNames[s.between(0, 2)])});
    const int names = own ? 2 : 3;
    for (int k = s.between(names + 1, names + 3); k > 0; --k) s.add("NextFile", {result(dir)});
    o.followers = listing;
    o.subject = dir;
}

// ---- Entities: a 3D world ----

// A parent freed (with its child), replaced before it is freed, or its child freed.
void parentGone(OrderDraft& o) {
    StepList& s = o.steps;
    const int parent = s.add(s.between(0, 1) ? "CreatePivot" : "CreateCube", {integer(0)});
    int child = 0;
    switch (s.between(0, 2)) {
    case 0: child = s.add("CreateCube", {result(parent)}); break;
    case 1: child = s.add("CreateSphere", {integer(8), result(parent)}); break;
    default: child = s.add("LoadMesh", {text(s.fileOf(FileKind::Model)), result(parent)});
    }
    switch (s.between(0, 3)) {
    case 0: s.add("FreeEntity", {result(parent)}); break;
    case 1: {
        const int other = s.add("CreatePivot", {integer(0)});
        s.add("EntityParent", {result(child), result(other), integer(s.between(0, 1))});
        s.add("FreeEntity", {result(parent)});
        o.subject = child;
        break;
    }
    case 2:
        s.add("EntityParent", {result(child), integer(0), integer(1)});
        s.add("FreeEntity", {result(parent)});
        o.subject = child;
        break;
    default: s.add("FreeEntity", {result(child)}); o.subject = parent;
    }
    o.followers = world;
}

// One of two entities that collided freed: the other's records of the meeting remain.
void collidedGone(OrderDraft& o) {
    const CollidingPair pair = addCollision(o.steps);
    const bool target = o.steps.between(0, 2) != 0;
    o.steps.add("FreeEntity", {result(target ? pair.target : pair.mover)});
    o.followers = collisions;
    o.subject = target ? pair.mover : pair.target;
}

// An entity freed after a pick found it.
void pickedGone(OrderDraft& o) {
    StepList& s = o.steps;
    const int entity = s.between(0, 1) ? s.add("CreateCube", {integer(0)})
                                       : s.add("CreateSphere", {integer(8), integer(0)});
    s.add("EntityPickMode", {result(entity), integer(s.between(1, 3)), integer(1)});
    s.add("LinePick", {real(0), real(0), real(-5), real(0), real(0), real(10), real(0)});
    s.add("FreeEntity", {result(entity)});
    o.followers = picks;
}

// The entity that emits a sound, the listener or the sound freed while the channel plays.
void emitterGone(OrderDraft& o) {
    StepList& s = o.steps;
    const int listener = s.add("CreateListener", {integer(0), real(1), real(1), real(1)});
    const int sound = s.add("Load3DSound", {text(s.fileOf(FileKind::Sound))});
    const int emitter = s.add("CreatePivot", {integer(0)});
    const int channel = s.add("EmitSound", {result(sound), result(emitter)});
    const int gone = s.between(0, 2);
    if (gone == 2)
        s.add("FreeSound", {result(sound)});
    else
        s.add("FreeEntity", {result(gone == 0 ? emitter : listener)});
    o.followers = channels;
    o.subject = channel;
}

// A texture or a brush freed while an entity or one of its surfaces wears it.
void wornGone(OrderDraft& o) {
    StepList& s = o.steps;
    const int texture =
        s.between(0, 1)
            ? s.add("CreateTexture", {integer(s.size()), integer(s.size()), integer(0), integer(1)})
            : s.add("LoadTexture", {text(s.fileOf(FileKind::Image)), integer(1)});
    const int entity = s.add("CreateCube", {integer(0)});
    switch (s.between(0, 2)) {
    case 0:
        s.add("EntityTexture", {result(entity), result(texture), integer(0), integer(0)});
        s.add("FreeTexture", {result(texture)});
        break;
    case 1: {
        const int brush = s.add("CreateBrush", {real(255), real(255), real(255)});
        s.add("BrushTexture", {result(brush), result(texture), integer(0), integer(0)});
        s.add("PaintEntity", {result(entity), result(brush)});
        if (s.between(0, 1))
            s.add("FreeBrush", {result(brush)});
        else
            s.add("FreeTexture", {result(texture)});
        break;
    }
    default: {
        const int brush = s.add("CreateBrush", {real(255), real(255), real(255)});
        s.add("BrushTexture", {result(brush), result(texture), integer(0), integer(0)});
        const int surface = s.add("GetSurface", {result(entity), integer(1)});
        s.add("PaintSurface", {result(surface), result(brush)});
        s.add("FreeBrush", {result(brush)});
    }
    }
    o.followers = wearing;
    o.subject = entity;
}

// A picture of a texture made the current buffer, then the texture freed.
void textureBuffer(OrderDraft& o) {
    StepList& s = o.steps;
    const int texture =
        s.add("CreateTexture", {integer(s.size()), integer(s.size()), integer(0), integer(1)});
    const int buffer = s.add("TextureBuffer", {result(texture), integer(0)});
    s.add("SetBuffer", {result(buffer)});
    s.add("FreeTexture", {result(texture)});
    o.followers = drawing;
}

// An entity's name given a longer one.
void nameReplaced(OrderDraft& o) {
    StepList& s = o.steps;
    const int parent = s.add("CreatePivot", {integer(0)});
    const int child = s.add("CreatePivot", {result(parent)});
    s.add("NameEntity", {result(child), text("a")});
    s.add("NameEntity", {result(child), text(longerText(s))});
    o.followers = names;
    o.subject = child;
}

using Author = void (*)(OrderDraft&);
const Author anyMode[] = {currentBuffer, fontInUse,  soundPlaying,
                          bankResized,   stringSlot, listingRead};
const Author worldOnly[] = {parentGone, collidedGone,  pickedGone,  emitterGone,
                            wornGone,   textureBuffer, nameReplaced};
constexpr size_t anyModeCount = sizeof anyMode / sizeof anyMode[0];
constexpr size_t worldOnlyCount = sizeof worldOnly / sizeof worldOnly[0];

Order finished(const OrderDraft& draft, std::mt19937& random) {
    Order order;
    order.steps = draft.steps.steps();
    if (order.steps.empty()) return order;
    for (const char* follower : draft.followers) order.followers.push_back(planIndex(follower));
    order.followCount = draft.followers.empty() ? 0 : 1 + static_cast<int>(random() % 3);
    order.subject = draft.subject;
    return order;
}

} // namespace

Order drawOrder(bool world3D, std::mt19937& random) {
    const size_t count = anyModeCount + (world3D ? worldOnlyCount : 0);
    const size_t pick = random() % count;
    OrderDraft draft(random);
    (pick < anyModeCount ? anyMode[pick] : worldOnly[pick - anyModeCount])(draft);
    return finished(draft, random);
}

std::vector<std::string> staleOrderSteps() {
    std::set<std::string> stale;
    std::mt19937 random(1);
    for (const auto& authors : {std::vector<Author>(anyMode, anyMode + anyModeCount),
                                std::vector<Author>(worldOnly, worldOnly + worldOnlyCount)})
        for (Author author : authors)
            // Enough draws to take every branch of the order.
            for (int draw = 0; draw < 64; ++draw) {
                OrderDraft draft(random);
                author(draft);
                stale.insert(draft.steps.stale().begin(), draft.steps.stale().end());
                for (const char* follower : draft.followers)
                    if (planIndex(follower) < 0)
                        stale.insert(std::string(follower) + " (a follower)");
            }
    return {stale.begin(), stale.end()};
}
