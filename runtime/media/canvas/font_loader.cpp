#include "core/files/path_names.h"
#include "media/canvas/canvas.h"
#include "media/canvas/font.h"
#include "media/graphics/graphics_store.h"
#include "platform/font/font_face.h"

#include <algorithm>

namespace {

enum FontFlags : int { fontBold = 1, fontItalic = 2, fontUnderline = 4 };

// "fonts\blocky.ttf" names the face "blocky": the file name up to its first dot.
std::string faceOfFile(const std::string& name) {
    const size_t slash = name.find_last_of("\\/");
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    return file.substr(0, file.find('.'));
}

struct GlyphCell {
    int x = 0;
    int y = 0;
    int width = 0;
    int offset = 0; // from the cell's left edge to the pen position
};

// Cells left to right in rows of one line height, a new row whenever the next cell would
// pass the display's width (a cell wider than that still gets a row of its own). A glyph
// that overhangs its advance gets a cell wide enough for the overhang.
std::vector<GlyphCell> layOut(FontFace& face, int rowWidth, int& atlasWidth, int& atlasHeight) {
    const FontMetrics& metrics = face.metrics();
    std::vector<GlyphCell> cells;
    int x = 0, y = 0;
    atlasWidth = 0;
    for (int c = metrics.firstChar; c <= metrics.lastChar; ++c) {
        const GlyphSpacing spacing = face.spacing(c);
        GlyphCell cell;
        cell.width = spacing.advance;
        if (spacing.leadingBearing < 0) {
            cell.offset = -spacing.leadingBearing;
            cell.width += cell.offset;
        }
        if (spacing.trailingBearing < 0) cell.width -= spacing.trailingBearing;
        if (x != 0 && x + cell.width > rowWidth) {
            y += metrics.height;
            x = 0;
        }
        cell.x = x;
        cell.y = y;
        x += cell.width;
        atlasWidth = std::max(atlasWidth, x);
        cells.push_back(cell);
    }
    atlasHeight = y + metrics.height;
    return cells;
}

// White glyphs on the atlas's black, each clipped to its cell.
void drawGlyphs(FontFace& face, const std::vector<GlyphCell>& cells, gxCanvas& atlas) {
    const FontMetrics& metrics = face.metrics();
    int underlineTop = 0, underlineBottom = 0;
    const bool underlined = face.underlineRows(underlineTop, underlineBottom);
    if (!atlas.lock()) return;
    MonoGlyph glyph;
    for (int c = metrics.firstChar; c <= metrics.lastChar; ++c) {
        const GlyphCell& cell = cells[c - metrics.firstChar];
        const int cellRight = cell.x + cell.width;
        const int cellBottom = cell.y + metrics.height;
        auto paint = [&](int x, int y) {
            if (x >= cell.x && x < cellRight && y >= cell.y && y < cellBottom)
                atlas.setPixelFast(x, y, 0xFFFFFFFF);
        };
        if (face.render(c, glyph)) {
            const int left = cell.x + cell.offset + glyph.left;
            const int top = cell.y + glyph.top;
            for (int gy = 0; gy < glyph.rows; ++gy)
                for (int gx = 0; gx < glyph.width; ++gx)
                    if (glyph.isSet(gx, gy)) paint(left + gx, top + gy);
        }
        if (underlined) {
            for (int y = underlineTop; y < underlineBottom; ++y)
                for (int x = cell.x; x < cellRight; ++x) paint(x, cell.y + y);
        }
    }
    atlas.unlock();
}

} // namespace

gxFont* GraphicsStore::loadFont(const std::string& name, int height, int flags) {
    FontRequest request;
    request.face = name;
    request.height = height;
    request.bold = flags & fontBold;
    request.italic = flags & fontItalic;
    request.underline = flags & fontUnderline;

    if (name.find('.') != std::string::npos) {
        const std::string path = fullPathName(name);
        // A file that cannot be added is not remembered; its face is still tried by name.
        if (!fontFiles_.count(path) && addProcessFontFile(path)) fontFiles_.insert(path);
        request.face = faceOfFile(name);
    }

    std::unique_ptr<FontFace> face = FontFace::open(request);
    if (!face) return nullptr;
    const FontMetrics& metrics = face->metrics();

    int atlasWidth = 0, atlasHeight = 0;
    const std::vector<GlyphCell> cells = layOut(*face, displayWidth_, atlasWidth, atlasHeight);
    gxCanvas* atlas = createCanvas(atlasWidth, atlasHeight, 0);
    if (!atlas) return nullptr;
    drawGlyphs(*face, cells, *atlas);

    std::vector<uint32_t> positions;
    std::vector<int> widths;
    for (const GlyphCell& cell : cells) {
        positions.push_back(static_cast<uint32_t>(cell.x) << 16 | static_cast<uint32_t>(cell.y));
        widths.push_back(cell.width);
    }
    gxFont* font = new gxFont(this, atlas, metrics.maxCharWidth, metrics.height, metrics.firstChar,
                              metrics.lastChar + 1, metrics.defaultChar, std::move(positions),
                              std::move(widths));
    fontSet_.insert(font);
    return font;
}
