#include "editor/FrameServices.h"

#include "drawing/CMetaDraw.h"
#include "drawing/Drawing.h"
#include "drawing/MetaDrawReplay.h"
#include "drawing/ScopedDrawingTransform.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "model/CQVRData.h"
#include "model/items/CRoomItem.h"
#include "render/ItemPainter.h"
#include "render/RecreateItemMetaDrawGeneral.h"

namespace Tarvex::editor {

namespace {

// Draws an item by replaying its display list in plan units.
class ReplayItemPainter : public Tarvex::ItemPainter {
public:
    explicit ReplayItemPainter(CQVRBaseApp_Edit& app) : m_app(app) { }

    void m_DrawItem(Tarvex::Drawing& drawing, const std::shared_ptr<CRoomItem>& item, bool energyView) override
    {
        CMetaDraw* list = item ? item->m_GetMetaDraw() : nullptr;
        const CQVRData* plan = m_app.m_GetData();
        if (!list || !plan)
            return;
        Tarvex::PrepareMetaDrawForReplay(*list, m_app.m_GetTextMeasurer(), plan->m_mapping, false, false);
        Tarvex::MetaReplayOptions options;
        options.inPlan = true;
        options.planKindFlag = energyView ? 1 : 0;
        options.itemAngle = item->m_GetDrawWallAngle();
        Tarvex::ScopedDrawingTransform transform(drawing);
        Tarvex::ReplayMetaDraw(drawing, *list, options);
    }

private:
    CQVRBaseApp_Edit& m_app;
};

} // namespace

FrameServices::FrameServices() = default;
FrameServices::~FrameServices() = default;

void FrameServices::m_PrepareItem(CQVRBaseApp_Edit& app, const std::shared_ptr<DrawDataForItem>& /*drawData*/,
                                  const std::shared_ptr<CRoomItem>& item, bool /*energyView*/, int /*highlight*/)
{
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

Tarvex::ItemPainter& FrameServices::m_GetItemPainter(CQVRBaseApp_Edit& app)
{
    if (!m_replayPainter)
        m_replayPainter = std::make_unique<ReplayItemPainter>(app);
    return *m_replayPainter;
}

void FrameServices::m_DrawSelectedItem(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing,
                                       const std::shared_ptr<CRoomItem>& item,
                                       const std::shared_ptr<CQVRObject>& /*hovered*/)
{
    m_GetItemPainter(app).m_DrawItem(drawing, item, app.m_IsEnergyViewOn());
}

} // namespace Tarvex::editor

Tarvex::editor::FrameServices& CQVRBaseApp_Edit::m_GetFrameServices()
{
    if (!m_frameServices)
        m_frameServices = std::make_shared<Tarvex::editor::FrameServices>();
    return *m_frameServices;
}

void CQVRBaseApp_Edit::m_SetFrameServices(std::shared_ptr<Tarvex::editor::FrameServices> services)
{
    m_frameServices = std::move(services);
}
