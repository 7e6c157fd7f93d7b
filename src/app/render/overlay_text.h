#pragma once
// The overlay text: the scene's pitch in the view's top-left corner, drawn first in every frame.

#include <d3dx9.h>

namespace solimbra {

struct OverlayFont {
    ID3DXFont* font = nullptr;
    D3DCOLOR color = D3DCOLOR_ARGB(255, 0, 0, 0);  // black on the white view
};

extern OverlayFont overlayFont;

// Arial, 20 pixels, bold. False when the font cannot be made.
bool createOverlayFont(IDirect3DDevice9* device);
// Draws `pitch` formatted with five significant digits into (10, 10)-(400, 30).
void drawOverlayText(double pitch);
// The font's device resources, around a reset of the device.
void releaseOverlayFontResources();
void restoreOverlayFontResources();

}  // namespace solimbra
