#include "media/movies/gx_movie.h"

#include "media/canvas/surface_copy.h"
#include "media/graphics/gx_graphics.h"
#include "platform/files/file_names.h"
#include "platform/movies/movie_sound.h"
#include "platform/movies/movie_video.h"

#include <algorithm>
#include <climits>

namespace {

// The rectangle a draw covers. Edges beyond the range of int lie outside every surface
// anyway: they are held at its ends, so that the rectangle stays outside.
CanvasRect coveredRect(int x, int y, int w, int h) {
    auto edge = [](long long value) {
        return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    };
    return {x, y, edge(1LL * x + w), edge(1LL * y + h)};
}

bool inside(const CanvasRect& r, const CanvasRect& bounds) {
    return r.left >= bounds.left && r.top >= bounds.top && r.right <= bounds.right &&
           r.bottom <= bounds.bottom;
}

} // namespace

gxMovie* gxMovie::open(gxGraphics* graphics, const std::string& file) {
    const std::string hostPath = resolveFileName(file);
    std::unique_ptr<MovieVideo> video = MovieVideo::open(hostPath);
    if (!video) return nullptr;
    gxCanvas* canvas = graphics->createCanvas(video->width(), video->height(), 0);
    if (!canvas) return nullptr;
    return new gxMovie(graphics, canvas, std::move(video), MovieSound::play(hostPath));
}

gxMovie::gxMovie(gxGraphics* graphics, gxCanvas* canvas, std::unique_ptr<MovieVideo> video,
                 std::unique_ptr<MovieSound> sound)
    : rect_{0, 0, canvas->getWidth(), canvas->getHeight()}, graphics_(graphics), canvas_(canvas),
      video_(std::move(video)), sound_(std::move(sound)) {}

gxMovie::~gxMovie() { graphics_->freeCanvas(canvas_); }

// Pacing: one picture per draw, whatever its timestamp. The program's loop sets the pace,
// as it does for everything it draws: a program that draws every picture sees every
// picture on any machine, and how many draws a movie lasts does not depend on timing. The
// sound keeps its own time beside it, so a program that draws at the movie's rate stays
// in step with it.
bool gxMovie::draw(gxCanvas* target, int x, int y, int w, int h) {
    if (!playing_) return false;
    const CanvasRect covered = coveredRect(x, y, w, h);
    PixelSurface& dest = *target->getSurface();
    PixelSurface& own = *canvas_->getSurface();
    // A picture at its own size inside a buffer of the canvas's format goes straight to
    // the buffer: the pixels that the way through the canvas gives, without copying every
    // picture once more.
    const bool direct = covered.width() == rect_.right && covered.height() == rect_.bottom &&
                        dest.format() == own.format() && inside(covered, dest.bounds());
    if (!video_->decodeNextFrame(direct ? dest : own, direct ? covered : rect_)) {
        playing_ = false;
        return false;
    }
    // Both ways refuse a rectangle outside the surface. The blitter copies only between
    // equal formats: a buffer of another format (a texture with alpha or a mask) gets the
    // picture through the converters, as an image drawn on it does.
    if (!direct && dest.format() == own.format())
        dest.blit(covered, own, rect_, nullptr);
    else if (!direct && inside(covered, dest.bounds()))
        copySurface(dest, covered.left, covered.top, covered.width(), covered.height(), own, 0, 0,
                    rect_.right, rect_.bottom);
    target->damage(covered);
    return true;
}
