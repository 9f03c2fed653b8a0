#include "platform/text_rasteriser.h"

#include <windows.h>

#include <cstring>

namespace platform {
namespace {

// The title's logical font: a positive height asks GDI's font mapper for a cell (ascent plus
// descent) of that many pixels; grey antialiasing, never ClearType's coloured fringes.
HFONT createTitleFont(int fontHeight, const char* faceName) {
    return CreateFontA(fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, faceName);
}

// The screen's device context for as long as the object lives.
struct ScreenDc {
    HDC dc = GetDC(nullptr);
    ~ScreenDc() {
        if (dc != nullptr) {
            ReleaseDC(nullptr, dc);
        }
    }
};

}  // namespace

// GDI's font mapper stands in for a face it does not know, so the only failure left is that
// no font at all can be realised: the face name is selected into a memory DC and asked for the
// face and metrics it got.
bool findFont(const char* faceName, std::string& error) {
    bool realised = false;
    const ScreenDc screen;
    HDC dc = screen.dc != nullptr ? CreateCompatibleDC(screen.dc) : nullptr;
    HFONT font = createTitleFont(32, faceName);
    if (dc != nullptr && font != nullptr) {
        HGDIOBJ oldFont = SelectObject(dc, font);
        char face[LF_FACESIZE] = {};
        TEXTMETRICA metrics{};
        realised = oldFont != nullptr && GetTextFaceA(dc, sizeof face, face) > 0 &&
                   GetTextMetricsA(dc, &metrics) && metrics.tmHeight > 0;
        if (oldFont != nullptr) {
            SelectObject(dc, oldFont);
        }
    }
    if (font != nullptr) {
        DeleteObject(font);
    }
    if (dc != nullptr) {
        DeleteDC(dc);
    }
    if (!realised) {
        error = std::string("font: no usable font for \"") + faceName +
                "\": GDI's font mapper realises no font for it, nor any stand-in";
    }
    return realised;
}

// Drawn into a bitmap compatible with the screen, as the title's texture always was, and read
// back as 32-bit pixels. The interface's promises are kept on top of what GDI does: the bitmap
// is all black, fourth bytes included, before anything is drawn; heights below 1 (GDI's default
// size and character heights) draw nothing; and the fourth byte, which GDI leaves undefined,
// is zeroed.
bool rasteriseText(int fontHeight, const char* text, const char* faceName, uint8_t* out, int width,
                   int height) {
    if (width <= 0 || height <= 0) {
        return true;
    }
    const size_t pixelCount = static_cast<size_t>(width) * height;
    std::memset(out, 0, pixelCount * 4);
    const ScreenDc screen;
    if (screen.dc == nullptr) {
        return false;
    }
    HDC dc = CreateCompatibleDC(screen.dc);
    HBITMAP bitmap = CreateCompatibleBitmap(screen.dc, width, height);
    HFONT font = createTitleFont(fontHeight, faceName);
    bool drawn = false;
    if (dc != nullptr && bitmap != nullptr && font != nullptr) {
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        const RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        const size_t length = text != nullptr ? std::strlen(text) : 0;
        if (fontHeight >= 1 && length > 0) {
            TextOutA(dc, 0, 0, text, static_cast<int>(length));
        }
        SelectObject(dc, oldFont);
        // GetDIBits wants the bitmap out of every device context.
        SelectObject(dc, oldBitmap);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        drawn = GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), out, &info, DIB_RGB_COLORS) ==
                height;
    }
    if (dc != nullptr) {
        DeleteDC(dc);
    }
    if (font != nullptr) {
        DeleteObject(font);
    }
    if (bitmap != nullptr) {
        DeleteObject(bitmap);
    }
    if (!drawn) {
        std::memset(out, 0, pixelCount * 4);
        return false;
    }
    for (size_t k = 0; k < pixelCount; ++k) {
        out[k * 4 + 3] = 0;
    }
    return true;
}

}  // namespace platform
