#pragma once

// Choosing the wall a room drawn wall by wall starts from: every piece of
// the current floor's outer outline is a click target; a click on one starts
// the room creator from that piece's wall at the clicked position, as the
// wall menu's create-room command does. Held by the room tools while the
// choice is open.

#include <cstdint>
#include <memory>

#include "editor/CAction.h"
#include "editor/ClickItem.h"

class CQVRBaseApp_Edit;
class CWall;

namespace Tarvex {
class Drawing;
}

namespace Tarvex::mesh {
class MeshEdge;
}

namespace Tarvex::editor {

class CClickList;

class RoomCreatorChooseWalls {
public:
    // Shows the choice's toolbar as the UI's top toolbar: the plan layer
    // marked changed and the click list emptied, unless that toolbar already
    // shows (then toolbar and targets stay). Without the toolkit's UI object
    // no toolbar is shown.
    explicit RoomCreatorChooseWalls(CQVRBaseApp_Edit& editor);

    // The current floor in the choice's plain style: its room faces white,
    // the current room's outlined yellow, or textured by flooring while the
    // flooring display is open; then the current room's named areas. True
    // (the floor's usual drawing is left out).
    bool m_DrawLayer(CQVRBaseApp_Edit& editor, Tarvex::Drawing& drawing);
    // One target per outer-outline piece of the current floor's mesh; true
    // (nothing else of the plan is offered meanwhile).
    bool m_AddClickItems(CQVRBaseApp_Edit& editor, CClickList& list);
};

// A piece of the floor's outer outline, in plan units; kind -1.
class RoomCreatorChooseWallsClickItem : public ClickItemMetric {
public:
    RoomCreatorChooseWallsClickItem(const std::shared_ptr<Tarvex::mesh::MeshEdge>& piece, const CMRect& planRect);
    // Inside the piece's outline while the piece lives.
    bool m_HitTestExact(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping,
                        const CMPoint& pixel) const override;
    // Ends the choice and queues the start from the piece's wall at the
    // clicked position along it (beyond its ends as clicked).
    void m_OnClick(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel) override;

    std::weak_ptr<Tarvex::mesh::MeshEdge> m_piece;
};

// The queued start: nothing when the wall or the piece has gone meanwhile.
class StartRoomFromChosenWall : public CAction {
public:
    StartRoomFromChosenWall(std::weak_ptr<CWall> wall, int32_t position, std::weak_ptr<Tarvex::mesh::MeshEdge> piece);
    bool RunActionWithApp(CQVRBaseApp_Edit& app) override;

    std::weak_ptr<CWall> m_wall;
    int32_t m_position = 0;
    std::weak_ptr<Tarvex::mesh::MeshEdge> m_piece;
};

} // namespace Tarvex::editor
