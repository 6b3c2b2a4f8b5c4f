#pragma once

// The catalogue role: the item adder and the catalogue's shortcut keys and
// images. The item catalogue fills it (editor/catalogue/); by default no item
// is being added and no shortcut names an item. Set by the composition root
// (CQVRBaseApp_Edit::m_SetCatalogueServices).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"

class CAction;
class CQVRBaseApp_Edit;

namespace Tarvex::editor {

class CurrentCycle;
class ItemAdder;
struct KeyboardState;
struct NewItemSettings;

class CatalogueServices {
public:
    CatalogueServices();
    virtual ~CatalogueServices();
    CatalogueServices(const CatalogueServices&) = delete;
    CatalogueServices& operator=(const CatalogueServices&) = delete;

    // ---- input: the item adder -------------------------------------------------
    // A catalogue item is being added.
    virtual bool m_IsAddingItem(CQVRBaseApp_Edit& editor);
    // The adder holds a press of its own.
    virtual bool m_HasAdderPress(CQVRBaseApp_Edit& /*editor*/) { return false; }
    virtual void m_ClearAdderPress(CQVRBaseApp_Edit& /*editor*/) { }
    // Places the new item at the press; true when placed.
    virtual bool m_PlaceAtPress(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*pixel*/, const CMPoint& /*plan*/)
    {
        return false;
    }
    virtual void m_AdderPointerMove(CurrentCycle& /*cycle*/, const CMPoint& /*pixel*/, const CMPoint& /*plan*/) { }
    // Whether the ghost of the new item may start (always with a mouse).
    virtual bool m_GhostMayStart(CQVRBaseApp_Edit& /*editor*/) { return true; }
    // The action that starts the ghost tracker at the plan point.
    virtual std::shared_ptr<CAction> m_MakeStartGhost(CQVRBaseApp_Edit& /*editor*/, const CMPoint& /*plan*/)
    {
        return {};
    }
    // Looks the keys up in the catalogue's shortcut table and, when they name
    // an item, starts adding it; several: more than one shortcut begins with
    // the key (the default one was chosen).
    virtual bool m_StartItemByShortcut(CQVRBaseApp_Edit& /*editor*/, const std::vector<KeyboardState>& /*keys*/,
                                       bool& /*several*/)
    {
        return false;
    }
    // The catalogue entry of the key (an item's icon name, as
    // "door_single.png"); empty when the catalogue has none. Never adds an
    // entry.
    virtual std::shared_ptr<NewItemSettings> m_FindCatalogueEntry(CQVRBaseApp_Edit& /*editor*/,
                                                                  const std::string& /*key*/)
    {
        return {};
    }
    // The catalogue's item adder; none until the catalogue exists.
    virtual ItemAdder* m_GetItemAdder(CQVRBaseApp_Edit& /*editor*/) { return nullptr; }
    // The pixel size of the image store's image; (0, 0) when it has none.
    virtual CMPoint m_GetImageSize(CQVRBaseApp_Edit& /*editor*/, int32_t /*index*/) { return CMPoint(); }
};

} // namespace Tarvex::editor
