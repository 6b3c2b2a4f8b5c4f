#pragma once

// The item-menu role: the menu of the selected item or room, as input and
// the frame see it. The item menus fill it (editor/menus/); by default no
// menu opens. Set by the composition root
// (CQVRBaseApp_Edit::m_SetItemMenuServices).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"

class CAction;
class CNamedArea;
class CNormalWall;
class CWall;
class CQVRBaseApp_Edit;
class CQVRObject;
class CRoom;
class CRoomItem;
class CWall;

namespace Tarvex {
class Drawing;
} // namespace Tarvex

namespace Tarvex::editor {

class InputItemMenu;

class ItemMenuServices {
public:
    ItemMenuServices();
    virtual ~ItemMenuServices();
    ItemMenuServices(const ItemMenuServices&) = delete;
    ItemMenuServices& operator=(const ItemMenuServices&) = delete;

    // ---- input: the item menu --------------------------------------------------
    virtual InputItemMenu* m_GetItemMenu(CQVRBaseApp_Edit& /*editor*/) { return nullptr; }
    // Opens the item's menu; by default the item only becomes the menu's item.
    virtual void m_OpenItemMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item);
    // The wall's size label was clicked: its number pad or choices.
    virtual void m_OnClickWallSize(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CNormalWall>& /*wall*/) { }
    // A press on the wall without a drag: the wall's main menu, for the
    // distance along the wall where it was pressed; none by default.
    virtual void m_OpenWallMainMenu(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CWall>& /*wall*/,
                                    int32_t /*distanceAlong*/)
    {
    }
    // The menu a repeated tap on a room opens: its main menu, or its energy
    // settings in the energy view; none by default.
    virtual std::shared_ptr<CAction> m_MakeRoomMenuAction(CQVRBaseApp_Edit& /*editor*/,
                                                          const std::shared_ptr<CRoom>& /*room*/, bool /*energyView*/)
    {
        return {};
    }

    // The action that checks the area's room sizes again (asked after the
    // room changed while its size arrows were edited); none by default.
    virtual std::shared_ptr<CAction> m_MakeCheckSizes(CQVRBaseApp_Edit& /*editor*/,
                                                      const std::shared_ptr<CNamedArea>& /*area*/)
    {
        return {};
    }

    // The action that starts editing the plan's compass, as the compass
    // item's menu offers it (the flag is that menu's); the toolbars' compass
    // button runs it. None by default.
    virtual std::shared_ptr<CAction> m_MakeEditCompass(CQVRBaseApp_Edit& /*editor*/, bool /*flag*/) { return {}; }

    // ---- the frame: the item menu ----------------------------------------------
    virtual bool m_IsItemMenuValid(CQVRBaseApp_Edit& /*app*/) { return false; }
    virtual std::size_t m_GetItemMenuRowCount(CQVRBaseApp_Edit& /*app*/) { return 0; }
    virtual void m_LayoutItemMenu(CQVRBaseApp_Edit& /*app*/) { }
    // The menu's rectangle once laid out (pixels).
    virtual CMRect m_GetItemMenuRect(CQVRBaseApp_Edit& /*app*/) { return CMRect(); }
    virtual void m_DrawItemMenu(CQVRBaseApp_Edit& /*app*/, Tarvex::Drawing& /*drawing*/,
                                const std::shared_ptr<CQVRObject>& /*hovered*/)
    {
    }
};

} // namespace Tarvex::editor
