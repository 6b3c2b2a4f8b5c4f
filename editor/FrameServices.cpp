/*
 * Prepares and draws single items with the editor's symbol list, item context and painter, and
 * keeps the editor's one services object, made on first request unless one was set before.
 */
#include "editor/FrameServices.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "model/CQVRData.h"
#include "model/items/CRoomItem.h"
#include "render/ItemPainter.h"
#include "render/RecreateItemMetaDrawGeneral.h"

namespace Tarvex::editor {

FrameServices::FrameServices() = default;
FrameServices::~FrameServices() = default;

void FrameServices::m_PrepareItem(CQVRBaseApp_Edit& app, const std::shared_ptr<DrawDataForItem>& /*drawData*/,
                                  const std::shared_ptr<CRoomItem>& item, bool /*energyView*/, int /*highlight*/)
{
    // The recreator takes the dereferenced symbol list, so a missing list has to end the call
    // here; the item's drawing is then left as it was.
    if (!item || !app.m_GetSymbolList())
        return;
    Tarvex::RecreateItemMetaDrawGeneral recreator(*app.m_GetSymbolList());
    item->m_EnsureDrawingAndBounds(recreator, app.m_GetItemContext());
}

void FrameServices::m_RefreshStairs(CQVRBaseApp_Edit& /*app*/, const std::shared_ptr<CRoomItem>& stairs)
{
    if (stairs)
        stairs->m_RebuildParts();
}

void FrameServices::m_DrawSelectedItem(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing,
                                       const std::shared_ptr<CRoomItem>& item,
                                       const std::shared_ptr<CQVRObject>& /*hovered*/)
{
    app.m_GetItemPainter().m_DrawItem(drawing, item, app.m_IsEnergyViewOn());
}

} // namespace Tarvex::editor

Tarvex::editor::FrameServices& CQVRBaseApp_Edit::m_GetFrameServices()
{
    // After a null has been set, the next request lands here and makes a plain FrameServices, so
    // the dereference below always has an object.
    if (!m_frameServices)
        m_frameServices = std::make_shared<Tarvex::editor::FrameServices>();
    return *m_frameServices;
}

void CQVRBaseApp_Edit::m_SetFrameServices(std::shared_ptr<Tarvex::editor::FrameServices> services)
{
    // This lets go of the previous object, so a reference obtained earlier from m_GetFrameServices
    // must not be used after the call unless something else owns it.
    m_frameServices = std::move(services);
}
