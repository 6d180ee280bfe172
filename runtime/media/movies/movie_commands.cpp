/*
 * Exposes movies to scripts as integer handles. OpenMovie turns the graphics object's new movie
 * into a handle; the other commands map a handle back to its movie and act on it, drawing onto the
 * current canvas.
 */
#include "media/movies/movie_commands.h"

#include "core/boundary/boundary.h"
#include "core/boundary/command_arguments.h"
#include "core/boundary/command_table.h"
#include "core/boundary/object_handle.h"
#include "media/graphics/graphics_module.h"
#include "media/graphics/gx_graphics.h"
#include "media/movies/gx_movie.h"
#include "media/window/message_pump.h"

namespace {

// Movie handles are not checked, with or without a debugger.
gxMovie* movieOf(int handle) { return objectOfHandle<gxMovie>(handle); }

int OpenMovie(RuntimeString* file) { return handleOf(gx_graphics->openMovie(take(file))); }

// A negative width or height is the movie's own.
int DrawMovie(int handle, int x, int y, int w, int h) {
    gxMovie* movie = movieOf(handle);
    // For example, w -1 and h 50 on a 320 by 240 movie draw a strip 320 wide and 50 high.
    const bool playing =
        movie->draw(gx_canvas, x, y, w < 0 ? movie->getWidth() : w, h < 0 ? movie->getHeight() : h);
    // Messages are pumped after every draw, so a loop that only draws movies still handles the
    // window's messages.
    pump();
    // A finished movie gives 0 here and on every later draw.
    return playing ? 1 : 0;
}

int MovieWidth(int handle) { return movieOf(handle)->getWidth(); }
int MovieHeight(int handle) { return movieOf(handle)->getHeight(); }
int MoviePlaying(int handle) { return movieOf(handle)->isPlaying() ? 1 : 0; }
// The graphics object, which made the movie, also closes it.
void CloseMovie(int handle) { gx_graphics->closeMovie(movieOf(handle)); }

// Registration order is part of the linking interface.
const Command commands[] = {
    {"%OpenMovie$file", routine<OpenMovie>},
    {"%DrawMovie%movie%x=0%y=0%w=-1%h=-1", routine<DrawMovie>},
    {"%MovieWidth%movie", routine<MovieWidth>},
    {"%MovieHeight%movie", routine<MovieHeight>},
    {"%MoviePlaying%movie", routine<MoviePlaying>},
    {"CloseMovie%movie", routine<CloseMovie>},
};

} // namespace

// The table goes to the registry in its fixed order.
void registerMovieCommands(RegisterSymbol callback) { registerCommands(callback, commands); }
