// Where an image preview sits: beside a dialog (a strip of 250 pixels kept
// free on the right) or across the whole view, in the format's proportions.

#include <gtest/gtest.h>

#include "editor/ImagePreviewLayout.h"
#include "editor/SaveFormat.h"

namespace ImagePreviewLayoutTest {

using Tarvex::editor::Save2D;

Save2D Format(double width, double height)
{
    Save2D format;
    format.m_width = width;
    format.m_height = height;
    return format;
}

TEST(ImagePreviewLayout, BesideADialogAndAcrossTheView)
{
    const CMRect client(0, 0, 1024, 768);
    struct Case {
        const char* name;
        CRealRect rect;
        CRealRect expected;
    };
    const Case cases[] = {
        {"landscape", Tarvex::editor::ComputePreviewImageRect(client, Format(11, 8), false),
         CRealRect(48, 137.5, 726, 630.5)},
        {"portrait", Tarvex::editor::ComputePreviewImageRect(client, Format(8, 11), false),
         CRealRect(142.5, 48, 631.5, 720)},
        {"lowered under a title", Tarvex::editor::ComputePreviewImageRect(client, Format(11, 8), true),
         CRealRect(48, 157.5, 726, 650.5)},
        {"across the view", Tarvex::editor::GetImagePreviewRect(client, Format(11, 8)),
         CRealRect(112, 113, 912, 695)},
        // A format without a size gives an empty rectangle at the centre.
        {"no size", Tarvex::editor::ComputePreviewImageRect(client, Format(0, 8), false),
         CRealRect(387, 384, 387, 384)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rect, c.expected);
    }
}

} // namespace ImagePreviewLayoutTest
