#pragma once

// The energy view of a floor: rooms tinted by the extension of the dwelling
// they belong to, the heat-loss runs of the outside walls in their type's
// colour, a red "!" on walls moved too far, the items in their energy-plan
// form and the labels of items, windows and heat-loss sections.

#include <memory>
#include <vector>

#include "drawing/Drawing.h"
#include "render/DrawDataInEditor.h"
#include "render/PlanLabels.h"
#include "render/RoomPainting.h"

namespace Tarvex {

// The tint of a room: grey when its first named area has room type 0; white
// when an extension is selected and the room's differs; else by its
// extension (0, 1, 2, 5, 6, 8 and 9 have their own colours, the others are
// grey).
int GetEnergyViewRoomTint(const CRoom& room, bool selectionOn, int selectedExtension);
// The colour of a heat-loss run by its type (types 5 and outside 0 to 6
// light grey).
int GetHeatLossRunColour(int heatLossType);

// What the energy view reads of the editor.
struct EnergyViewContext {
    // Items, walls and wall spans; its energy flag is not read.
    RoomPaintContext rooms;
    // Passed to the surface's label texts (may be null).
    CQVRBaseApp_Edit* editor = nullptr;
    const CRoom* currentRoom = nullptr;
    bool extensionSelectionOn = false;
    int selectedExtension = 0;
    double defaultFontSize = 0.0;
    bool showItemIds = false;
    bool showWallIds = false;
    int debugPointKind = 0;
};

// The floor, then the toolbars, then the number pad when one is open and no
// dialog is; clears the main layer's second flag. The UI may be null.
void DrawEnergyView(Drawing& drawing, editor::DrawDataInEditor& root, const std::shared_ptr<CFloor>& floor,
                    const EnergyViewContext& context, UiLayerSource* ui, UiSubLayer* toolbarLayer,
                    UiSubLayer* mainLayer);
// The floor: tints, light-grey walls, heat-loss runs, leaders, the current
// room's outline, items, area titles, the floor title, section labels and
// the marks.
void DrawFloorEnergyView(Drawing& drawing, const EnergyViewContext& context, editor::DrawDataInEditor& root,
                         editor::DrawDataForFloorInEditor& floorData, const CFloor& floor);
// The walls moved too far, the window and item labels and the debug points.
void DrawEnergyViewMarks(Drawing& drawing, const EnergyViewContext& context, editor::DrawDataInEditor& root,
                         editor::DrawDataForFloorInEditor& floorData, const CFloor& floor,
                         const std::vector<std::shared_ptr<DrawDataForRoom>>& rooms);

} // namespace Tarvex
