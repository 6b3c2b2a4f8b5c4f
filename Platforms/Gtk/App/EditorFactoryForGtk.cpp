#include "Platforms/Gtk/App/EditorFactoryForGtk.h"

#include <cstdlib>

#include <glib.h>

#include "Platforms/Gtk/App/KeyboardInterpreterGtk.h"
#include "Platforms/Gtk/CQVRDrawTextMeasurerGtk.h"
#include "Platforms/Gtk/CQVRPNGGtk.h"
#include "api/ApiClient.h"
#include "api/ApiRequestsAsyncCpprest.h"
#include "api/cloud/CloudPlans.h"
#include "core/CCommonFile.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/PointerFrameServices.h"
#include "editor/RoomToolServices.h"
#include "editor/SettingsFile.h"
#include "editor/catalogue/CatalogueTools.h"
#include "editor/descriptions/AddRoomHint.h"
#include "editor/descriptions/Descriptions.h"
#include "editor/descriptions/PhraseBook.h"
#include "editor/epc/EpcTools.h"
#include "editor/epc/EpcTotalsDialogs.h"
#include "editor/items/ItemEditors.h"
#include "editor/items/ItemFactoryForTarvex.h"
#include "editor/menus/ItemMenus.h"
#include "editor/mesh/MeshEditor.h"
#include "editor/rooms/RoomTools.h"
#include "mesh/MeshService.h"
#include "model/CQVRData.h"
#include "strings/CreateStringsForLanguage.h"
#include "ui/CQVRIfcUI.h"
#include "ui/account/AccountDialogs.h"
#include "ui/toolbars/BottomToolbarRoles.h"
#include "ui/toolbars/Toolbars.h"
#include "ui/toolbars/UILinks.h"
#include "ui/toolbars/TopToolbarChoice.h"

namespace Tarvex::gtk {

std::unique_ptr<Tarvex::ItemFactory> EditorFactoryForGtk::m_CreateItemFactory(CQVRBaseApp_Edit& app)
{
    return std::make_unique<Tarvex::editor::ItemFactoryForTarvex>(app);
}

std::unique_ptr<Tarvex::editor::KeyboardInterpreter> EditorFactoryForGtk::m_CreateKeyboardInterpreter()
{
    return std::make_unique<KeyboardInterpreterGtk>();
}

void InstallEditorRoles(CQVRBaseApp_Edit& editor, std::shared_ptr<Tarvex::editor::ui::CQVRIfcUI> ui,
                        std::shared_ptr<Tarvex::editor::RoomToolServices> roomTools, Tarvex::mesh::MeshService& meshes,
                        CPNGStore* images)
{
    if (ui)
        editor.m_SetUiServices(std::move(ui));
    editor.m_GetData()->m_services.meshService = &meshes;
    if (roomTools)
        editor.m_SetRoomToolServices(std::move(roomTools));
    // The painter shows the angles of the wall under the pointer and the
    // wall a drag moves, as the pointer and the drag leave them.
    editor.m_SetFrameServices(std::make_shared<Tarvex::editor::PointerFrameServices>());
    // Items are edited, hit-tested and painted by their item editors.
    Tarvex::editor::InstallItemEditors(editor);
    // The open item menu: its layout, drawing, targets and keys.
    Tarvex::editor::InstallItemMenus(editor);
    // The description contents, made on the first pass with one section per
    // key of the built-in phrase book.
    Tarvex::editor::InstallDescriptions(editor, Tarvex::editor::MakePhraseBook());
    // The panel under the main item toolbar that offers QuickDraw and
    // wall-by-wall drawing (and a lidar scan where allowed).
    Tarvex::editor::ui::InstallAddRoomHint(editor);
    // The heat-loss labels of the energy view open their section menu and
    // pads; the wall-height pad shows the plan's recent heights.
    Tarvex::editor::InstallEpcTools(editor, [](CQVRBaseApp_Edit& app, Tarvex::editor::ui::HeatLossWallHeightPad& pad) {
        return std::shared_ptr<Tarvex::editor::ui::CppUIMain2>(Tarvex::editor::ui::MakeWallHeightLinks(app, pad));
    });
    // Mesh edits and the floor recalculations after them.
    Tarvex::editor::InstallMeshEditor(editor);
    // Items are added from the catalogue, with the icons of the image store.
    Tarvex::editor::InstallCatalogueTools(editor, images, [](const CQVRPNG& image) {
        const auto* decoded = dynamic_cast<const CQVRPNGGtk*>(&image);
        return decoded ? CMPoint(decoded->m_width, decoded->m_height) : CMPoint();
    });
    // The main item toolbar across the top of every opened plan; the energy
    // view's totals links open the EPC totals dialogs.
    const auto toolbars = Tarvex::editor::ui::InstallToolbars(editor);
    toolbars->m_makeEpcTotalsDialog = &Tarvex::editor::MakeEpcTotalsDialog;
    // The mode panels stand in for the main item toolbar while a room is
    // drawn, an item added or another mode is on; the compass panel is the
    // way out of editing the compass, which may now be offered.
    Tarvex::editor::ui::InstallModePanels(editor);
    if (auto* menus = Tarvex::editor::FindItemMenus(editor))
        menus->m_compassPanelInstalled = true;
    // Requests to the cloud and render services go over HTTPS through
    // cpprestsdk (nowhere while config.txt names no service address).
    Tarvex::editor::api::InstallApiClient(editor, &Tarvex::editor::api::ApiRequestsAsyncCpprest::m_Make);
    // A log-in shows its failures in the log-in dialog and opens one when
    // none asked.
    Tarvex::editor::ui::InstallAccountDialogs(editor);
    // Auto-save files are offered at start-up and cleared once a plan is
    // safe; plans are kept offline while the service cannot take them.
    Tarvex::editor::cloud::InstallCloudPlans(editor);
    // The bottom toolbar's save and finish go to the service, or offline,
    // and open the log-in dialog when no one is logged in.
    Tarvex::editor::ui::InstallBottomToolbarRoles(editor, *toolbars);
}

std::string LocaleNameFromLanguageName(const std::string& languageName)
{
    std::string name = languageName.substr(0, languageName.find_first_of(".@"));
    for (char& c : name)
        if (c == '_')
            c = '-';
    return name;
}

std::string FindImagePack(const std::string& programPath)
{
    const char* chosen = std::getenv("TARVEX_IMAGE_PACK");
    if (!(chosen && *chosen) && !programPath.empty()) {
        const std::string installed
            = CCommonFile::m_CombinePath(CCommonFile::m_GetFolder(programPath), "../share/tarvex/tarvex-images.pack");
        if (CCommonFile::m_FileExists(installed))
            return installed;
    }
    return PNGStoreGtk::m_DefaultPackPath();
}

EditorArguments MakeEditorArguments(int32_t screenDpi)
{
    EditorArguments arguments;
    arguments.dataFolder = CCommonFile::m_GetLocalDataFolder();
    arguments.factory = std::make_unique<EditorFactoryForGtk>();
    arguments.measurer = std::make_unique<CQVRDrawTextMeasurerGtk>(screenDpi);
    const char* const* languages = g_get_language_names();
    const std::string first = languages && languages[0] ? languages[0] : "";
    arguments.language = Tarvex::editor::LanguageForLocaleName(LocaleNameFromLanguageName(first));
    arguments.configuration = std::make_shared<Tarvex::editor::ConfigFile>(CCommonFile::m_GetConfigFolder());
    char* program = g_file_read_link("/proc/self/exe", nullptr);
    arguments.images = std::make_unique<PNGStoreGtk>(FindImagePack(program ? program : ""));
    g_free(program);
    arguments.roomTools = std::make_shared<Tarvex::editor::RoomTools>();
    arguments.ui = std::make_shared<Tarvex::editor::ui::CQVRIfcUI>();
    return arguments;
}

} // namespace Tarvex::gtk
