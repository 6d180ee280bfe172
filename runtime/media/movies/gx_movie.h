#pragma once

#include "media/canvas/canvas.h"

#include <memory>
#include <string>

class MovieSound;
class MovieVideo;
class gxGraphics;

// A movie opened for playing. Its pictures come one at a time, each time it is drawn,
// into a canvas of their size and from there onto the buffer drawn on (straight onto the
// buffer when drawn at their own size); its sound plays by itself from the opening on.
// Made and owned by the graphics object (openMovie).
class gxMovie {
public:
    // Null when the file is not a movie whose pictures decode.
    static gxMovie* open(gxGraphics* graphics, const std::string& file);
    // Stops the sound and frees the canvas.
    ~gxMovie();
    gxMovie(const gxMovie&) = delete;
    gxMovie& operator=(const gxMovie&) = delete;

    // Shows the next picture stretched over {x, y, x + w, y + h} of the target's surface,
    // where neither origin nor viewport apply, converted into the surface's format; a
    // rectangle that does not lie inside the surface shows nothing, and the picture is used
    // up all the same. The rectangle counts as drawn (damaged). True while pictures came;
    // false from the first draw that finds none, and ever after.
    bool draw(gxCanvas* target, int x, int y, int w, int h);
    bool isPlaying() const { return playing_; }
    int getWidth() const { return rect_.right; }
    int getHeight() const { return rect_.bottom; }

private:
    gxMovie(gxGraphics* graphics, gxCanvas* canvas, std::unique_ptr<MovieVideo> video,
            std::unique_ptr<MovieSound> sound);

    bool playing_ = true;
    CanvasRect rect_; // {0, 0, width, height}
    gxGraphics* graphics_;
    gxCanvas* canvas_; // made by the graphics object, in the display's format
    std::unique_ptr<MovieVideo> video_;
    std::unique_ptr<MovieSound> sound_; // null for a silent movie
};
