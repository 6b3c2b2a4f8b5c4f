#pragma once

// The size label shown beside an opening ("0.90m x 2.10m (1.89m²)") with the
// leader line that ties it to the wall.

#include <memory>
#include <string>

#include "core/CRealPoint.h"

class CWall;

struct ItemSizeLabel {
    CRealPoint position;
    std::string text;
    double textHeight = 133.5;
    double angle = 0.0; // radians; the text never reads upside down
    CRealPoint leaderStart;
    CRealPoint leaderVector;
    std::weak_ptr<CWall> wall;
};
