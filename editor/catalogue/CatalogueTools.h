#pragma once

// The catalogue role of one editor: the item catalogue, its shortcut table
// and the item adder, made together when the tools are made (from the texts
// of the editor's language). The add-item toolbar "tt_withcancel" comes from
// a panel maker the toolbars implement; without one no toolbar is shown.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/CatalogueServices.h"
#include "editor/catalogue/CatalogueItemAdder.h"
#include "editor/catalogue/ItemCatalogue.h"
#include "editor/catalogue/Shortcuts.h"

class CPNGStore;
class CQVRPNG;

namespace Tarvex::editor {

class FramePanel;

// The name of the top toolbar shown while an item is added.
inline constexpr const char* s_addItemToolbarName = "tt_withcancel";

// Makes the add-item toolbar from the entry's hints; none by default.
class CataloguePanels {
public:
    CataloguePanels() = default;
    virtual ~CataloguePanels() = default;
    CataloguePanels(const CataloguePanels&) = delete;
    CataloguePanels& operator=(const CataloguePanels&) = delete;

    virtual std::shared_ptr<FramePanel> m_MakeAddItemToolbar(CQVRBaseApp_Edit& /*editor*/,
                                                             const std::vector<std::string>& /*hints*/)
    {
        return {};
    }
};

class CatalogueTools : public CatalogueServices {
public:
    // The pixel size of an image of the store.
    using ImageSizer = std::function<CMPoint(const CQVRPNG&)>;

    // The catalogue from the editor's texts and option flags; the image store
    // (not owned, may be null) gives the ghosts their icons.
    CatalogueTools(CQVRBaseApp_Edit& editor, CPNGStore* images, ImageSizer imageSize = {});
    ~CatalogueTools() override;

    bool m_IsAddingItem(CQVRBaseApp_Edit& editor) override;
    bool m_HasAdderPress(CQVRBaseApp_Edit& editor) override;
    void m_ClearAdderPress(CQVRBaseApp_Edit& editor) override;
    bool m_PlaceAtPress(CQVRBaseApp_Edit& editor, const CMPoint& pixel, const CMPoint& plan) override;
    void m_AdderPointerMove(CurrentCycle& cycle, const CMPoint& pixel, const CMPoint& plan) override;
    bool m_GhostMayStart(CQVRBaseApp_Edit& editor) override;
    std::shared_ptr<CAction> m_MakeStartGhost(CQVRBaseApp_Edit& editor, const CMPoint& plan) override;
    bool m_StartItemByShortcut(CQVRBaseApp_Edit& editor, const std::vector<KeyboardState>& keys,
                               bool& several) override;
    std::shared_ptr<NewItemSettings> m_FindCatalogueEntry(CQVRBaseApp_Edit& editor, const std::string& key) override;
    ItemAdder* m_GetItemAdder(CQVRBaseApp_Edit& editor) override;
    CMPoint m_GetImageSize(CQVRBaseApp_Edit& editor, int32_t index) override;

    void m_SetPanels(std::shared_ptr<CataloguePanels> panels) { m_panels = std::move(panels); }
    // The index of the catalogue id's image in the store (".png" appended to
    // an id without "."); -1 for an empty id or without a store.
    int32_t m_GetImageIndex(const std::string& id) const;

    const ItemCatalogue& m_GetCatalogue() const { return m_catalogue; }
    const ShortcutTable& m_GetShortcutTable() const { return m_shortcutTable; }
    CatalogueItemAdder& m_GetAdder() { return *m_adder; }
    CataloguePanels* m_GetPanels() const { return m_panels.get(); }

private:
    ItemCatalogue m_catalogue;
    ShortcutTable m_shortcutTable;
    std::shared_ptr<CatalogueItemAdder> m_adder;
    CPNGStore* m_images = nullptr;
    ImageSizer m_imageSize;
    std::shared_ptr<CataloguePanels> m_panels;
};

// The catalogue tools made for the editor and set as its catalogue role.
std::shared_ptr<CatalogueTools> InstallCatalogueTools(CQVRBaseApp_Edit& editor, CPNGStore* images,
                                                      CatalogueTools::ImageSizer imageSize = {});

} // namespace Tarvex::editor
