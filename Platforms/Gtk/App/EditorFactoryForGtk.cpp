#include "Platforms/Gtk/App/EditorFactoryForGtk.h"

#include <cstdlib>

#include <glib.h>

#include "Platforms/Gtk/App/KeyboardInterpreterGtk.h"
#include "Platforms/Gtk/CQVRDrawTextMeasurerGtk.h"
#include "core/CCommonFile.h"
#include "editor/SettingsFile.h"
#include "editor/items/ItemFactoryForTarvex.h"
#include "editor/rooms/RoomTools.h"
#include "strings/CreateStringsForLanguage.h"
#include "ui/CQVRIfcUI.h"

namespace Tarvex::gtk {

std::unique_ptr<Tarvex::ItemFactory> EditorFactoryForGtk::m_CreateItemFactory(CQVRBaseApp_Edit& app)
{
    return std::make_unique<Tarvex::editor::ItemFactoryForTarvex>(app);
}

std::unique_ptr<Tarvex::editor::KeyboardInterpreter> EditorFactoryForGtk::m_CreateKeyboardInterpreter()
{
    return std::make_unique<KeyboardInterpreterGtk>();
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
