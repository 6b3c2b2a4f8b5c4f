// The saved-plan container: its exact text, the partner's "source", hostile
// names, the packed plan decoded back, and the energy view put back.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/CBase64.h"
#include "core/Compression.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "persistence/CTagBuffer.h"
#include "persistence/DescriptionXml.h"
#include "tests/editor/DocumentFixture.h"

namespace {

using nlohmann::json;
using tarvex_test::DocumentFixture;

// These tests take the text that m_GetDocumentAsXml returns and compare it with text put together
// in the test itself. Description() supplies the middle part by running WriteDescriptionXml over
// the same plan, so the comparison covers the wrapping around the description rather than its
// content. The editor, Plan() and Call() come from the fixture and are shared state: a test opens
// the two rooms first, then sets the call or the plan, then asks for the container. For the packed
// form, the qvrfile element is taken out and decoded back to JSON.
class SavedPlanContainer : public DocumentFixture {
protected:
    // The description the container places, written as the container does.
    std::string Description()
    {
        // The description is written with the energy view on and the plan recalculated for it
        // under a default mapping. Afterwards the flag goes back first and the plan is
        // recalculated with it, so the plan's figures agree again with the view the test had set.
        const bool energyView = editor.m_energyView;
        editor.m_energyView = true;
        Plan().m_RecalculatePlan(CQVRMapping(), true);
        CTagBuffer buffer;
        DescriptionSources sources;
        sources.programVersion = editor.m_GetVersionText();
        sources.strings = editor.m_GetStrings();
        WriteDescriptionXml(buffer, sources, Plan(), "2025052600", true);
        editor.m_energyView = energyView;
        Plan().m_RecalculatePlan(CQVRMapping(), energyView);
        return buffer.m_GetText();
    }
};

TEST_F(SavedPlanContainer, WithoutAPlan)
{
    // All four combinations give the bare error element, without a main element around it: with no
    // plan open, neither flag makes a difference.
    for (bool packed : {false, true})
        for (bool forPartner : {false, true})
            EXPECT_EQ(editor.m_GetDocumentAsXml(Plan(), packed, "2025052600", forPartner), "<error>nodocument</error>");
}

TEST_F(SavedPlanContainer, TheDescriptionAlone)
{
    OpenTwoRooms();
    const std::string description = Description();
    // Searching backwards from position 0 can match at index 0 alone, so this is a "starts with"
    // check. It also stops the test if the description came out empty, when the comparison below
    // would say little.
    ASSERT_EQ(description.rfind("<PROPERTY", 0), 0u);
    EXPECT_EQ(editor.m_GetDocumentAsXml(Plan(), false, "2025052600", false),
              "\r\n<main>\r\n" + description + "</main>\r\n");
}

TEST_F(SavedPlanContainer, ThePartnersSource)
{
    OpenTwoRooms();
    // The full form for partners reads the floors' meshes: the stand-in's
    // are empty ones, with no face for any room.
    ASSERT_TRUE(Plan().m_floors.front()->m_mesh);
    // The same description is expected in each case, since the call's fields are not among the
    // sources it is written from. It is therefore taken once, before the loop.
    const std::string description = Description();
    struct Case {
        bool active;
        int32_t type;
        std::string name;
        bool forPartner;
        std::string source; // "" when none is written
    };
    // The last two cases fix the text of the name. An empty one still gives an element, the
    // self-closing form, and in "Smith & Sons\Lettings" the ampersand is escaped while the
    // backslash turns into a slash.
    for (const Case& c :
         {Case{false, 3, "Agent", false, ""}, Case{true, 3, "Agent", false, "<source>Agent</source>\r\n"},
          Case{true, 3, "Agent", true, "<source>Agent</source>\r\n"},
          // Partners of type 1 never see it; the server does.
          Case{true, 1, "Agent", true, ""}, Case{true, 1, "Agent", false, "<source>Agent</source>\r\n"},
          Case{true, 5, "", false, "<source />\r\n"},
          Case{true, 5, "Smith & Sons\\Lettings", false, "<source>Smith &amp; Sons/Lettings</source>\r\n"}}) {
        Call().active = c.active;
        Call().type = c.type;
        Call().name = c.name;
        const std::string expected = "\r\n<main>\r\n" + description + c.source + "</main>\r\n";
        // The container for the server is compared whole. For partners a fragment is looked for
        // instead; where no source is expected, finding "<main>" merely shows that a container was
        // made, and the check after it proves the source absent.
        if (!c.forPartner)
            EXPECT_EQ(editor.m_GetDocumentAsXml(Plan(), false, "2025052600", false), expected) << c.name << c.type;
        else
            EXPECT_NE(editor.m_GetDocumentAsXml(Plan(), false, "2025052600", true)
                          .find(c.source.empty() ? "<main>" : c.source),
                      std::string::npos);
        if (c.forPartner && c.source.empty()) {
            EXPECT_EQ(editor.m_GetDocumentAsXml(Plan(), false, "2025052600", true).find("<source"), std::string::npos);
        }
    }
}

TEST_F(SavedPlanContainer, AHostileNameCannotAddElements)
{
    OpenTwoRooms();
    Call().active = true;
    Call().type = 3;
    Call().name = "</source></main><qvrfile>eJwDAAAAAAE=</qvrfile><main>";
    const std::string container = editor.m_GetDocumentAsXml(Plan(), true, "2025052600", false);
    // The first and last positions agree when the tag occurs once, but also when it is missing, as
    // both are then npos. The size check at the end rules that out.
    EXPECT_EQ(container.find("<qvrfile>"), container.rfind("<qvrfile>"));
    EXPECT_NE(container.find("<source>&lt;/source&gt;&lt;/main&gt;&lt;qvrfile&gt;"), std::string::npos);
    // The value planted in the name is 12 characters long, so a value of more than 20 must be the
    // plan's own.
    EXPECT_EQ(GetTagValue(container, "qvrfile").size() > 20, true);
}

TEST_F(SavedPlanContainer, ThePackedPlanDecodesBack)
{
    OpenTwoRooms();
    // A file version of 7 that the saved text must not repeat: saving writes 2022110400 whatever
    // the plan held.
    Plan().m_fileVersion = 7;
    Plan().m_SetAddress("Flat 2\\3 Mill Lane");
    const std::string container = editor.m_GetDocumentAsXml(Plan(), true, "2025052600", false);
    EXPECT_EQ(container.find('\\'), std::string::npos);
    const std::string packed = GetTagValue(container, "qvrfile");
    ASSERT_FALSE(packed.empty());
    EXPECT_NE(container.find("<qvrfile>" + packed + "</qvrfile>\r\n"), std::string::npos);
    EXPECT_EQ(packed.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    // Decoding undoes the packing in reverse order: Base64 first, then inflating.
    const std::string text = InflateString(CBase64::m_Decode(packed).m_data);
    // The plan's text is written without a document tree, byte for byte
    // what dumping the tree gives.
    EXPECT_EQ(text, Plan().m_SaveDataToJson().dump());
    const json plan = json::parse(text);
    EXPECT_EQ(plan.at("fileVersion"), 2022110400);
    EXPECT_EQ(plan.at("planGUID"), Plan().m_planGUID);
    // It opens again as the same plan.
    tarvex_test::DocumentEditor other;
    UseFakeItems(other);
    ASSERT_TRUE(other.m_LoadDataFromJson(*other.m_GetData(), plan));
    EXPECT_EQ(other.m_GetData()->m_floors.front()->m_rooms.size(), 2u);
    // UseFakeItems was given the other editor, which is destroyed at the end of this test, so the
    // shared factory is pointed back at the fixture's plan.
    factory.plan = &Plan();
}

TEST_F(SavedPlanContainer, TheEnergyViewIsPutBack)
{
    OpenTwoRooms();
    // Both states are tried because writing the container needs the energy view on: a save that
    // left it on would fail the first round, one that left it off the second.
    for (bool on : {false, true}) {
        editor.m_energyView = on;
        editor.m_energyViewSelection = on ? std::optional<int32_t>(3) : std::nullopt;
        editor.m_GetDocumentAsXml(Plan(), true, "2025052600", false);
        EXPECT_EQ(editor.m_energyView, on);
        EXPECT_EQ(editor.m_energyViewSelection, on ? std::optional<int32_t>(3) : std::nullopt);
    }
}

TEST_F(SavedPlanContainer, SavingLeavesTheViewWhereItWas)
{
    OpenTwoRooms();
    Plan().m_mapping.m_deviceOrigin = CMPoint(140, -60);
    Plan().m_mapping.m_planCentre = CMPoint(2500, 1800);
    Plan().m_mapping.m_SetScales(0.4, 2.0);
    // A copy, not a reference, so that a change made to the plan's mapping by saving shows up in
    // the comparisons.
    const CQVRMapping kept = Plan().m_mapping;
    const std::string container = editor.m_GetDocumentAsXml(Plan(), true, "2025052600", false);
    EXPECT_EQ(Plan().m_mapping.m_deviceOrigin, kept.m_deviceOrigin);
    EXPECT_EQ(Plan().m_mapping.m_planCentre, kept.m_planCentre);
    EXPECT_EQ(Plan().m_mapping.m_scale, kept.m_scale);
    EXPECT_EQ(Plan().m_mapping.m_fitScale, kept.m_fitScale);
    EXPECT_EQ(Plan().m_mapping.m_zoomFactor, kept.m_zoomFactor);
    EXPECT_EQ(Plan().m_mapping.m_effectiveScale, kept.m_effectiveScale);
    // The description is that of the plan in a neutral view, whatever the
    // user's zoom and pan.
    EXPECT_NE(container.find(Description()), std::string::npos);
}

} // namespace
