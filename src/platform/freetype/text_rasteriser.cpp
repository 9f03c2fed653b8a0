#include "platform/text_rasteriser.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace platform {
namespace {

// A family and whether the face name asked for its bold weight ("Arial Bold").
struct FaceRequest {
    std::string family;
    bool bold = false;
};

FaceRequest parseFaceName(const std::string& faceName) {
    const std::string boldSuffix = " Bold";
    if (faceName.size() > boldSuffix.size() &&
        faceName.compare(faceName.size() - boldSuffix.size(), boldSuffix.size(), boldSuffix) == 0) {
        return {faceName.substr(0, faceName.size() - boldSuffix.size()), true};
    }
    return {faceName, false};
}

// An open face and the vertical metrics of its cell in font units.
struct OpenFont {
    FT_Face face = nullptr;
    int cellAscent = 0;
    int cellDescent = 0;
};

FT_Library freetype() {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

// The cell as the Windows metrics of the OS/2 table have it, else the horizontal header's.
OpenFont withCellMetrics(FT_Face face) {
    OpenFont font{face, face->ascender, -face->descender};
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
        font.cellAscent = os2->usWinAscent;
        font.cellDescent = os2->usWinDescent;
    }
    return font;
}

// fontconfig's best scalable match for the family at the weight, opened; with requireBold a
// match lighter than bold does not count.
bool openMatch(const std::string& family, bool bold, bool requireBold, OpenFont& font) {
    if (freetype() == nullptr) {
        return false;
    }
    // fontconfig's configuration, loaded by the first match, is given back at exit so that a
    // leak checker sees the process end clean.
    static const struct ConfigRelease {
        ~ConfigRelease() { FcFini(); }
    } configRelease;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return false;
    }
    FcChar8* file = nullptr;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FT_Face face = nullptr;
    const bool opened =
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        (!requireBold || weight >= FC_WEIGHT_BOLD) &&
        FT_New_Face(freetype(), reinterpret_cast<const char*>(file), index, &face) == 0;
    FcPatternDestroy(match);
    if (!opened) {
        return false;
    }
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return false;
    }
    font = withCellMetrics(face);
    return true;
}

// Looked up once per face name, failures included; the faces stay open for the run.
const OpenFont* fontFor(const std::string& faceName) {
    static std::map<std::string, OpenFont> fonts;
    const auto known = fonts.find(faceName);
    if (known != fonts.end()) {
        return known->second.face != nullptr ? &known->second : nullptr;
    }
    const FaceRequest request = parseFaceName(faceName);
    OpenFont font;
    const bool found = openMatch(request.family, request.bold, request.bold, font) ||
                       (request.bold && openMatch("sans-serif", true, true, font)) ||
                       openMatch(request.family, request.bold, false, font);
    OpenFont& stored = fonts[faceName] = found ? font : OpenFont{};
    return stored.face != nullptr ? &stored : nullptr;
}

// A grey bitmap, rows top first, that glyph outlines are rasterised into directly, clipped to
// its edges: memory and time stay bounded by the bitmap whatever the font height.
struct GreyCanvas {
    std::vector<uint8_t> pixels;
    int width;
    int height;

    // FreeType hands over coverage spans in y-up raster rows.
    static void addSpans(int y, int count, const FT_Span* spans, void* user) {
        auto& canvas = *static_cast<GreyCanvas*>(user);
        uint8_t* row =
            canvas.pixels.data() + static_cast<size_t>(canvas.height - 1 - y) * canvas.width;
        for (int i = 0; i < count; ++i) {
            for (int x = spans[i].x; x < spans[i].x + spans[i].len; ++x) {
                uint8_t& pixel = row[x];
                pixel = static_cast<uint8_t>(pixel + (255 - pixel) * spans[i].coverage / 255);
            }
        }
    }

    // Lays the outline with its origin at whole pixel (x, baseline) from the top-left corner.
    void draw(FT_Outline& outline, int x, int baseline) {
        FT_Outline_Translate(&outline, static_cast<FT_Pos>(x) * 64,
                             static_cast<FT_Pos>(height - baseline) * 64);
        FT_Raster_Params params{};
        params.source = &outline;
        params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
        params.gray_spans = addSpans;
        params.user = this;
        params.clip_box = {0, 0, width, height};
        FT_Outline_Render(freetype(), &outline, &params);
    }
};

// The text in white on black, rows top first.
std::vector<uint8_t> drawText(const OpenFont& font, int fontHeight, const char* text, int width,
                              int height) {
    GreyCanvas canvas{std::vector<uint8_t>(static_cast<size_t>(width) * height, 0), width, height};
    const int cell = font.cellAscent + font.cellDescent;
    const double pixelsPerEm = static_cast<double>(fontHeight) * font.face->units_per_EM / cell;
    if (FT_Set_Char_Size(font.face, 0, std::lround(pixelsPerEm * 64), 72, 72) != 0) {
        return std::move(canvas.pixels);
    }
    const int baseline =
        static_cast<int>(std::lround(static_cast<double>(fontHeight) * font.cellAscent / cell));
    long penX = 0;  // 26.6 fixed point
    for (const char* c = text; *c != '\0' && ((penX + 32) >> 6) < width; ++c) {
        const FT_ULong code = static_cast<unsigned char>(*c);
        if (FT_Load_Char(font.face, code, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0) {
            continue;
        }
        const FT_GlyphSlot glyph = font.face->glyph;
        if (glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            canvas.draw(glyph->outline, static_cast<int>((penX + 32) >> 6), baseline);
        }
        penX += glyph->advance.x;
    }
    return std::move(canvas.pixels);
}

}  // namespace

bool findFont(const char* faceName, std::string& error) {
    if (fontFor(faceName) != nullptr) {
        return true;
    }
    const FaceRequest request = parseFaceName(faceName);
    error = std::string("font: no usable font for \"") + faceName + "\": fontconfig offers " +
            (request.bold ? "neither " + request.family + " in bold nor any bold sans-serif nor "
                          : "neither " + request.family + " nor ") +
            "any other font that FreeType can open";
    return false;
}

bool rasteriseText(int fontHeight, const char* text, const char* faceName, uint8_t* out, int width,
                   int height) {
    if (width <= 0 || height <= 0) {
        return true;
    }
    std::memset(out, 0, static_cast<size_t>(width) * height * 4);
    const OpenFont* font = fontFor(faceName);
    if (font == nullptr) {
        return false;
    }
    if (fontHeight < 1 || text == nullptr || *text == '\0') {
        return true;
    }
    const std::vector<uint8_t> grey = drawText(*font, fontHeight, text, width, height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* source = grey.data() + static_cast<size_t>(height - 1 - y) * width;
        uint8_t* pixel = out + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, pixel += 4) {
            pixel[0] = pixel[1] = pixel[2] = source[x];
        }
    }
    return true;
}

}  // namespace platform
