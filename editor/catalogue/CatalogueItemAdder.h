#pragma once

// The item adder: puts one catalogue entry into the plan. An addition starts
// from a click on an add-item button, a drag out of one or a shortcut key;
// the ghost then follows the pointer, showing the entry's icon or, over a
// wall that takes it, the item as it would stand there. A press on the plan
// (or the release of a dragged ghost) places the item through the entry's
// creator and the item's editor; the item may be dragged while the pointer
// is down, and the release fits it, opens its menu and marks the plan
// changed.
//
// States: idle (no entry), armed (an entry, no ghost yet), ghost (the
// ghost tracker is active), new item held (an item tracker with the adding
// flag). One adder per editor, made with the catalogue tools.

#include <cstdint>
#include <memory>
#include <string>

#include "editor/CAction.h"
#include "editor/ItemDragServices.h"

class CQVRObject;

namespace Tarvex::editor {

class CatalogueTools;

// The outcome of placing an item: whether it was placed, and the item.
struct PlacedItem {
    bool placed = false;
    std::shared_ptr<CRoomItem> item;
};

class CatalogueItemAdder : public ItemAdder, public std::enable_shared_from_this<CatalogueItemAdder> {
public:
    // Pixels the pointer may move from the press and still count as not
    // moved, and the distance from the press at which the ghost starts.
    static constexpr int32_t s_noMovePixels = 6;
    static constexpr int32_t s_ghostStartPixels = 50;

    explicit CatalogueItemAdder(CatalogueTools& tools) : m_tools(tools) { }

    // ---- the adder as the drags and the buttons use it -------------------------------
    std::shared_ptr<NewItemSettings> m_GetSettings() override { return m_settings; }
    void m_ClearRememberedSide() override { m_lastOnSide = 0; }
    void m_ReleaseEntry() override { m_settings.reset(); }
    // The probe item of the entry for the room, on its main wall; none
    // without a room, a main wall or an entry.
    std::shared_ptr<CRoomItem> m_CreateItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                                            const CMPoint& plan, const NewItemSettings& settings) override;
    std::shared_ptr<CRoomItem> m_MakeItemOnWall(CQVRBaseApp_Edit& editor, const std::shared_ptr<CWall>& wall,
                                                const CMPoint& plan) override
    {
        return m_CreatePreviewItem(editor, wall, plan);
    }
    bool m_TryPlaceItem(CQVRBaseApp_Edit& editor, const CMPoint& pixel, const CMPoint& plan) override
    {
        return m_PlaceAtRelease(editor, plan, pixel);
    }
    void m_DropNewItem(CurrentCycle& cycle, const CMPoint& press, const CMPoint& plan) override;
    std::shared_ptr<CAction> m_MakeCancelAddingItem() override;
    void m_SetPressedButton(std::weak_ptr<CQVRObject> button, int32_t phase) override;
    void m_OnButtonClicked(CurrentCycle& cycle, const CMPoint& pixel, const CMPoint& plan) override;
    void m_AddItemUsingSettings(CQVRBaseApp_Edit& editor, const std::shared_ptr<NewItemSettings>& settings) override;

    // ---- the addition -------------------------------------------------------------------
    // The pointer moved while an add-item button is pressed or clicked.
    void m_OnDragFromButton(CurrentCycle& cycle, const CMPoint& pixel, const CMPoint& plan);
    // Whether the ghost may start: always with a mouse; on a touch screen
    // once the pointer is more than 49 pixels from the press in x or y.
    bool m_IsReadyForGhost(CQVRBaseApp_Edit& editor) const;
    // The item as it would stand on the wall at the point; none when the
    // creator makes nothing there.
    std::shared_ptr<CRoomItem> m_CreatePreviewItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CWall>& wall,
                                                   const CMPoint& plan);
    // Places the entry's item on the wall at the press and starts its drag;
    // ends the addition when no wall is found.
    PlacedItem m_PlaceNewItemAt(CQVRBaseApp_Edit& editor, const CMPoint& pixel, const CMPoint& plan,
                                const std::shared_ptr<NewItemSettings>& settings);
    PlacedItem m_PutItemOnWall(CQVRBaseApp_Edit& editor, const CRoomItem& probe, const std::shared_ptr<CWall>& wall,
                               const CMPoint& plan, const std::shared_ptr<NewItemSettings>& settings);
    void m_StartNewItemDrag(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item, const CMPoint& plan,
                            const std::shared_ptr<NewItemSettings>& settings);
    bool m_PlaceAtRelease(CQVRBaseApp_Edit& editor, const CMPoint& plan, const CMPoint& pixel);
    // The action that starts the ghost of the entry at the plan point.
    std::shared_ptr<CAction> m_MakeStartGhostTracker(const std::shared_ptr<NewItemSettings>& settings,
                                                     const CMPoint& plan);
    // Forgets the pressed button (after a placement or a release handed to
    // the click list).
    void m_ForgetPressedButton();

    // Starts the ghost of its entry: the entry's icon from the image store,
    // the ghost tracker made active at the start point.
    class StartGhostTracker : public CAction {
    public:
        StartGhostTracker(std::weak_ptr<CatalogueItemAdder> adder, std::shared_ptr<NewItemSettings> settings,
                          const CMPoint& start)
            : m_adder(std::move(adder)), m_settings(std::move(settings)), m_start(start)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;

        std::weak_ptr<CatalogueItemAdder> m_adder;
        std::shared_ptr<NewItemSettings> m_settings;
        CMPoint m_start;
    };

    // Ends the addition without adding anything.
    class CancelAddingItem : public CAction {
    public:
        explicit CancelAddingItem(std::weak_ptr<CatalogueItemAdder> adder) : m_adder(std::move(adder)) { }
        bool RunAction(CurrentCycle& cycle) override;

        std::weak_ptr<CatalogueItemAdder> m_adder;
    };

    std::weak_ptr<CQVRObject> m_pressedButton;
    // 0 no button, 1 clicked, 2 held down.
    int32_t m_pressPhase = 0;
    std::shared_ptr<NewItemSettings> m_settings;
    int32_t m_lastOnSide = 0;
    int32_t m_lastSize = 0;
    int32_t m_lastDepth = 0;
    bool m_previewShown = false;
    bool m_startedByDrag = false;
    // Counts the starts, so that a button whose entry is missing is seen.
    uint64_t m_startCount = 0;

private:
    // Ends the addition: no entry, no tracker, the toolbar chosen again.
    void m_EndAddition(CQVRBaseApp_Edit& editor);
    // Has the pressed button start adding its entry; false when the button
    // has gone or its entry was not found.
    bool m_StartFromButton(CurrentCycle& cycle, const CMPoint& pixel, const CMPoint& plan);

    CatalogueTools& m_tools;
};

} // namespace Tarvex::editor
