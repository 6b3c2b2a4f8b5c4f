#pragma once

// The routines the item editors share (fitting an item to its wall, setting
// its width after a handle drag, its measurement lines, its drawing colours)
// and the small actions item menus queue. None keeps state between calls.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "editor/CAction.h"

class CQVRBaseApp_Edit;
class CQVRDrawTextMeasurer;
class CQVRMapping;
class CRoomItem;
class CWall;

namespace Tarvex {
class Drawing;
}

namespace Tarvex::editor::ItemEditor {

// The stretch of its wall the item may occupy: between the wall's inner
// corners for a type that asks for it, else the whole wall.
std::pair<int32_t, int32_t> m_GetUsableWallSpan(CQVRBaseApp_Edit& editor, const CRoomItem& item);
// The item's own minimum width when positive, else its editor's for the mode.
int32_t m_GetMinWidthForMode(CQVRBaseApp_Edit& editor, const CRoomItem& item, bool newItem, bool resize);

// Fitting to the wall: false (and nothing changed) unless the item's editor
// says it can be fitted. The width, at least the mode's minimum, is placed
// on the usable span.
bool m_FitItemToWallUsingDefault(CQVRBaseApp_Edit& editor, CRoomItem& item, bool newItem);
bool m_FitItemToWall(CQVRBaseApp_Edit& editor, CRoomItem& item);
bool m_FitItemAfterResize(CQVRBaseApp_Edit& editor, CRoomItem& item);

// After a handle drag: the width is kept inside the span by resizing (not
// moving) the item; a negative width keeps its sign. True when the position
// or width changed.
bool m_SetWidthOnWall(CQVRBaseApp_Edit& editor, CRoomItem& item, int32_t width, std::pair<int32_t, int32_t> span);

// After an item went back to its wall: an item with extra walls (cupboards,
// bay windows) gets them made when its room holds none of its own, else
// refitted; when that changed anything the room is rebuilt (or recalculated)
// and the plan refreshed. The drawn stretch kept for a normal wall it stands
// on is dropped so that the wall is drawn afresh.
void m_ReattachItemToWall(CQVRBaseApp_Edit& editor, CRoomItem& item);

// The item is the one the pointer hovers over and its editor finds the
// pointer on it as a whole (m_HitTestPart with part -1): its list is drawn
// in the hovered colour.
bool m_IsPointerOnItem(CQVRBaseApp_Edit& editor, const CRoomItem& item);

// The colour (0x00BBGGRR) a display-list code of the item is drawn in.
int32_t m_GetDrawColour(const CRoomItem& item, int32_t code, bool tracked, bool hovered, int32_t ownColour,
                        bool energyPlan, int32_t extension, bool useExtension);

// Where a measurement line's label goes on the screen: a 44 x 18 pixel box
// centred on the middle of the line's screen ends; for a line shorter than
// 60 pixels moved 45 pixels left when the line starts before the item's
// centre along its wall, else right.
CMRect m_GetMeasureLabelRect(const CRoomItem& item, const CQVRMapping& mapping, const CMPoint& from,
                             const CMPoint& to, const CMPoint& screenFrom, const CMPoint& screenTo);
// Draws one measurement line between the plan points: moved off the line by
// the style (2: 13 pixels, 3: 13 pixels and the item's depth or 13 pixels,
// 4: not moved), green, with end marks and its length as a label.
void m_DrawMeasureLine(CQVRBaseApp_Edit& editor, const CRoomItem& item, Tarvex::Drawing& surface, const CMPoint& from,
                       const CMPoint& to, int style, int32_t startTrim, int32_t endTrim, int unitKind);

// The dimension lines of a wall item while it is dragged (new-item and resize
// modes as given), in the plan's size format.
void m_DrawItemMeasurements(CQVRBaseApp_Edit& editor, const CRoomItem& item, Tarvex::Drawing& surface, bool newItem,
                            bool resize);

// The item's size label on the wall (ItemSizeLabel: its width and height
// with the area, and a window's number) appended to the frame's item labels,
// when it shows one (CRoomItem::m_HasSizeLabel) and the wall is live.
void m_AddSizeLabel(CQVRBaseApp_Edit& editor, const CRoomItem& item, const std::shared_ptr<CWall>& wall);

// The wall of the item's room nearest to the point, among its outline
// walls; none for an item without a room.
std::shared_ptr<CWall> m_FindNearestRoomWall(const CRoomItem& item, const CMPoint& point);

// ---- actions of the item menus: each holds its item weakly and does nothing
// once the item has gone ----------------------------------------------------------

class ItemAction : public CAction {
public:
    explicit ItemAction(const std::shared_ptr<CRoomItem>& item) : m_item(item) { }
    bool RunAction(CurrentCycle& cycle) override;

    std::weak_ptr<CRoomItem> m_item;

protected:
    // Changes the live item; the menu is reopened and the view drawn again
    // afterwards.
    virtual void m_Apply(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item) = 0;
};

// Swaps the side of the hinge ("Swap item hinge").
class ToggleOpening : public ItemAction {
public:
    using ItemAction::ItemAction;

protected:
    void m_Apply(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item) override;
};

// Attaches a detached item to its wall, or detaches an attached one 200 plan
// units to the wall's other side.
class AttachOrDetach : public ItemAction {
public:
    using ItemAction::ItemAction;

protected:
    void m_Apply(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item) override;
};

class MixerType : public ItemAction {
public:
    MixerType(const std::shared_ptr<CRoomItem>& item, int32_t value) : ItemAction(item), m_value(value) { }
    int32_t m_value;

protected:
    void m_Apply(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item) override;
};

class SelectSubType : public ItemAction {
public:
    SelectSubType(const std::shared_ptr<CRoomItem>& item, int32_t value) : ItemAction(item), m_value(value) { }
    int32_t m_value;

protected:
    void m_Apply(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item) override;
};

// What opening an item's description needs from the descriptions. The
// editor has none until they are installed (ItemEditors::m_SetDescriptions);
// without them the action does nothing.
class ItemDescriptions {
public:
    virtual ~ItemDescriptions() = default;
    // The text the item's description generates.
    virtual std::string m_GetItemText(CQVRBaseApp_Edit& editor, const CRoomItem& item) = 0;
    // The name of the item's sub-type.
    virtual std::string m_GetSubTypeName(CQVRBaseApp_Edit& editor, const CRoomItem& item) = 0;
    // The markers an item of its type starts with: its first marked
    // contents. The sub-type name unless the descriptions say otherwise.
    virtual std::string m_GetDefaultMarkers(CQVRBaseApp_Edit& editor, const CRoomItem& item)
    {
        return m_GetSubTypeName(editor, item);
    }
    // The descriptions have a section of phrases with the key.
    virtual bool m_HasSection(CQVRBaseApp_Edit& editor, const std::string& key) = 0;
    // Opens the dialog for typing the description (typed) or the phrase
    // dialog on the section with the key.
    virtual void m_OpenDialog(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item,
                              const std::string& key, bool typed) = 0;
};

// Opens the item's description: the phrases of the section with the key
// (the item's type name when empty), or the typing dialog for an item whose
// description was typed. A typed description that generates "(No_Title)" is
// dropped and the phrases open instead.
class OpenDescription : public CAction {
public:
    OpenDescription(const std::shared_ptr<CRoomItem>& item, std::string key) : m_item(item), m_key(std::move(key)) { }
    bool RunAction(CurrentCycle& cycle) override;

    std::weak_ptr<CRoomItem> m_item;
    std::string m_key;
};

// Reopens the item's floating menu through its editor.
void ReopenItemMenuFloating(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item);

// The action that opens an item's menu; nothing once the item has gone.
class ShowItemMenu : public CAction {
public:
    explicit ShowItemMenu(const std::shared_ptr<CRoomItem>& item) : m_item(item) { }
    bool RunAction(CurrentCycle& cycle) override;

    std::weak_ptr<CRoomItem> m_item;
};

} // namespace Tarvex::editor::ItemEditor

namespace Tarvex::editor::RoomEditor {

// Stores a room's name in its title item: a name equal to the default is
// stored empty (false); otherwise true when the stored name changed.
bool m_SetRoomName(CRoomItem& title, const std::string& name, const std::string& defaultName);
// The same for the name as entered, kept in the item's marked contents.
bool m_SetRoomNameTemplate(CRoomItem& title, const std::string& text, const std::string& defaultName);

} // namespace Tarvex::editor::RoomEditor
