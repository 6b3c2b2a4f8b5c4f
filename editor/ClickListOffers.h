#pragma once

// The click list's one-click offers: the reset of a wall size that has gone
// out of scale (behind a Yes/No question), the plus and minus buttons of the
// fine-tune line and the bump buttons that push part of an outside wall out.
// The last two change the plan as a drag of a mesh edge by program.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CRealPoint.h"
#include "editor/CAction.h"
#include "editor/CClickList.h"
#include "editor/ClickItem.h"
#include "render/DrawDataInEditor.h"

class CFloor;
class CNormalWall;
class CRoom;

namespace Tarvex {
class DrawDataForFloor;
}

namespace Tarvex::editor {

// Clears the wall's typed size and its out-of-scale state; nothing once the
// wall has gone.
class CClickList::ResetInternalWallSize : public CAction {
public:
    explicit ResetInternalWallSize(std::weak_ptr<CNormalWall> wall) : m_wall(std::move(wall)) { }
    bool RunAction(CurrentCycle& cycle) override;

    std::weak_ptr<CNormalWall> m_wall;
};

// One button of a fine-tune line: moves the line's mesh edge by the step (+10
// plus, -10 minus) along its normal (dy, -dx).
class CClickList::FineTuneLinesPlusMinusItem : public ClickItemMetric {
public:
    static constexpr int32_t s_step = 10;

    // The record is kept whole for the fine-tune state that a click starts:
    // the frames after it know the line again by its rooms and place its
    // buttons where the record had them.
    FineTuneLinesPlusMinusItem(const FineTuneLine& record, const std::shared_ptr<mesh::MeshEdge>& edge,
                               const PlanBox& button, int32_t step);

    int32_t m_GetKind() const override { return 1; }
    bool m_HitTestExact(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping,
                        const CMPoint& pixel) const override;
    void m_OnClick(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel) override;

    std::weak_ptr<CWall> m_line;
    std::weak_ptr<mesh::MeshEdge> m_edge;
    int32_t m_step = 0;
    FineTuneLine m_record;
};

// The button of a bump offer: splits the wall where the bump begins and ends
// and drags the piece between out to the bump's depth.
class CClickList::BumpClickItem : public ClickItemMetric {
public:
    // Half the button's side in pixels.
    static constexpr double s_halfSidePixels = 16.0;

    BumpClickItem(const std::shared_ptr<Bump>& bump, const CQVRMapping& mapping);

    int32_t m_GetKind() const override { return 0; }
    bool m_HitTestExact(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping,
                        const CMPoint& pixel) const override;
    void m_OnClick(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel) override;

    std::weak_ptr<Bump> m_bump;
};

// The plan rectangle truncated toward zero.
CMRect TruncatedPlanBox(const PlanBox& box);

// The text of the out-of-scale question.
inline constexpr const char* kOutOfScaleQuestion = "This wall size is out of scale.\r\n\r\nReset it?";

// The builders the click list calls at their places: the bump buttons of the
// current room ("addBumps"), the out-of-scale offers and the fine-tune
// buttons ("fineTunePlusMinus") of the floor's record. A missing record adds
// nothing.
void AddBumpClickItems(CQVRBaseApp_Edit& editor, CClickList& list, const std::shared_ptr<CRoom>& currentRoom,
                       DrawDataForFloor* floorData);
void AddResetWallSizeOffers(CQVRBaseApp_Edit& editor, CClickList& list, DrawDataForFloor* floorData);
void AddFineTuneClickItems(CQVRBaseApp_Edit& editor, CClickList& list, DrawDataForFloor* floorData);

} // namespace Tarvex::editor
