#pragma once

// The names of plan images: the name the render service is asked to draw
// (size, floor, crop, 3D and EPC marks, extension), the list of names one
// e-mail of images asks for, and the record the e-mail chain shares while it
// collects the stored images one after another.

#include <cstdint>
#include <string>
#include <vector>

class CFloor;
class CQVRBaseApp_Edit;

namespace Tarvex::editor {
struct SaveFormat;
}

namespace Tarvex::editor::ui {

// Shared by the steps of one e-mail of images: the names to make, in order,
// the one being made, and the stored names received so far.
struct CreateImagesInfo {
    std::vector<std::string> m_imageNames;
    int32_t m_currentIndex = 0;
    std::vector<std::string> m_blobNames;
};

// width "x" height (every "px" removed from both), "-3d" for 3D kind 1, "-"
// and the floor part, "-crop" (kind 1) or "-cropToLargest" (kind 2), "-epc",
// then "." and the extension.
std::string BuildImageFileName(const std::string& width, const std::string& height, const std::string& extension,
                               const std::string& floorPart, int32_t cropKind, int32_t kind3d, bool epc);

// The name of one image of the plan: of one floor ("f" and its place in the
// plan's floor list, -1 when it is not there, cropped as the format says) or,
// without a floor, of all floors ("all", never cropped). The extension is
// the format's in lower case; an EPC image of a PDF format is a JPG.
std::string MakeImageFileName(CQVRBaseApp_Edit& editor, const SaveFormat& format, const CFloor* floor, bool epc);

// The names an e-mail of the format's images asks the render service for:
// one "all" image when the format puts all floors on one image, else one per
// floor ("f0", "f1", ...; none without floors). Unlike MakeImageFileName the
// extension is upper case and the crop mark follows the format even for the
// all-floors image.
std::vector<std::string> MakeEmailImageNames(const SaveFormat& format, int32_t floorCount);

} // namespace Tarvex::editor::ui
