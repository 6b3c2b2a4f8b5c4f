#pragma once

// The toolbar base: a UI root of a kind (0 ordinary, with one outline drawn
// round itself and its open sub-toolbars; 1 sub-toolbar; 2 a toolbar whose
// texts and insets grow on large touch screens, with its own frame) that
// holds at most one open sub-toolbar, so toolbars form a chain laid out,
// drawn, searched and clicked together. A sub-toolbar closes when the pointer
// leaves it, the button that opened it and the bridge between the two.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "core/CRealPoint.h"
#include "ui/CppUIMain2.h"

namespace Tarvex::editor::ui {

class CppUIToolbar : public CppUIMain2 {
public:
    CppUIToolbar(CQVRBaseApp_Edit& app, std::string name, int32_t width, int32_t height, int32_t horizontalMode,
                 int32_t verticalMode, const CppUIStyle& style, int32_t kind);
    ~CppUIToolbar() override;

    // Kind 2 on a large touch screen with "largerYellowToolbarsOnTablets":
    // 1.5 times the size.
    TextStyle m_GetLinkTextStyle() override;
    TextStyle m_GetNormalTextStyle() override;
    // Kind 2 on a touch screen: 16 with "largerYellowToolbarsOnTablets",
    // else 9; otherwise 0.
    int32_t m_GetExtraInset() override;
    // Only while there is no outline.
    void m_DrawFrame(Tarvex::Drawing& drawing, const CRealRect& rect, int32_t cornerKind) override;
    // Itself, its open sub-toolbar, then the outline over both.
    void m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third) override;
    void m_AddClickItems(CQVRBaseApp_Edit& app, CClickList& list) override;
    // Itself, then its open sub-toolbar (down the chain), then the outline of
    // an ordinary toolbar.
    void m_Layout(CQVRBaseApp_Edit& app) override;
    // The open sub-toolbar's answer first.
    CppUIElement2* m_FindByName(const std::string& name) override;
    CppUIImage2* m_FindImage(const std::string& name) override;

    // The root's screen rectangle of the last placement; one pixel larger to
    // the left and top for every kind but 2.
    virtual CMRect m_GetFrameRect();
    virtual bool m_AllowsAddRoomHint() { return false; }

    // A row set on the root (after a spacer of the edge margin on an ordinary
    // toolbar) and the row that takes the buttons, returned.
    std::shared_ptr<CppUIRow> m_AddMainRow(CQVRBaseApp_Edit& app);
    // A one-pixel column with a grey line, 8 pixels short at top and bottom.
    void m_AddSeparatorColumn(CppUIColumnSet& set);
    // The polygon round the frame rectangles of this toolbar and its chain
    // of open sub-toolbars.
    std::vector<CRealPoint> m_GetOutline();
    // Opens the sub-toolbar, or keeps the one of that name open (a second
    // toggle on a touch screen closes it); the view is redrawn.
    void m_ToggleSubToolbar(CQVRBaseApp_Edit& app, std::shared_ptr<CppUIToolbar> subToolbar);
    // Closes the open sub-toolbar (and its chain); true when one was open.
    bool m_CloseSubToolbar();
    // True while a sub-toolbar is open and the point lies on it (or a deeper
    // one), on its opener or in the bridge between them.
    bool m_ContainsPoint(const CMPoint& point);
    // Closes the open sub-toolbar the pointer has left, or asks it in turn;
    // true when one closed (the view is then redrawn).
    bool m_TrackPointer(CQVRBaseApp_Edit& app, const CMPoint& point);

    const std::shared_ptr<CppUIToolbar>& m_GetSubToolbar() const { return m_subToolbar; }
    const std::vector<CRealPoint>& m_GetOutlinePoints() const { return m_outline; }

    int32_t m_separatorColour = 0x969696;
    CMRect m_separatorPadding = CMRect(0, 8, 0, 8);
    int32_t m_kind = 0;

protected:
    std::shared_ptr<CppUIToolbar> m_subToolbar;
    std::vector<CRealPoint> m_outline;

private:
    TextStyle m_Grown(TextStyle style);
    // The screen rectangle of the open sub-toolbar's opener in this
    // toolbar's layout, looked up once per layout list, origin and opener
    // (the pointer's every move asks for it).
    CMRect m_OpenerRect(const CppUIElement2* opener);

    struct OpenerRectCache {
        bool valid = false;
        uint64_t generation = 0;
        CMPoint origin;
        const CppUIElement2* opener = nullptr;
        CMRect rect;
    };
    OpenerRectCache m_openerRectCache;
};

// A toolbar opened from a button of another: its background button under
// everything else, placed by its root's alignment (3, 4: centred under the
// opener, just below it).
class CppUISubToolbar : public CppUIToolbar {
public:
    CppUISubToolbar(CQVRBaseApp_Edit& app, const std::shared_ptr<CppUIElement2>& opener, std::string name,
                    int32_t width, int32_t height, int32_t horizontalMode, int32_t verticalMode);
    ~CppUISubToolbar() override;

    void m_DrawFrame(Tarvex::Drawing& /*drawing*/, const CRealRect& /*rect*/, int32_t /*cornerKind*/) override { }
    // Empty once the opener has gone.
    std::shared_ptr<CppUIElement2> m_GetOpener() override { return m_opener.lock(); }

    std::weak_ptr<CppUIElement2> m_opener;
};

// The quadrilateral from the opener's horizontal middle line to the near
// edge of the sub-toolbar; empty when the sub-toolbar lies neither above nor
// below the opener.
std::vector<CMPoint> GetSubToolbarBridge(const CMRect& subToolbar, const CMRect& opener);

// The image name of the view switch: back to the standard view while the
// energy view is on, else to the energy view.
std::string GetEpcViewSwitchImage(CQVRBaseApp_Edit& app);

} // namespace Tarvex::editor::ui
