/*
 * Composes image names from size, floor and marks, so that the name alone tells what is to be
 * drawn. BuildImageFileName fixes the order of the parts, and the two Make functions choose the
 * parts for a single image or for a whole e-mail. They keep no state, and equal input gives equal
 * names.
 */
#include "ui/export/ImageFileNames.h"

#include <algorithm>

#include <string>
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/SaveFormat.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"

namespace Tarvex::editor::ui {

namespace ImageFileNamesDetail {

std::string WithoutPx(std::string text)
{
    // The search resumes where the pair was erased, because the text behind it has moved there:
    // "800px" becomes "800".
    for (std::size_t at = text.find("px"); at != std::string::npos; at = text.find("px", at))
        text.erase(at, 2);
    return text;
}

std::string LowerCase(std::string text)
{
    // Only A to Z change, whatever the locale; other bytes stay as they are.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace ImageFileNamesDetail

std::string BuildImageFileName(const std::string& width, const std::string& height, const std::string& extension,
                               const std::string& floorPart, int32_t cropKind, int32_t kind3d, bool epc)
{
    // For example "800px", "582px", "png" and "f0" with crop kind 1, 3D kind 1 and no EPC give
    // "800x582-3d-f0-crop.png". Other crop kinds than 1 and 2 add no mark.
    std::string name = ImageFileNamesDetail::WithoutPx(width);
    name += 'x';
    name += ImageFileNamesDetail::WithoutPx(height);
    if (kind3d == 1)
        name += "-3d";
    name += '-';
    name += floorPart;
    if (cropKind == 1)
        name += "-crop";
    else if (cropKind == 2)
        name += "-cropToLargest";
    if (epc)
        name += "-epc";
    name += '.';
    name += extension;
    return name;
}

std::string MakeImageFileName(CQVRBaseApp_Edit& editor, const SaveFormat& format, const CFloor* floor, bool epc)
{
    std::string floorPart = "all";
    int32_t cropKind = 0;
    if (floor) {
        // The -1 also stays when the editor has no plan, and the floor part is then "f-1".
        int32_t index = -1;
        if (const CQVRData* plan = editor.m_GetData()) {
            const auto& floors = plan->m_floors;
            // Floors are compared by address, so the caller must pass the plan's own object; a
            // copy of a floor is not found.
            const auto found
                = std::find_if(floors.begin(), floors.end(), [&](const auto& entry) { return entry.get() == floor; });
            if (found != floors.end())
                index = static_cast<int32_t>(found - floors.begin());
        }
        floorPart = "f";
        floorPart += std::to_string(index);
        cropKind = format.m_cropped;
    }
    return BuildImageFileName(FormatImageSizeNumber(format.m_dpi, format.m_width),
                              FormatImageSizeNumber(format.m_dpi, format.m_height),
                              ImageFileNamesDetail::LowerCase(ImageFormatName(format.m_format, epc)), floorPart,
                              cropKind, format.m_is3d, epc);
}

std::vector<std::string> MakeEmailImageNames(const SaveFormat& format, int32_t floorCount)
{
    const std::string width = FormatImageSize(format.m_dpi, format.m_width);
    const std::string height = FormatImageSize(format.m_dpi, format.m_height);
    const std::string extension = ImageFormatName(format.m_format, false);
    std::vector<std::string> names;
    if (format.m_allFloors) {
        names.push_back(BuildImageFileName(width, height, extension, "all", format.m_cropped, format.m_is3d, false));
        return names;
    }
    for (int32_t index = 0; index < floorCount; ++index) {
        std::string floorPart = "f";
        floorPart += std::to_string(index);
        names.push_back(BuildImageFileName(width, height, extension, floorPart, format.m_cropped, format.m_is3d, false));
    }
    return names;
}

} // namespace Tarvex::editor::ui
