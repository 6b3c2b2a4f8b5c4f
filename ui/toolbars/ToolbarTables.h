#pragma once

// The button tables of the item toolbars, as data: which catalogue entry (or
// image) each button shows, at what size, row by row. The toolbar classes
// build their widgets from these tables; the tests read them too.

#include <cstdint>
#include <string>
#include <vector>

class CQVRBaseApp_Edit;

namespace Tarvex::editor::ui {

// Where a button's catalogue id comes from: the id as written, or the
// catalogue's id for the current option flags (the plain window and the
// radiator group have thin-icon ids under an option).
enum class ButtonId { AsWritten, PlainWindow, RadiatorGroup };

// One cell of a sub-toolbar: an add-item button of the catalogue entry, or
// (the compass cell of "more") the image button that starts editing the
// plan's compass.
struct ItemButtonEntry {
    const char* id = "";
    int32_t width = 48;
    int32_t height = 48;
    ButtonId source = ButtonId::AsWritten;
    bool compass = false;
};

struct SubToolbarTable {
    // The class name, which is also the sub-toolbar's name.
    const char* name = "";
    int32_t width = 0;
    int32_t height = 0;
    int32_t horizontalMode = 3;
    int32_t verticalMode = 4;
    std::vector<std::vector<ItemButtonEntry>> rows;
    // The row built only with the SVG option on; -1 for none.
    int32_t svgRow = -1;
};

// Every sub-toolbar built from a table: the eleven item groups, toilets,
// windows and the four stairs layouts (the stairs chooser is built by hand).
const std::vector<SubToolbarTable>& SubToolbarTables();
// The table of the name; throws std::out_of_range for an unknown name.
const SubToolbarTable& SubToolbarTableNamed(const std::string& name);

// The catalogue id of the button for the editor's option flags.
std::string ResolveButtonId(const CQVRBaseApp_Edit& app, const ItemButtonEntry& button);
std::string ResolveButtonId(bool thinIcons, const ItemButtonEntry& button);

// The main item toolbar: groups of fixed width, separated by one-pixel
// lines, each holding its buttons in cells of equal width; every button is
// 48 pixels high.
enum class MainButtonKind { AddItem, Image };

struct MainButtonEntry {
    MainButtonKind kind = MainButtonKind::AddItem;
    const char* id = "";
    int32_t width = 0;
    ButtonId source = ButtonId::AsWritten;
    // The name of the sub-toolbar the button opens.
    const char* opens = "";
};

struct MainGroupEntry {
    int32_t width = 0;
    std::vector<MainButtonEntry> buttons;
};

const std::vector<MainGroupEntry>& MainToolbarGroups();

// The main toolbar's button height and the height of its button row.
inline constexpr int32_t s_mainButtonHeight = 48;
inline constexpr int32_t s_mainRowHeight = 62;

// The stairs chooser: four group buttons (image, width, the layouts
// sub-toolbar it opens) and the spiral stairs button.
struct ChooserGroupEntry {
    const char* image = "";
    int32_t width = 48;
    const char* opens = "";
};
const std::vector<ChooserGroupEntry>& StairsChooserGroups();
inline constexpr const char* s_stairsChooserName = "UITTSubStairsCpp";
inline constexpr const char* s_spiralStairsId = "stairsspiral.png";
inline constexpr int32_t s_stairsChooserWidth = 400;
inline constexpr int32_t s_stairsChooserHeight = 75;

// The option switch that shows the SVG items ("showSvgItems", "testmode").
inline constexpr std::size_t s_svgItemsOptionFlag = 14;

} // namespace Tarvex::editor::ui
