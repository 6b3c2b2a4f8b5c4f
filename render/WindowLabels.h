#pragma once

// The labels of bay and bow windows: how much outline length the bay or bow
// adds beyond the window's width ("+0.85m for window"), placed outside the
// wall and turned to read upright.

#include <string>
#include <vector>

#include "core/CRealPoint.h"

class CFloor;

namespace Tarvex {

struct WindowLabel {
    // Where the text goes, plan units.
    CRealPoint position;
    std::string text;
    float textHeight = 178.0f;
    // Direction of the wall at the window, radians.
    double wallAngle = 0.0;
    // The wall angle turned half a turn when the text would read upside down.
    double textAngle = 0.0;
};

// Appends a label for every item of the floor's rooms (room order, then item
// order) that adds outline length beyond its width and stands on a live wall.
void CollectWindowLabels(const CFloor& floor, std::vector<WindowLabel>& labels);

} // namespace Tarvex
