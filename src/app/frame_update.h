#pragma once
// One frame: the panel's state turned into a picture.
//
// The message loop runs a frame after every message it retrieves; nothing is drawn while no
// message arrives. The frame clears the view, draws the overlay, applies the panel's primitive
// choices and placements to object A and object B and draws them, places the camera, runs the
// compute and result commands, and sets the drawing mode, culling and light that the next frame
// draws with. The panel is polled, never waited for.

namespace solimbra {

void frameUpdate();

}  // namespace solimbra
