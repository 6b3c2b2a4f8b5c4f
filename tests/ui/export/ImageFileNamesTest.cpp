// Plan image names: the name of one image over size, resolution, format,
// floor (listed or not), crop, EPC and 3D; the names one e-mail of images
// asks for.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/SaveFormat.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "tests/headless/HeadlessEditor.h"
#include "ui/export/ImageFileNames.h"

namespace ImageFileNamesTest {

using Tarvex::editor::Save2D;
using Tarvex::editor::Save3D;
using Tarvex::editor::SaveFormat;
using Tarvex::editor::ui::BuildImageFileName;
using Tarvex::editor::ui::MakeEmailImageNames;
using Tarvex::editor::ui::MakeImageFileName;

// Sets in place the fields the image names are built from and leaves the rest as the format was
// constructed. The base reference lets one helper serve both Save2D and Save3D. In the cases
// below, type 0 comes out as JPG, 1 as PNG and 2 as PDF, while cropped 1 gives "crop" and 2 gives
// "cropToLargest".
void SetFormat(SaveFormat& format, int32_t dpi, double width, double height, int32_t type, int32_t cropped,
               bool allFloors)
{
    format.m_dpi = dpi;
    format.m_width = width;
    format.m_height = height;
    format.m_format = type;
    format.m_cropped = cropped;
    format.m_allFloors = allFloors;
}

TEST(BuildImageFileName, JoinsTheMarksInOrderAndDropsEveryPx)
{
    struct Case {
        const char* width;
        const char* height;
        const char* floor;
        int32_t crop;
        int32_t kind3d;
        bool epc;
        const char* expected;
    };
    // "px" is dropped wherever it stands, so "10px24" by "7px68px" reads 1024x768. Crop 1 and 2
    // leave a mark, but 3 is passed over like 0. The 3D mark needs kind 1; kind 2 is named like a
    // flat image.
    const Case cases[] = {
        {"1024px", "768px", "f0", 1, 0, false, "1024x768-f0-crop.png"},
        {"1024", "768", "f0", 1, 0, false, "1024x768-f0-crop.png"},
        {"10px24", "7px68px", "all", 0, 0, false, "1024x768-all.png"},
        {"11.0", "8.0", "all", 2, 0, false, "11.0x8.0-all-cropToLargest.png"},
        {"11.0", "8.0", "all", 3, 0, false, "11.0x8.0-all.png"},
        {"11.0", "8.0", "f2", 1, 1, true, "11.0x8.0-3d-f2-crop-epc.png"},
        {"800px", "600px", "all", 0, 2, false, "800x600-all.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildImageFileName(c.width, c.height, "png", c.floor, c.crop, c.kind3d, c.epc), c.expected)
            << c.expected;
    }
}

class ImageNamesOfPlan : public ::testing::Test {
protected:
    ImageNamesOfPlan()
    {
        CQVRData& plan = *editor.m_GetData();
        for (int i = 0; i < 3; ++i)
            plan.m_floors.push_back(CFloor::m_Create(plan));
        // Created from the same plan but not put in its floor list, so the search for its index
        // finds nothing and the name carries -1, as in "f-1".
        stray = CFloor::m_Create(plan);
    }
    // Valid for 0 to 2, the floors the constructor adds. The pointer is borrowed from the plan's
    // list.
    const CFloor* Floor(int index) { return editor.m_GetData()->m_floors[static_cast<std::size_t>(index)].get(); }

    // Declared before stray and so destroyed after it: the editor outlives the extra floor.
    tarvex_test::HeadlessEditor editor;
    std::shared_ptr<CFloor> stray;
};

TEST_F(ImageNamesOfPlan, OneImageIsNamedBySizeFloorCropAndLowerCaseExtension)
{
    Save2D pixels;
    SetFormat(pixels, 96, 1024, 768, 1, 1, false);
    Save2D print;
    SetFormat(print, 300, 11, 8, 0, 1, false);
    Save2D pdf;
    SetFormat(pdf, 300, 8, 11, 2, 2, true);
    Save3D render;
    // At 96 dpi the sides are written as whole numbers, so 1280.04 must read 1280; at 300 dpi they
    // keep one decimal, as in 11.0.
    SetFormat(render, 96, 1280.04, 720, 0, 0, true);
    struct Case {
        const SaveFormat* format;
        int floor; // -1: all floors, 9: a floor not in the plan
        bool epc;
        const char* expected;
    };
    // The floor argument, not m_allFloors, chooses between one floor and all: pixels has the flag
    // off yet a null floor gives "all", and render has it on yet is named f1.
    const Case cases[] = {
        {&pixels, 0, false, "1024x768-f0-crop.png"},
        {&pixels, 2, false, "1024x768-f2-crop.png"},
        // The all-floors image is never cropped.
        {&pixels, -1, false, "1024x768-all.png"},
        {&pixels, 9, false, "1024x768-f-1-crop.png"},
        {&print, -1, false, "11.0x8.0-all.jpg"},
        {&print, 1, true, "11.0x8.0-f1-crop-epc.jpg"},
        {&pdf, -1, false, "8.0x11.0-all.pdf"},
        // An EPC image of a PDF format is a JPG.
        {&pdf, -1, true, "8.0x11.0-all-epc.jpg"},
        {&pdf, 0, false, "8.0x11.0-f0-cropToLargest.pdf"},
        {&render, 1, false, "1280x720-3d-f1.jpg"},
    };
    for (const Case& c : cases) {
        // The two sentinels are resolved first, so Floor is called only with an index the plan
        // has.
        const CFloor* floor = c.floor < 0 ? nullptr : c.floor == 9 ? stray.get() : Floor(c.floor);
        EXPECT_EQ(MakeImageFileName(editor, *c.format, floor, c.epc), c.expected) << c.expected;
    }
}

TEST(MakeEmailImageNames, OneAllImageOrOneImagePerFloorWithUpperCaseExtension)
{
    Save2D all;
    SetFormat(all, 96, 1024, 768, 1, 1, true);
    Save2D separate;
    SetFormat(separate, 300, 11, 8, 0, 2, false);
    Save3D render;
    SetFormat(render, 96, 800, 600, 2, 0, false);
    Save2D unknownType;
    // Type 7 has no extension, yet the name keeps its dot: "640x480-all.".
    SetFormat(unknownType, 96, 640, 480, 7, 0, true);
    struct Case {
        const SaveFormat* format;
        int32_t floors;
        std::vector<std::string> expected;
    };
    // No floor is passed here, so m_allFloors decides. When set, one name results whatever the
    // floor count, even 0; when clear, the count gives f0 up to count - 1.
    const Case cases[] = {
        // All floors keep the crop mark here.
        {&all, 3, {"1024x768-all-crop.PNG"}},
        {&all, 0, {"1024x768-all-crop.PNG"}},
        {&separate, 3, {"11.0x8.0-f0-cropToLargest.JPG", "11.0x8.0-f1-cropToLargest.JPG", "11.0x8.0-f2-cropToLargest.JPG"}},
        // Separate floors of a plan without floors: nothing to ask for.
        {&separate, 0, {}},
        {&render, 2, {"800x600-3d-f0.PDF", "800x600-3d-f1.PDF"}},
        {&unknownType, 1, {"640x480-all."}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeEmailImageNames(*c.format, c.floors), c.expected);
    }
}

} // namespace ImageFileNamesTest
