// A small plan written as the full plan description with the descriptions
// as its describer: the room blocks, contents sentences, bullets and item
// sub-type names come from the descriptions.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "editor/descriptions/Descriptions.h"
#include "model/items/fittings/CRoomItemFireplace.h"
#include "model/items/fittings/CRoomItemRadiator.h"
#include "model/items/openings/CRoomItemDoorKinds.h"
#include "model/items/openings/CRoomItemWindowKinds.h"
#include "persistence/CTagBuffer.h"
#include "persistence/DescriptionXml.h"
#include "tests/editor/descriptions/DescriptionFixture.h"

namespace DescriptionXmlWithDescriptionsTest {

using tarvex_test::descriptions::DescriptionPlan;

// Follows one small plan through the writer and looks for fragments of the result, so the
// surrounding markup can change without breaking the test.
TEST(DescriptionXmlWithDescriptions, TheFullFormCarriesTheRoomTextsAndBullets)
{
    // Declared before the plan, which keeps its address as describer, so it is destroyed after the
    // plan.
    Tarvex::editor::Descriptions descriptions(nullptr);
    DescriptionPlan plan;
    plan.plan->m_services.describer = &descriptions;
    plan.plan->m_documentOpen = 1;
    auto hall = plan.Room("Hall", 0);
    auto lounge = plan.Room("Lounge", 6);
    auto bedroom = plan.Room("Bedroom", 1);
    auto radiator = std::make_shared<CRoomItemRadiator>(hall, plan.plan.get(), 0);
    // Added by hand, the radiator needs both sides of the link: its own room and its place in the
    // room's list.
    radiator->m_room = hall;
    hall->m_items.push_back(radiator);
    auto door = plan.Add<CRoomItemDoorSingle>(hall);
    DescriptionPlan::Lead(*door, lounge);
    plan.Add<CRoomItemFireplace>(lounge, 0, 0, 0);
    auto window = plan.Add<CRoomItemWindowNormal>(lounge, 2);
    window->m_glazed = 5;
    // These marks are the source of both the "uPVC Double Glazing" bullet and the words "Double
    // glazed" in the lounge sentence.
    window->m_contentsMarked = "{Window!Glazing!Double}{Window!Glazing!Glazed}{Window!Material!PVCu}";
    plan.Text(bedroom, 0, 5, "Fitted <wardrobes> & drawers");

    CTagBuffer buffer;
    DescriptionSources sources;
    sources.programVersion = "1.2.3.4";
    WriteDescriptionXml(buffer, sources, *plan.plan, "2025032000", false);
    const std::string& xml = buffer.m_GetText();
    // Setting this variable prints the whole document, which helps when a fragment is not found.
    if (std::getenv("TARVEX_PRINT_DESCRIPTION"))
        std::printf("%s\n", xml.c_str());
    // The lounge sentence names the window first although the fireplace was added first. The
    // bedroom text gains a closing full stop.
    for (const char* expected : {"<BULLET>1 Bedroom</BULLET>", "<BULLET>uPVC Double Glazing</BULLET>",
                                 "<CONTENTS>Radiator, door to:</CONTENTS>", "<CONTENTS>Double glazed window to front, fireplace.</CONTENTS>",
                                 "Fitted &lt;wardrobes&gt; &amp; drawers."}) {
        EXPECT_NE(xml.find(expected), std::string::npos) << expected << "\n" << xml;
    }
    // The escaped form alone is not enough: the raw text must not appear elsewhere either.
    EXPECT_EQ(xml.find("<wardrobes>"), std::string::npos);
}

} // namespace DescriptionXmlWithDescriptionsTest
