/*
 * Supplies the default frame work for room items. Preparing an item has it make its own display
 * lists and bounds through a recreator that is built on first use, stairs rebuild their parts, and
 * the selected item goes to the app's item painter.
 */
#include "editor/ItemEditorServices.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "model/CQVRData.h"
#include "model/items/CRoomItem.h"
#include "render/ItemPainter.h"
#include "render/RecreateItemMetaDrawGeneral.h"

namespace Tarvex::editor {

void ItemEditorServices::m_PrepareItem(CQVRBaseApp_Edit& app, const std::shared_ptr<DrawDataForItem>& /*drawData*/,
                                       const std::shared_ptr<CRoomItem>& item, bool /*energyView*/, int /*highlight*/)
{
    // The symbol list is checked here because m_CreateRecreateItemMetaDraw, which the lazy
    // recreator may call further down, dereferences it unchecked.
    if (!item || !app.m_GetSymbolList())
        return;
    LazyItemRecreator recreator(*this, app);
    item->m_EnsureDrawingAndBounds(recreator, app.m_GetItemContext());
}

std::unique_ptr<Tarvex::RecreateItemMetaDraw> ItemEditorServices::m_CreateRecreateItemMetaDraw(CQVRBaseApp_Edit& app)
{
    return std::make_unique<Tarvex::RecreateItemMetaDrawGeneral>(*app.m_GetSymbolList());
}

void ItemEditorServices::m_RefreshStairs(CQVRBaseApp_Edit& /*app*/, const std::shared_ptr<CRoomItem>& stairs)
{
    if (stairs)
        stairs->m_RebuildParts();
}

void ItemEditorServices::m_DrawSelectedItem(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing,
                                            const std::shared_ptr<CRoomItem>& item,
                                            const std::shared_ptr<CQVRObject>& /*hovered*/)
{
    app.m_GetItemPainter().m_DrawItem(drawing, item, app.m_IsEnergyViewOn());
}

} // namespace Tarvex::editor
