/*
 * Draws the pitch with one shared font. createOverlayFont must succeed before the other functions
 * are called, since they use the font directly.
 */
#include "render/overlay_text.h"

#include <string>

#include "text/format_value.h"

namespace solimbra {

OverlayFont overlayFont;

bool createOverlayFont(IDirect3DDevice9* device) {
    return SUCCEEDED(D3DXCreateFontA(device, 20, 0, FW_BOLD, 0, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                                     "Arial", &overlayFont.font));
}

void drawOverlayText(double pitch) {
    const std::string text = formatValue(pitch);
    RECT area = {10, 10, 400, 30};
    // Length -1 means the text ends at its null character; format 0 aligns it top left and clips
    // it to the area.
    overlayFont.font->DrawTextA(nullptr, text.c_str(), -1, &area, 0, overlayFont.color);
}

void releaseOverlayFontResources() { overlayFont.font->OnLostDevice(); }

void restoreOverlayFontResources() { overlayFont.font->OnResetDevice(); }

}  // namespace solimbra
