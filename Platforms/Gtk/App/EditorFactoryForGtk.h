#pragma once

// The composition root: what the program makes for the editor on GTK. The
// editor's constructor arguments come from one function, so that later parts
// (the UI root, toolbars, menus, the editor's item factory, the request
// layer) join in one place.

#include <cstdint>
#include <memory>
#include <string>

#include "Platforms/Gtk/PNGStoreGtk.h"
#include "core/SettingsSource.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/IEditorFactory.h"

class CPNGStore;

namespace Tarvex::editor {
class RoomToolServices;
}

namespace Tarvex::mesh {
class MeshService;
}

namespace Tarvex::editor::ui {
class CQVRIfcUI;
}

namespace Tarvex::gtk {

class EditorFactoryForGtk : public Tarvex::editor::IEditorFactory {
public:
    // The editor's item factory (rooms, walls, titles, measures, the compass;
    // items on walls through the walls' creators).
    std::unique_ptr<Tarvex::ItemFactory> m_CreateItemFactory(CQVRBaseApp_Edit& app) override;
    std::unique_ptr<Tarvex::editor::KeyboardInterpreter> m_CreateKeyboardInterpreter() override;
};

struct EditorArguments {
    std::string dataFolder;
    std::unique_ptr<Tarvex::editor::IEditorFactory> factory;
    std::unique_ptr<CQVRDrawTextMeasurer> measurer;
    int32_t language = 0;
    std::shared_ptr<const Tarvex::SettingsSource> configuration;
    std::unique_ptr<PNGStoreGtk> images;
    // The room-tool role (the room tools).
    std::shared_ptr<Tarvex::editor::RoomToolServices> roomTools;
    // The toolkit's UI object, which the view sets as the editor's UI role.
    std::shared_ptr<Tarvex::editor::ui::CQVRIfcUI> ui;
};

// The data folder, the factory, the text measurer at the screen's DPI, the
// language (German for the locale "de-DE"), config.txt of the configuration
// folder, the image pack, the room tools and the toolkit's UI object
// (without a control factory: native text boxes and drop-downs are not
// made on this platform yet).
EditorArguments MakeEditorArguments(int32_t screenDpi);

// Fills the editor's roles as the program does: the UI object (when given,
// with its control factory already set) and the room tools (when given), the
// mesh service for every plan the editor makes (each copies the services of
// its first), the item editors, the item menus, the mesh editor, the
// catalogue tools with the image store's icons (none without a store), the
// toolbars and the mode panels with the compass panel, and the request layer
// over the program's HTTPS transport. The view calls it;
// anything that needs the program's editor without a display calls it too.
void InstallEditorRoles(CQVRBaseApp_Edit& editor, std::shared_ptr<Tarvex::editor::ui::CQVRIfcUI> ui,
                        std::shared_ptr<Tarvex::editor::RoomToolServices> roomTools, Tarvex::mesh::MeshService& meshes,
                        CPNGStore* images);

// The user's locale name in the form "de-DE", from the first of GLib's
// language names ("de_DE.UTF-8" gives "de-DE").
std::string LocaleNameFromLanguageName(const std::string& languageName);

// The image pack: $TARVEX_IMAGE_PACK when set, else the installed pack
// beside the program (../share/tarvex/), else the one the build wrote.
std::string FindImagePack(const std::string& programPath);

} // namespace Tarvex::gtk
