// Saving and restoring the picture of the drawing surface.

#include <gtest/gtest.h>

#include "GtkTestSupport.h"
#include "Platforms/Gtk/CQVRDrawScreenSaveGtk.h"

using namespace GtkTest;

// A restore with nothing saved must report InvalidParameter and leave the surface alone, so the
// pixel in the middle still has the green of the clear.
TEST(ScreenSaveGtk, RestoreBeforeAnySaveFailsAndDrawsNothing)
{
    DrawingEditorGtk surface(NeutralMapping(), 50, 50);
    surface.m_Clear(Green);
    auto save = surface.m_CreateScreenSave();
    EXPECT_EQ(save->m_RestoreScreen(surface), CQVRDrawScreenSaveBase::Status::InvalidParameter);
    EXPECT_EQ(surface.m_GetPixelColour(25, 25), static_cast<uint32_t>(Green));
}

TEST(ScreenSaveGtk, RestoreReproducesTheSavedPixelsAndCanBeRepeated)
{
    DrawingEditorGtk surface(NeutralMapping(), 60, 40);
    surface.m_Clear(White);
    // The slanted edges and the 0.7 opacity give blended colours, so the comparison covers more
    // than flat fills.
    surface.m_FillPolygonSkia({CRealPoint(5, 5), CRealPoint(55, 10), CRealPoint(20, 35)}, Red, 1, 0.7f);
    std::vector<uint32_t> before;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            before.push_back(surface.m_GetPixelColour(x, y));

    auto save = surface.m_CreateScreenSave();
    ASSERT_EQ(save->m_SaveScreen(surface), CQVRDrawScreenSaveBase::Status::Ok);
    // Two rounds from one save show that a restore does not use the save up. The half-opaque blue
    // changes the picture each time, so the second round cannot pass on what the first one left.
    for (int round = 0; round < 2; ++round) {
        surface.m_FillRect(CRealRect(0, 0, 60, 40), Blue, 0.5f);
        ASSERT_EQ(save->m_RestoreScreen(surface), CQVRDrawScreenSaveBase::Status::Ok);
        std::vector<uint32_t> after;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                after.push_back(surface.m_GetPixelColour(x, y));
        EXPECT_EQ(after, before) << round;
    }
}

TEST(ScreenSaveGtk, SecondSaveReplacesTheFirst)
{
    DrawingEditorGtk surface(NeutralMapping(), 20, 20);
    surface.m_Clear(Red);
    auto save = surface.m_CreateScreenSave();
    ASSERT_EQ(save->m_SaveScreen(surface), CQVRDrawScreenSaveBase::Status::Ok);
    // Three colours tell the outcomes apart: red would mean the first save was kept, blue that the
    // restore did nothing, green that the second save won.
    surface.m_Clear(Green);
    ASSERT_EQ(save->m_SaveScreen(surface), CQVRDrawScreenSaveBase::Status::Ok);
    surface.m_Clear(Blue);
    ASSERT_EQ(save->m_RestoreScreen(surface), CQVRDrawScreenSaveBase::Status::Ok);
    EXPECT_EQ(surface.m_GetPixelColour(10, 10), static_cast<uint32_t>(Green));
}

TEST(ScreenSaveGtk, SavesTheClientAreaOnly)
{
    DrawingEditorGtk::Settings settings;
    // The client area is 10 x 10 in an image of 20 x 20. After the restore (5, 5) is red again,
    // while (15, 15), outside it, keeps the later blue.
    settings.clientRect = CMRect(0, 0, 10, 10);
    DrawingEditorGtk surface(nullptr, NeutralMapping(), 20, 20, nullptr, nullptr, settings);
    surface.m_Clear(Red);
    auto save = surface.m_CreateScreenSave();
    ASSERT_EQ(save->m_SaveScreen(surface), CQVRDrawScreenSaveBase::Status::Ok);
    surface.m_Clear(Blue);
    ASSERT_EQ(save->m_RestoreScreen(surface), CQVRDrawScreenSaveBase::Status::Ok);
    EXPECT_EQ(surface.m_GetPixelColour(5, 5), static_cast<uint32_t>(Red));
    EXPECT_EQ(surface.m_GetPixelColour(15, 15), static_cast<uint32_t>(Blue));

    // A surface without any area has nothing to save, and the save itself reports it.
    DrawingEditorGtk empty(NeutralMapping(), 0, 0);
    EXPECT_EQ(empty.m_CreateScreenSave()->m_SaveScreen(empty), CQVRDrawScreenSaveBase::Status::InvalidParameter);
}

// A window's frame: opaque and at the screen's double scale. The save keeps
// every pixel of the image (two a unit each way), not a picture scaled down
// to the units and up again.
TEST(ScreenSaveGtk, AnOpaqueDoubleScaleImageIsRestoredPixelForPixel)
{
    DrawingEditorGtk::Settings settings;
    settings.opaque = true;
    // 30 x 20 units at scale 2 make 60 x 40 pixels, hence the loop limits below and the last pixel
    // (59, 39).
    settings.deviceScale = 2;
    DrawingEditorGtk surface(nullptr, NeutralMapping(), 30, 20, nullptr, nullptr, settings);
    surface.m_Clear(White);
    surface.m_FillPolygonSkia({CRealPoint(2, 2), CRealPoint(28, 5), CRealPoint(10, 18)}, Red, 1, 0.7f);
    // Alpha goes into the top byte above the 24 colour bits, so one comparison checks both: opaque
    // white becomes 0xFFFFFFFF.
    const auto pixels = [&] {
        std::vector<uint32_t> all;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                all.push_back(surface.m_GetPixelColour(x, y) | uint32_t(surface.m_GetPixelAlpha(x, y)) << 24);
        return all;
    };
    const std::vector<uint32_t> before = pixels();

    auto save = surface.m_CreateScreenSave();
    ASSERT_EQ(save->m_SaveScreen(surface), CQVRDrawScreenSaveBase::Status::Ok);
    // Drawing is in units, so this rectangle covers all 60 x 40 pixels.
    surface.m_FillRect(CRealRect(0, 0, 30, 20), Blue, 0.5f);
    ASSERT_EQ(save->m_RestoreScreen(surface), CQVRDrawScreenSaveBase::Status::Ok);
    EXPECT_EQ(pixels(), before);
    EXPECT_EQ(surface.m_GetPixelAlpha(59, 39), 255);
}
