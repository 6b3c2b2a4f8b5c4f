#pragma once

// Painting a room's outline on the drawing surface: what the room itself can
// draw without the editor (its outline when on screen, its free walls'
// fills).

#include "model/ModelForward.h"

namespace Tarvex {
class Drawing;
}

// The room's outline mapped to device pixels by the surface's mapping,
// filled in the fill colour and outlined 1 wide in the outline colour.
void DrawRoomOutline(const CRoom& room, Tarvex::Drawing& drawing, int fillColour, int outlineColour);
