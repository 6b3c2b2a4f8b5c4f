/*
 * Answers the editor's catalogue calls by passing them to one item adder or by looking them up in
 * the catalogue and its shortcut table. All three are made in the constructor, so the entries keep
 * the texts and option flags read at that moment. The adder holds the state of an addition: a set
 * entry means an item is being added, and a press phase other than 0 means an add-item button is
 * still remembered.
 */
#include "editor/catalogue/CatalogueTools.h"

#include "drawing/CPNGStore.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/KeyboardState.h"

namespace Tarvex::editor {

// Members are initialised in declaration order, so the shortcut table is built from a finished
// catalogue; the adder's constructor only stores the reference to these tools.
CatalogueTools::CatalogueTools(CQVRBaseApp_Edit& editor, CPNGStore* images, ImageSizer imageSize)
    : m_catalogue(BuildItemCatalogue(editor, editor.m_GetStringsTable())),
      m_shortcutTable(BuildShortcutTable(m_catalogue)),
      m_adder(std::make_shared<CatalogueItemAdder>(*this)),
      m_images(images),
      m_imageSize(std::move(imageSize))
{
}

CatalogueTools::~CatalogueTools() = default;

bool CatalogueTools::m_IsAddingItem(CQVRBaseApp_Edit& /*editor*/) { return m_adder->m_settings != nullptr; }

bool CatalogueTools::m_HasAdderPress(CQVRBaseApp_Edit& /*editor*/) { return m_adder->m_pressPhase != 0; }

void CatalogueTools::m_ClearAdderPress(CQVRBaseApp_Edit& /*editor*/) { m_adder->m_ForgetPressedButton(); }

bool CatalogueTools::m_PlaceAtPress(CQVRBaseApp_Edit& editor, const CMPoint& pixel, const CMPoint& plan)
{
    return m_adder->m_PlaceNewItemAt(editor, pixel, plan, m_adder->m_settings).placed;
}

void CatalogueTools::m_AdderPointerMove(CurrentCycle& cycle, const CMPoint& pixel, const CMPoint& plan)
{
    m_adder->m_OnDragFromButton(cycle, pixel, plan);
}

bool CatalogueTools::m_GhostMayStart(CQVRBaseApp_Edit& editor) { return m_adder->m_IsReadyForGhost(editor); }

std::shared_ptr<CAction> CatalogueTools::m_MakeStartGhost(CQVRBaseApp_Edit& /*editor*/, const CMPoint& plan)
{
    return m_adder->m_MakeStartGhostTracker(m_adder->m_settings, plan);
}

bool CatalogueTools::m_StartItemByShortcut(CQVRBaseApp_Edit& editor, const std::vector<KeyboardState>& keys,
                                           bool& several)
{
    const ShortcutLookupResult found = FindNewItemSettingsByShortcut(m_shortcutTable, m_catalogue, keys);
    // Without a match no addition starts and several keeps the value the caller gave it.
    if (!found.settings)
        return false;
    several = found.chosenAsDefault;
    m_adder->m_AddItemUsingSettings(editor, found.settings);
    return true;
}

std::shared_ptr<NewItemSettings> CatalogueTools::m_FindCatalogueEntry(CQVRBaseApp_Edit& /*editor*/,
                                                                      const std::string& key)
{
    return FindCatalogueEntry(m_catalogue, key);
}

ItemAdder* CatalogueTools::m_GetItemAdder(CQVRBaseApp_Edit& /*editor*/) { return m_adder.get(); }

CMPoint CatalogueTools::m_GetImageSize(CQVRBaseApp_Edit& /*editor*/, int32_t index)
{
    const CQVRPNG* image = m_images ? m_images->m_GetImage(index) : nullptr;
    // The sizer is optional, and calling an empty std::function would throw, so a missing sizer
    // gives a default point just as a missing image does.
    if (!image || !m_imageSize)
        return CMPoint();
    return m_imageSize(*image);
}

int32_t CatalogueTools::m_GetImageIndex(const std::string& id) const
{
    if (id.empty() || !m_images)
        return -1;
    // A dot anywhere counts as an extension: "bath" becomes "bath.png", while "bath.png" and
    // "bath.v2" are looked up unchanged.
    const std::string name = id.find('.') == std::string::npos ? id + ".png" : id;
    return m_images->m_GetImageIndex(m_images->m_loader, name);
}

std::shared_ptr<CatalogueTools> InstallCatalogueTools(CQVRBaseApp_Edit& editor, CPNGStore* images,
                                                      CatalogueTools::ImageSizer imageSize)
{
    auto tools = std::make_shared<CatalogueTools>(editor, images, std::move(imageSize));
    editor.m_SetCatalogueServices(tools);
    return tools;
}

} // namespace Tarvex::editor
