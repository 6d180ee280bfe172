#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FontRequest {
    std::string face; // a family name; fontconfig substitutes the closest it has
    int height = 0;   // > 0: the full cell height; < 0: the em height; 0: the default
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// Metrics of a face at its size, in pixels; character codes are bytes of Windows-1252
// text.
struct FontMetrics {
    int height = 0; // one text line: ascent plus descent
    int ascent = 0;
    int maxCharWidth = 0;
    int firstChar = 0;
    int lastChar = 0;
    int defaultChar = 0; // drawn for codes outside first to last
};

// How a character sits on its advance: negative bearings reach outside it.
struct GlyphSpacing {
    int advance = 0;
    int leadingBearing = 0;  // from the pen position to the glyph's left edge
    int trailingBearing = 0; // from the glyph's right edge to the next pen position
};

// A monochrome glyph in cell coordinates: (left, top) is its top-left pixel relative to
// the pen position on the cell's top edge.
struct MonoGlyph {
    int width = 0;
    int rows = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> bits; // one byte per pixel, 1 where the glyph is

    bool isSet(int x, int y) const { return bits[y * width + x] != 0; }
};

// A scalable face found by fontconfig and rasterised by FreeType without smoothing:
// grey edges would show through colour-keyed copies.
class FontFace {
public:
    // Null when no face can be found or opened.
    static std::unique_ptr<FontFace> open(const FontRequest& request);
    ~FontFace();

    const FontMetrics& metrics() const { return metrics_; }
    // The family of the face that was found, which may stand in for the one asked for.
    std::string familyName() const;
    GlyphSpacing spacing(int code);
    bool render(int code, MonoGlyph& out);
    // The rows of the cell that an underline covers; none when not underlined.
    bool underlineRows(int& top, int& bottom) const;

private:
    struct Face;
    explicit FontFace(std::unique_ptr<Face> face);
    bool loadGlyph(int code);

    std::unique_ptr<Face> face_;
    FontMetrics metrics_;
};

// Fonts of files added for this process only, until they are all removed.
bool addProcessFontFile(const std::string& path);
void removeProcessFontFiles();
