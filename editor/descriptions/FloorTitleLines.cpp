// Floor title lines: name, area and square-area groups.

#include "editor/descriptions/FloorTitleLines.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "mesh/Mesh.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/PlanSettings.h"
#include "model/items/AreaTexts.h"
#include "model/items/CRoomItemTitleFloor.h"

namespace Tarvex::editor {

namespace {

// Turns a floor into the text lines of its title, each with a height: the name, then the area,
// then one line for each further area group. Heights come from the plan's base text height when
// that is positive, and otherwise from its font size. The name and the area have rules of their
// own, and the group lines are scaled from the area line. A floor without a plan has no settings
// to go by and gets its name alone.
std::string LowerCaseAscii(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Searches the source and not the result, so inserted text is never scanned again. "Approx. 50 sq
// m" becomes "Main area: approx. 50 sq m".
std::string ReplaceApprox(const std::string& text)
{
    static const std::string from = "Approx. ";
    static const std::string to = "Main area: approx. ";
    std::string result;
    std::size_t pos = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, pos)) {
        result.append(text, pos, at - pos);
        result += to;
        pos = at + from.size();
    }
    result.append(text, pos);
    return result;
}

std::string AreaText(const PlanSettings& settings, const AreaFormatStrings& formats, int64_t area)
{
    // Without metres the answer is feet, even if the feet setting is off too, so an area is always
    // shown in some unit.
    if (!settings.floorPlanShowsMetres)
        return FormatAreaFeetOnly(formats, area);
    if (settings.floorPlanShowsFeet)
        return FormatAreaBoth(formats, area);
    return FormatAreaMetresOnly(formats, area);
}

} // namespace

std::vector<FloorTitleLine> BuildFloorTitleLines(const CFloor& floor, const AreaFormatStrings& formats,
                                                 bool writingDescription)
{
    const CQVRData* plan = floor.m_GetData();
    const auto* title = dynamic_cast<const CRoomItemTitleFloor*>(floor.m_titleItem.get());
    std::vector<FloorTitleLine> lines;
    const std::string name = title ? title->m_GetFloorName() : std::string("(Unknown Floor)");
    if (!plan) {
        lines.push_back({name, 235});
        return lines;
    }
    const PlanSettings& settings = plan->m_settings;
    // Heights in 64 bits: the base height comes from the plan file.
    const int64_t base = settings.baseTextHeight;
    int64_t nameHeight = 0;
    if (base > 0) {
        // Multiplies before dividing to lose less to rounding. A base of 180 gives a name height
        // of 240, an area height of 150 / 1.2 = 125 and a group height of 75.
        nameHeight = 4 * base / 3;
    } else {
        switch (settings.fontSize) {
        case 0: nameHeight = 118; break;
        case 1: nameHeight = 178; break;
        case 3: nameHeight = 356; break;
        case 4: nameHeight = 475; break;
        default: nameHeight = 235; break;
        }
    }
    // A very large base height can pass the 32-bit range once scaled, so it is held at the limit
    // instead of wrapping.
    auto clamp = [](int64_t value) {
        return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    };
    lines.push_back({name, clamp(nameHeight)});

    int64_t area = 0;
    if (floor.m_mesh) {
        if (writingDescription)
            area = floor.m_GetTotalArea(std::nullopt, *plan);
        else
            area = std::llround(floor.m_mesh->m_GetSquareAreaGroupArea(1, *plan));
    }
    int64_t h = 0;
    if (base > 0) {
        h = 5 * base / 6;
    } else {
        const int64_t v = PlanSettings::kPointSizes[static_cast<std::size_t>(settings.m_GetFontSizeIndex())];
        // The general rule would give 178 and 214 for sizes 5 and 6 as well, but 285 for 8, which
        // is set to 283. Size 10 gives 356, and the area line is then 296 high.
        h = v == 5 ? 178 : v == 6 ? 214 : v == 8 ? 283 : v * 214 / 6;
    }
    const int64_t areaHeight = static_cast<int64_t>(static_cast<double>(h) / 1.2);
    // Group 1 is the floor's main area, which the area line already shows;
    // the other groups are the parts measured apart.
    auto groups = floor.m_GetAreaGroupTotals(*plan);
    const std::string mainGroup = plan->m_GetSquareAreaGroupName(1);
    // Matched by name, so any group that bears the main group's name is dropped.
    std::erase_if(groups, [&](const auto& group) { return group.first == mainGroup; });
    std::string areaText = AreaText(settings, formats, area);
    // The area is called the main area only when other groups follow it.
    if (!groups.empty())
        areaText = ReplaceApprox(areaText);
    lines.push_back({areaText, clamp(areaHeight)});

    const int64_t groupHeight = 3 * areaHeight / 5;
    // Both parts are put in lower case since they continue a sentence: "Garage" with "Approx. 18
    // sq m" reads "Plus garage, approx. 18 sq m".
    for (const auto& [groupName, groupArea] : groups)
        lines.push_back({"Plus " + LowerCaseAscii(groupName) + ", "
                             + LowerCaseAscii(AreaText(settings, formats, groupArea)),
                         clamp(groupHeight)});
    return lines;
}

} // namespace Tarvex::editor
