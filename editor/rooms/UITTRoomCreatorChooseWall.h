#pragma once

// The top toolbar shown while the wall a room starts from is chosen: the
// instruction and a Cancel link (Esc) that ends the choice.

#include "editor/CAction.h"
#include "ui/CppUIToolbar.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor {

inline constexpr const char* s_chooseWallToolbarName = "UITTRoomCreatorChooseWall";

class UITTRoomCreatorChooseWall : public ui::CppUIToolbar {
public:
    // 650 x 30, at the top left, in the room-drawing toolbars' yellow
    // style, kind 2.
    explicit UITTRoomCreatorChooseWall(CQVRBaseApp_Edit& app);
    ~UITTRoomCreatorChooseWall() override;

    // Makes the row anew: the instruction, a bullet and the Cancel link,
    // 560 pixels wide and the edge margin plus 30 high; then lays it out.
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    // What m_BuildUI does.
    void m_BuildRow(CQVRBaseApp_Edit& app);

    // Ends the choice: the chooser and its targets go, the plan is drawn
    // again, and the editor chooses its top toolbar and add-room hint again
    // (the main toolbar, the hint when the UI has a maker for it).
    class Cancel : public CAction {
    public:
        bool RunActionWithApp(CQVRBaseApp_Edit& app) override;
    };
};

} // namespace Tarvex::editor
