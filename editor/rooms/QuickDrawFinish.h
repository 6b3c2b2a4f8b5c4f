#pragma once

// Starting and closing QuickDraw, the actions that do so, and the making of
// the drawn room: beside the existing rooms from its outline, or cut into
// an existing room as a room within it. Both record the undo step "Create
// room" and take it back again when the floor's mesh no longer holds.

#include <memory>
#include <vector>

#include "core/CRealPoint.h"
#include "mesh/EdgeMatching.h"

#include "editor/CAction.h"
#include "ui/ClickableAction.h"

class CQVRBaseApp_Edit;
class CRoom;

namespace Tarvex::editor::quickdraw {

class QuickDraw;

// Starts the tool on the current floor (a floor with neither mesh nor rooms
// gets an empty mesh); nothing without a current floor.
void StartQuickDrawTool(CQVRBaseApp_Edit& editor);
// Ends the tool; on a plan whose only floor is empty it asks whether to
// cancel the new plan instead, and stays open behind the question.
void CloseQuickDrawTool(CQVRBaseApp_Edit& editor);
// Ends the tool without that question.
void EndQuickDrawTool(CQVRBaseApp_Edit& editor);

// Starts QuickDraw.
class QuickDrawStart : public ui::ClickableAction {
public:
    bool RunAction(CurrentCycle& cycle) override;
};

// Of pairs naming the same floor edge, only the first keeps it, so that a
// floor edge is carried to one edge of the copy.
void ClearRepeatedLinks(std::vector<mesh::EdgeCorrespondence>& pairs);

// The face's polygon less the outline (paths relative to the origin,
// cleaned); empty unless exactly one piece remains or when out of range.
std::vector<CRealPoint> RemainingOutlineOfFace(const std::vector<CRealPoint>& face,
                                               const std::vector<CRealPoint>& outline, const CRealPoint& origin);

class QuickDrawFinish {
public:
    // Ends the tool unconditionally.
    class CloseQuickDraw : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };

    // The room beside the existing rooms; empty when none could be made.
    static std::shared_ptr<CRoom> CreateRoom(CQVRBaseApp_Edit& editor, QuickDraw& quickDraw);
    // The room cut into the containing room; empty when the rest of that
    // room would not stay in one piece or nothing could be made.
    static std::shared_ptr<CRoom> CreateRoomInRoom(CQVRBaseApp_Edit& editor, QuickDraw& quickDraw);
};

} // namespace Tarvex::editor::quickdraw
