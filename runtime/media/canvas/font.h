#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GraphicsStore;
class gxCanvas;

// A font as a pre-rendered glyph atlas (white glyphs on black) with a width table. Text
// is measured from the table and drawn by blits, so it works on any canvas in any pixel
// format and is clipped like every other blit.
class gxFont {
public:
    // Takes the atlas and both tables; each table has one entry per code from first to
    // end - 1. A position holds the glyph cell's x in its high 16 bits, y in the low 16.
    gxFont(GraphicsStore* graphics, gxCanvas* atlas, int maxWidth, int height, int first, int end,
           int defaultChar, std::vector<uint32_t> positions, std::vector<int> widths);
    ~gxFont();
    gxFont(const gxFont&) = delete;
    gxFont& operator=(const gxFont&) = delete;

    int getWidth(int c) const;
    int getWidth(const std::string& text) const;
    int getHeight() const { return height_; }
    int getMaxWidth() const { return maxWidth_; }
    bool isPrintable(int c) const { return c >= first_ && c < end_; }

    // Draws the text with its top-left corner at (x, y) of the target; the target's
    // origin and viewport apply.
    void render(gxCanvas* target, uint32_t argb, int x, int y, const std::string& text);

    gxCanvas* getAtlas() const { return atlas_; }

private:
    int indexOf(int c) const;

    GraphicsStore* graphics_;
    gxCanvas* atlas_;
    gxCanvas* scratch_;
    int maxWidth_;
    int height_;
    int first_;
    int end_;
    int defaultChar_;
    std::vector<uint32_t> positions_;
    std::vector<int> widths_;
};
