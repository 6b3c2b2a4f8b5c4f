#pragma once

// The lines of a floor's title on the plan: the floor's name, its
// approximate area and one "Plus" line per square-area group (a garage
// measured apart), with the text heights the title lays them out at.

#include <vector>

#include "model/items/ItemContext.h"
#include "strings/AreaFormatStrings.h"

class CFloor;

namespace Tarvex::editor {

// The area is the floor's counted total while the plan description is
// being written (writingDescription), the mesh's main area otherwise, and 0
// for a floor without a mesh.
std::vector<FloorTitleLine> BuildFloorTitleLines(const CFloor& floor, const AreaFormatStrings& formats,
                                                 bool writingDescription);

} // namespace Tarvex::editor
