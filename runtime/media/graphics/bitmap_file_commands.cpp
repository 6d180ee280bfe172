/*
 * Backs the LoadBuffer and SaveBuffer commands. Each takes its string argument, finds the buffer
 * from its handle (0 is the current buffer) and then either loads a picture file into that buffer
 * or saves the buffer as a bitmap file. Loading reads the file into a new canvas, scales it to the
 * buffer's size with a transformation, blits the result over the buffer and frees both temporary
 * canvases.
 */
#include "core/boundary/boundary.h"
#include "core/boundary/command_arguments.h"
#include "core/boundary/command_table.h"
#include "media/canvas/bitmap_file.h"
#include "media/canvas/canvas.h"
#include "media/canvas/canvas_transform.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"
#include "platform/files/file_names.h"

namespace {

// The picture, scaled to the buffer's size, replaces what the viewport shows of the
// buffer; the buffer keeps its origin.
bool loadBuffer(gxCanvas& target, const std::string& file) {
    // A picture that fails to load returns false, which is 0 to the program, and the buffer is
    // left as it was.
    gxCanvas* picture = gx_graphics->loadCanvas(file, 0);
    if (!picture) return false;
    // Per-axis scale factors: for example, a 200 x 100 picture on a 400 x 300 buffer gives 2
    // across and 3 down.
    const CanvasMatrix scale{
        static_cast<float>(target.getWidth()) / static_cast<float>(picture->getWidth()), 0, 0,
        static_cast<float>(target.getHeight()) / static_cast<float>(picture->getHeight())};
    // The unscaled picture is freed whether or not scaling succeeds.
    gxCanvas* scaled = transformCanvas(*picture, scale, 0, 0, tform_filter);
    gx_graphics->freeCanvas(picture);
    if (!scaled) return false;
    int originX, originY;
    target.getOrigin(&originX, &originY);
    target.setOrigin(0, 0);
    target.blit(0, 0, scaled, 0, 0, scaled->getWidth(), scaled->getHeight(), true);
    target.setOrigin(originX, originY);
    gx_graphics->freeCanvas(scaled);
    return true;
}

int LoadBuffer(int handle, RuntimeString* file) {
    // The name is taken before the buffer is looked up, so the string is already released if the
    // lookup raises "Buffer does not exist".
    const std::string name = take(file);
    return loadBuffer(*bufferArgument(handle), name);
}

int SaveBuffer(int handle, RuntimeString* file) {
    const std::string name = take(file);
    // Only saving passes the name through resolveFileName; loading uses it as given.
    return saveCanvasBmp(*bufferArgument(handle), resolveFileName(name));
}

// Registration order is part of the linking interface.
const Command commands[] = {
    {"%LoadBuffer%buffer$bmpfile", routine<LoadBuffer>},
    {"%SaveBuffer%buffer$bmpfile", routine<SaveBuffer>},
};

} // namespace

void registerBitmapFileCommands(RegisterSymbol callback) { registerCommands(callback, commands); }
