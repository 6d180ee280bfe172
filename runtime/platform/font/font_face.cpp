/*
 * Finds a face through fontconfig and opens it with FreeType as a monochrome raster font for
 * Windows-1252 bytes. open derives the pixel cell and em sizes from the face's ascent and descent,
 * sets the character size and fills the metrics, measuring every code from firstCode to lastCode
 * for the widest advance. spacing measures each byte's glyph once and caches it; render loads the
 * glyph again on each call and unpacks its bitmap into one byte per pixel. The FreeType library
 * and fontconfig are each set up once, on first use, and shared by every face.
 */
#include "platform/font/font_face.h"

#include "platform/font/metric_faces.h"
#include "platform/font/windows1252.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

namespace {

// Every byte of the text has a cell: codes below 32 show the face's missing-glyph box,
// as a TrueType face does under the ANSI character set.
constexpr int firstCode = 30;
constexpr int lastCode = 255;
constexpr int missingCode = 31;
// The cell height in pixels used when a request gives a height of 0.
constexpr int defaultCellHeight = 12;

FT_Library freeType() {
    // Set up once under the rules for function-local statics; a failed setup leaves null, and
    // every open then returns null.
    static FT_Library library = [] {
        FT_Library created = nullptr;
        return FT_Init_FreeType(&created) == 0 ? created : nullptr;
    }();
    return library;
}

bool fontconfigReady() {
    // FcInit runs only once, so a failure is kept and never retried.
    static const bool ready = FcInit() == FcTrue;
    return ready;
}

struct FaceMatch {
    std::string file;
    int index = 0;
    bool embolden = false; // the face found is lighter than asked for
    bool oblique = false;  // the face found is upright where italic was asked for
};

// The request as fontconfig ranks faces for it, under the family given.
FcPattern* requestPattern(const FontRequest& request, const char* family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    // Only bold or regular and italic or roman are asked for; the weight and slant that come back
    // decide the synthetic bold and slant in findFace.
    FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Only outline faces are asked for, since open refuses a face that is not scalable.
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Configured and default substitutions complete the pattern before it is matched.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

bool hasFamily(FcPattern* font, const char* family) {
    FcChar8* name = nullptr;
    // A face can carry several family names; each is compared without regard to case.
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
    return false;
}

// A family of the font files that the program added.
bool programHasFamily(const std::string& family) {
    // The application set holds the fonts that FcConfigAppFontAddFile added, as addProcessFontFile
    // does, not the system's.
    const FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetApplication);
    for (int i = 0; fonts && i < fonts->nfont; ++i)
        if (hasFamily(fonts->fonts[i], family.c_str())) return true;
    return false;
}

// The best face of the family for the request, or null when none is installed. Only the
// family's own faces compete: configuration rules of other font packages rank their own
// faces first for names such as Courier, and would change the look of a program's text
// from one machine to the next.
FcPattern* matchInFamily(const FontRequest& request, const char* family) {
    FcPattern* familyOnly = FcPatternCreate();
    FcPatternAddString(familyOnly, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    // Every installed face of that one family; with an empty list there is no match and findFace
    // falls back.
    FcFontSet* faces = FcFontList(nullptr, familyOnly, nullptr);
    FcPatternDestroy(familyOnly);
    if (!faces) return nullptr;
    FcPattern* pattern = requestPattern(request, family);
    FcResult result;
    FcPattern* match =
        faces->nfont > 0 ? FcFontSetMatch(nullptr, &faces, 1, pattern, &result) : nullptr;
    FcPatternDestroy(pattern);
    FcFontSetDestroy(faces);
    return match;
}

bool findFace(const FontRequest& request, FaceMatch& out) {
    if (!fontconfigReady()) return false;
    // The program's own faces come first, then the install's stand-ins for Windows faces;
    // any other name is left to fontconfig's ranking.
    const char* family = programHasFamily(request.face) ? request.face.c_str()
                                                        : metricCompatibleFamily(request.face);
    // When the family has no installed face, matching falls through to fontconfig's ranking over
    // all fonts.
    FcPattern* match = family ? matchInFamily(request, family) : nullptr;
    if (!match) {
        FcPattern* pattern = requestPattern(request, request.face.c_str());
        FcResult result;
        match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
    }
    if (!match) return false;

    FcChar8* file = nullptr;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (found) {
        out.file = reinterpret_cast<const char*>(file);
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        // FC_INDEX selects the face within a collection file. Index, weight and slant keep their
        // defaults when the match lacks them.
        FcPatternGetInteger(match, FC_INDEX, 0, &out.index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        // Bold is synthesised only when the face found is lighter than demibold; a demibold or
        // heavier face passes as bold.
        out.embolden = request.bold && weight < FC_WEIGHT_DEMIBOLD;
        // An oblique face counts as italic; only an upright one gets a synthetic slant.
        out.oblique = request.italic && slant == FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    return found;
}

// The face's cell in font units: the ascent and descent that lay out a line.
void cellUnits(FT_Face face, double& ascent, double& descent) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // The OS/2 table's Windows ascent and descent come first, and a version of 0xFFFF counts as no
    // table. Next come the face's ascender and descender (negative below the baseline, hence
    // negated), and last its bounding box.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    } else if (face->ascender - face->descender > 0) {
        ascent = face->ascender;
        descent = -face->descender;
    } else {
        ascent = face->bbox.yMax;
        descent = -face->bbox.yMin;
    }
}

} // namespace

struct FontFace::Face {
    FT_Face face = nullptr;
    bool symbol = false; // a symbol face maps bytes into its private range
    bool embolden = false;
    bool oblique = false;
    bool underline = false;
    int underlineTop = 0;
    int underlineBottom = 0;
    GlyphSpacing spacing[256];
    // measured[code] is true once spacing[code] holds that byte's measurements.
    bool measured[256] = {};

    ~Face() {
        // Only a face that FT_New_Face opened is released.
        if (face) FT_Done_Face(face);
    }
};

FontFace::FontFace(std::unique_ptr<Face> face) : face_(std::move(face)) {}

FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::open(const FontRequest& request) {
    FaceMatch match;
    if (!freeType() || !findFace(request, match)) return nullptr;
    auto face = std::make_unique<Face>();
    if (FT_New_Face(freeType(), match.file.c_str(), match.index, &face->face) != 0) {
        // Cleared so that ~Face, which runs on this return, never releases a face that did not
        // open.
        face->face = nullptr;
        return nullptr;
    }
    FT_Face ft = face->face;
    // From here on an early return releases the face through ~Face.
    if (!FT_IS_SCALABLE(ft) || ft->units_per_EM == 0) return nullptr;
    // A face without a Unicode map must have a Microsoft symbol map; the symbol flag changes how
    // loadGlyph looks up characters.
    if (FT_Select_Charmap(ft, FT_ENCODING_UNICODE) != 0) {
        if (FT_Select_Charmap(ft, FT_ENCODING_MS_SYMBOL) != 0) return nullptr;
        face->symbol = true;
    }
    face->embolden = match.embolden;
    face->oblique = match.oblique;

    double ascentUnits, descentUnits;
    cellUnits(ft, ascentUnits, descentUnits);
    const double cell = ascentUnits + descentUnits;
    double emPixels;
    int cellPixels;
    // Worked example: with units_per_EM 2048 and a cell of 2355 units, height -16 gives cellPixels
    // round(16·2355/2048) = 18, and height 12 gives emPixels 12·2048/2355 ≈ 10.436.
    if (request.height < 0) {
        emPixels = -static_cast<double>(request.height);
        cellPixels = static_cast<int>(std::lround(emPixels * cell / ft->units_per_EM));
    } else {
        cellPixels = request.height > 0 ? request.height : defaultCellHeight;
        emPixels = static_cast<double>(cellPixels) * ft->units_per_EM / cell;
    }
    // A rounded cell of 0 pixels or one taller than 4096 is refused.
    if (cellPixels <= 0 || cellPixels > 4096) return nullptr;
    // The size is in 26.6 fixed point at 72 dpi, so one point is one pixel: 10.436 becomes
    // lround(667.9) = 668.
    if (FT_Set_Char_Size(ft, 0, static_cast<FT_F26Dot6>(std::lround(emPixels * 64)), 72, 72) != 0)
        return nullptr;

    std::unique_ptr<FontFace> result(new FontFace(std::move(face)));
    FontMetrics& metrics = result->metrics_;
    metrics.height = cellPixels;
    // The ascent takes its share of the rounded cell: 1854 of 2355 units at 12 pixels gives
    // round(9.45) = 9.
    metrics.ascent = static_cast<int>(std::lround(cellPixels * ascentUnits / cell));
    metrics.firstChar = firstCode;
    metrics.lastChar = lastCode;
    metrics.defaultChar = missingCode;

    if (request.underline) {
        // underline_position is in font units and negative below the baseline, so subtracting it
        // moves down from the ascent row.
        const double scale = emPixels / ft->units_per_EM;
        const int thickness =
            std::max(1, static_cast<int>(std::lround(ft->underline_thickness * scale)));
        // Example: scale 10.436/2048, position -217 and thickness 1 give round(9 + 1.106 - 0.5) =
        // 10.
        const int top = static_cast<int>(
            std::lround(metrics.ascent - ft->underline_position * scale - thickness / 2.0));
        Face& f = *result->face_;
        f.underline = true;
        // Clamped so that the whole thickness stays inside the cell; bottom is one past the last
        // covered row.
        f.underlineTop = std::max(0, std::min(top, cellPixels - thickness));
        f.underlineBottom = f.underlineTop + std::min(thickness, cellPixels);
    }
    // Measuring every code fills the whole spacing cache before the face is handed out.
    for (int code = firstCode; code <= lastCode; ++code)
        metrics.maxCharWidth = std::max(metrics.maxCharWidth, result->spacing(code).advance);
    return result;
}

std::string FontFace::familyName() const {
    const char* family = face_->face->family_name;
    // FreeType may leave the family name null.
    return family ? family : "";
}

bool FontFace::loadGlyph(int code) {
    FT_Face ft = face_->face;
    // Bytes that Windows-1252 leaves undefined give 0, which looks up glyph index 0, the face's
    // missing glyph.
    const uint32_t character = windows1252ToUnicode(static_cast<unsigned char>(code));
    // A symbol face keeps its byte glyphs at 0xF000 plus the byte.
    const FT_UInt index =
        character ? FT_Get_Char_Index(ft, face_->symbol ? 0xF000 | character : character) : 0;
    // Embedded bitmaps are ignored so that every size comes from the outline, hinted for
    // monochrome.
    if (FT_Load_Glyph(ft, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return false;
    // Bold and slant change the loaded outline, so they must come before rendering.
    if (face_->embolden) FT_GlyphSlot_Embolden(ft->glyph);
    if (face_->oblique) FT_GlyphSlot_Oblique(ft->glyph);
    return FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_MONO) == 0;
}

GlyphSpacing FontFace::spacing(int code) {
    // A code outside 0 to 255 falls back to the default character's cell.
    if (code < 0 || code > 255) code = metrics_.defaultChar;
    if (face_->measured[code]) return face_->spacing[code];
    GlyphSpacing spacing;
    if (loadGlyph(code)) {
        const FT_GlyphSlot slot = face_->face->glyph;
        // The advance is in 26.6 units; adding 32 rounds to the nearest pixel: 672 (10.5 px) gives
        // 704 >> 6 = 11.
        spacing.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        spacing.leadingBearing = slot->bitmap_left;
        // Example: advance 11, left edge 1 and width 8 leave a trailing bearing of 2.
        spacing.trailingBearing =
            spacing.advance - (slot->bitmap_left + static_cast<int>(slot->bitmap.width));
    }
    // A glyph that fails to load is cached with zero spacing and is not tried again.
    face_->spacing[code] = spacing;
    face_->measured[code] = true;
    return spacing;
}

bool FontFace::render(int code, MonoGlyph& out) {
    if (code < 0 || code > 255 || !loadGlyph(code)) return false;
    const FT_GlyphSlot slot = face_->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // An empty bitmap, such as a space's, passes whatever its pixel mode.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.width > 0) return false;
    out.width = static_cast<int>(bitmap.width);
    out.rows = static_cast<int>(bitmap.rows);
    out.left = slot->bitmap_left;
    // bitmap_top counts up from the baseline, and top counts rows down from the cell's top: ascent
    // 9 and bitmap_top 7 give 2.
    out.top = metrics_.ascent - slot->bitmap_top;
    out.bits.assign(static_cast<size_t>(out.width) * out.rows, 0);
    for (int y = 0; y < out.rows; ++y) {
        // pitch is the byte length of a row; within a byte the leftmost pixel is the top bit.
        const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
        // Pixel x sits in byte x / 8 at bit 7 - x % 8: x = 10 reads bit 5 of byte 1.
        for (int x = 0; x < out.width; ++x)
            out.bits[y * out.width + x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
    return true;
}

bool FontFace::underlineRows(int& top, int& bottom) const {
    if (!face_->underline) return false;
    top = face_->underlineTop;
    bottom = face_->underlineBottom;
    return true;
}

bool addProcessFontFile(const std::string& path) {
    // Fonts added here join the application set that programHasFamily searches first.
    return fontconfigReady() &&
           FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str())) ==
               FcTrue;
}

void removeProcessFontFiles() {
    // Clears every added font at once, since fontconfig offers no call that removes a single file.
    if (fontconfigReady()) FcConfigAppFontClear(nullptr);
}
