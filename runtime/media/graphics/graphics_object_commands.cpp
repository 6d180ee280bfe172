/*
 * Exposes the current graphics object's gamma, buffer, timing and display queries as commands and
 * registers them. Each wrapper forwards to gx_graphics. The buffer queries turn canvases into
 * handles through handleOf, and the wait and flip commands run pump after the graphics call. In
 * each signature string, the % and # marks sit where the wrapper takes or returns an int and a
 * float. The table goes to registerCommands as one array, in its declared order.
 */
#include "core/boundary/boundary.h"
#include "core/boundary/command_table.h"
#include "core/boundary/object_handle.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"
#include "media/window/message_pump.h"

namespace {

void SetGamma(int srcRed, int srcGreen, int srcBlue, float destRed, float destGreen,
              float destBlue) {
    gx_graphics->setGamma(srcRed, srcGreen, srcBlue, destRed, destGreen, destBlue);
}

// Any nonzero calibrate counts as true.
void UpdateGamma(int calibrate) { gx_graphics->updateGamma(calibrate != 0); }

// The same index goes in for all three channels, and only the red result is kept: GammaRed(128)
// reads entry 128 of each ramp and returns the red one. GammaGreen and GammaBlue do the same for
// their channel.
float GammaRed(int red) {
    float r, g, b;
    gx_graphics->getGamma(red, red, red, &r, &g, &b);
    return r;
}

float GammaGreen(int green) {
    float r, g, b;
    gx_graphics->getGamma(green, green, green, &r, &g, &b);
    return g;
}

float GammaBlue(int blue) {
    float r, g, b;
    gx_graphics->getGamma(blue, blue, blue, &r, &g, &b);
    return b;
}

// These are the handles of the graphics object's own front and back canvases, not canvases of its
// store.
int FrontBuffer() { return handleOf(gx_graphics->getFrontCanvas()); }
int BackBuffer() { return handleOf(gx_graphics->getBackCanvas()); }
int ScanLine() { return gx_graphics->getScanLine(); }

// One vertical blank, however many frames are asked for.
void VWait(int) {
    gx_graphics->vwait();
    // The message pump runs after the wait, as it does after a flip.
    pump();
}

void Flip(int vwait) {
    gx_graphics->flip(vwait != 0);
    pump();
}

int GraphicsWidth() { return gx_graphics->getWidth(); }
int GraphicsHeight() { return gx_graphics->getHeight(); }
int GraphicsDepth() { return gx_graphics->getDepth(); }

// Registration order is part of the linking interface.
const Command commands[] = {
    {"SetGamma%src_red%src_green%src_blue#dest_red#dest_green#dest_blue", routine<SetGamma>},
    {"UpdateGamma%calibrate=0", routine<UpdateGamma>},
    {"#GammaRed%red", routine<GammaRed>},
    {"#GammaGreen%green", routine<GammaGreen>},
    {"#GammaBlue%blue", routine<GammaBlue>},
    {"%FrontBuffer", routine<FrontBuffer>},
    {"%BackBuffer", routine<BackBuffer>},
    {"%ScanLine", routine<ScanLine>},
    {"VWait%frames=1", routine<VWait>},
    {"Flip%vwait=1", routine<Flip>},
    {"%GraphicsWidth", routine<GraphicsWidth>},
    {"%GraphicsHeight", routine<GraphicsHeight>},
    {"%GraphicsDepth", routine<GraphicsDepth>},
};

} // namespace

// The callback receives every entry of the table through registerCommands.
void registerGraphicsObjectCommands(RegisterSymbol callback) {
    registerCommands(callback, commands);
}
