// The widget factories of the containers: the widget each makes, its size,
// alignment and parent, the references it puts into the click action, and
// the members with steps of their own.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "editor/CatalogueServices.h"
#include "editor/ItemDragServices.h"
#include "tests/ui/UiTestFixture.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIToolbar.h"
#include "ui/CppUIWidgets.h"

namespace {

using namespace Tarvex::editor::ui;
using Tarvex::editor::NewItemSettings;

// Leaves the other members of TextStyle as its default construction set them. At size 10 the tests
// here count on one unit of width per byte of text, which makes the expected widths easy to work
// out.
TextStyle SizedStyle(double size)
{
    TextStyle style;
    style.m_fontId = 1;
    style.m_size = size;
    return style;
}

// A catalogue that knows "door_single.png" and records its look-ups.
class LookupCatalogue : public Tarvex::editor::CatalogueServices {
public:
    // Records the key before comparing it, so failed look-ups are counted as well. The known key
    // yields a newly made entry on each call; any other key yields an empty pointer.
    std::shared_ptr<NewItemSettings> m_FindCatalogueEntry(CQVRBaseApp_Edit& /*editor*/, const std::string& key) override
    {
        lookups.push_back(key);
        if (key != "door_single.png")
            return {};
        auto entry = std::make_shared<NewItemSettings>();
        // The button is expected to hand this string back unchanged from m_GetShortcutText, so the
        // test compares it whole.
        entry->m_shortcut = "D,D;default=1";
        return entry;
    }
    std::vector<std::string> lookups;
};

// GoogleTest builds a new fixture object for each test, so the look-up list starts empty in each
// of them. The base fixture supplies the editor, the control factory and MakeRoot.
class UiFactories : public tarvex_test::UiFixture {
public:
    // The catalogue member is declared further down but has its initialiser run before this body,
    // so the pointer handed over here is already set.
    UiFactories() { editor.m_SetCatalogueServices(catalogue); }

    // Returns the toolbar in a shared_ptr because factories that tie an action need shared
    // ownership of the container they run on. A null style selects the one GetToolbarStyle fills
    // in; kind goes to the constructor as it is.
    std::shared_ptr<CppUIToolbar> MakeToolbar(int32_t kind, const CppUIStyle* given = nullptr)
    {
        CppUIStyle style;
        GetToolbarStyle(style);
        return std::make_shared<CppUIToolbar>(editor, "tb", 1024, 60, 0, 1, given ? *given : style, kind);
    }

    // Held by the fixture as well as handed to the editor, so that tests can read the recorded
    // look-ups afterwards.
    std::shared_ptr<LookupCatalogue> catalogue = std::make_shared<LookupCatalogue>();
};

using Made = std::shared_ptr<CppUIElement2>;
using Action = std::shared_ptr<ActionForToolbarButton>;

// One row of the table below: a call to one factory and what the resulting widget and action must
// look like. To cover a further factory, add a row; the loop needs no change.
struct FactoryCase {
    std::string factory;
    // One signature has to fit all the factories, so each lambda receives the toolbar, action and
    // editor even where it ignores them, and its result is converted to the common base pointer.
    std::function<Made(CppUIContainer&, CppUIToolbar*, const Action&, CQVRBaseApp_Edit&)> make;
    // The exact dynamic type. A class derived from the expected one would fail the comparison,
    // which keeps, for example, CppUIButton and UIToolbarButton apart.
    std::type_index type;
    // The fixed size. It is 0 x 0 for factories that set none, such as the texts, links and sets.
    CppUISize size;
    int32_t horizontalMode;
    int32_t verticalMode;
    // The references the factory put into the action.
    bool container;
    // True where the action's weak element reference must lock to the new widget. It is listed
    // apart from the container because the checkbox sets one without the other.
    bool element;
    bool toolbarButton;
};

// Runs each factory on a toolbar row that already holds a child and compares the result with its
// table row. The action is always created, so factories that take none are expected to leave its
// three references empty.
TEST_F(UiFactories, EachMemberMakesItsWidgetAndTiesTheAction)
{
    // The lambdas capture this and the text style by reference. That is sound because both live
    // until the end of the test body, where the lambdas are called.
    const CppUIButtonStyle look(0x101010, 0x202020, 1, 0);
    const TextStyle style = SizedStyle(10);
    // clang-format off
    const FactoryCase cases[] = {
        {"m_AddText", [&](CppUIContainer& c, CppUIToolbar*, const Action&, CQVRBaseApp_Edit&) -> Made {
             return c.m_AddText("t", style, 2, 1);
         },
         typeid(CppUIText2), {0, 0}, 2, 1, false, false, false},
        {"m_AddTextDefaultStyle", [&](CppUIContainer& c, CppUIToolbar*, const Action&, CQVRBaseApp_Edit&) -> Made {
             return c.m_AddTextDefaultStyle("t", 1, 2);
         },
         typeid(CppUIText2), {0, 0}, 1, 2, false, false, false},
        {"m_AddTextCentred", [&](CppUIContainer& c, CppUIToolbar*, const Action&, CQVRBaseApp_Edit&) -> Made {
             return c.m_AddTextCentred("t");
         },
         typeid(CppUIText2), {0, 0}, 0, 0, false, false, false},
        {"m_AddColumnSet", [&](CppUIContainer& c, CppUIToolbar*, const Action&, CQVRBaseApp_Edit&) -> Made {
             return c.m_AddColumnSet();
         },
         typeid(CppUIColumnSet), {0, 0}, 0, 0, false, false, false},
        {"m_AddRowSetWithPadding", [&](CppUIContainer& c, CppUIToolbar*, const Action&, CQVRBaseApp_Edit&) -> Made {
             return c.m_AddRowSetWithPadding(1, 2, 3, 4);
         },
         typeid(CppUIRowSet), {0, 0}, 0, 0, false, false, false},
        {"m_AddButton", [&](CppUIContainer& c, CppUIToolbar*, const Action& a, CQVRBaseApp_Edit&) -> Made {
             return c.m_AddButton(look, "n", 30, 20, 1, 2, a, "");
         },
         typeid(CppUIButton), {30, 20}, 1, 2, true, true, false},
        {"m_AddToolbarButton", [&](CppUIContainer& c, CppUIToolbar* t, const Action& a, CQVRBaseApp_Edit&) -> Made {
             // Unlike m_AddButton, this form also takes the toolbar, and the action's
             // toolbar-button reference is set in addition to the container and element.
             return c.m_AddToolbarButton(t, "n", look, 30, 20, 2, 0, a, "");
         },
         typeid(UIToolbarButton), {30, 20}, 2, 0, true, true, true},
        {"m_AddImage", [&](CppUIContainer& c, CppUIToolbar*, const Action&, CQVRBaseApp_Edit&) -> Made {
             return c.m_AddImage("tick.png", 24, 22, 1, 1);
         },
         typeid(CppUIImage2), {24, 22}, 1, 1, false, false, false},
        {"m_AddImageCentred", [&](CppUIContainer& c, CppUIToolbar*, const Action&, CQVRBaseApp_Edit&) -> Made {
             return c.m_AddImageCentred("tick.png", 24, 22);
         },
         typeid(CppUIImage2), {24, 22}, 0, 0, false, false, false},
        {"m_AddImageButton", [&](CppUIContainer& c, CppUIToolbar*, const Action& a, CQVRBaseApp_Edit&) -> Made {
             return c.m_AddImageButton("tick.png", 24, 22, 2, 2, a, "", 3);
         },
         typeid(CppUIImageButton), {24, 22}, 2, 2, true, true, false},
        {"m_AddToolbarImageButton",
         [&](CppUIContainer& c, CppUIToolbar* t, const Action& a, CQVRBaseApp_Edit&) -> Made {
             return c.m_AddToolbarImageButton(t, "tick.png", 24, 22, 1, 0, a, "", true);
         },
         typeid(CppUIToolbarImageButton), {24, 22}, 1, 0, true, true, true},
        {"m_AddAddItemButton",
         [&](CppUIContainer& c, CppUIToolbar* t, const Action& a, CQVRBaseApp_Edit& app) -> Made {
             // Uses the key the catalogue knows. An action is supplied here; the case without one
             // is covered by the next test.
             return c.m_AddAddItemButton(app, t, "door_single.png", 40, 36, 0, 1, a);
         },
         typeid(CppUIAddItemButton), {40, 36}, 0, 1, true, true, true},
        {"m_AddHyperlink", [&](CppUIContainer& c, CppUIToolbar*, const Action& a, CQVRBaseApp_Edit&) -> Made {
             return c.m_AddHyperlink("link", style, 1, 2, a, "L");
         },
         typeid(CppUIHyperlink2), {0, 0}, 1, 2, true, true, false},
        {"m_AddHyperlinkDefaultStyle",
         [&](CppUIContainer& c, CppUIToolbar*, const Action& a, CQVRBaseApp_Edit&) -> Made {
             return c.m_AddHyperlinkDefaultStyle("link", 2, 1, a);
         },
         typeid(CppUIHyperlink2), {0, 0}, 2, 1, true, true, false},
        {"m_AddRectangle", [&](CppUIContainer& c, CppUIToolbar*, const Action&, CQVRBaseApp_Edit&) -> Made {
             // The first two arguments, 5 and 6, are not checked here, just the size of 30 x 20.
             // The call passes no alignment modes, yet the widget must come out with 1 and 1.
             return c.m_AddRectangle(5, 6, 30, 20, 0x123456, 0.5, 0, 0, false, CMRect(), 0);
         },
         typeid(CppUIRectangle), {30, 20}, 1, 1, false, false, false},
        {"m_AddFilledRectangle", [&](CppUIContainer& c, CppUIToolbar*, const Action&, CQVRBaseApp_Edit&) -> Made {
             return c.m_AddFilledRectangle(0x123456, 1.0, 0, 0, false, CMRect(1, 1, 1, 1), 1);
         },
         typeid(CppUIRectangle), {0, 0}, 1, 1, false, false, false},
        {"m_AddGradientRectangle",
         [&](CppUIContainer& c, CppUIToolbar*, const Action&, CQVRBaseApp_Edit&) -> Made {
             return c.m_AddGradientRectangle(0x111111, 0x222222, 1.0, 1, 0x333333, 1, false, CMRect());
         },
         typeid(CppUIGradientRectangle), {0, 0}, 1, 1, false, false, false},
        {"m_AddLine", [&](CppUIContainer& c, CppUIToolbar*, const Action&, CQVRBaseApp_Edit&) -> Made {
             return c.m_AddLine(0x969696, 0);
         },
         typeid(CppUILine), {0, 0}, 1, 1, false, false, false},
        // 7 bytes at 10 points: a caption 7 x 10.
        {"m_AddCheckbox", [&](CppUIContainer& c, CppUIToolbar*, const Action& a, CQVRBaseApp_Edit& app) -> Made {
             // The height of 10 is that of the caption, and the width of 20 is the caption's 7
             // plus 13. The action learns its container but not the checkbox, hence true, false,
             // false.
             return c.m_AddCheckbox(app, "caption", style, 2, 1, true, a);
         },
         typeid(CppUICheckbox), {20, 10}, 2, 1, true, false, false},
        {"m_AddRadioButton", [&](CppUIContainer& c, CppUIToolbar*, const Action&, CQVRBaseApp_Edit&) -> Made {
             // No modes are passed; the expected pair is 1 and 0, unlike the 0 and 0 of the
             // centred factories.
             return c.m_AddRadioButton("r");
         },
         typeid(CppUIRadioButton), {0, 0}, 1, 0, false, false, false},
        {"m_AddTextBox", [&](CppUIContainer& c, CppUIToolbar*, const Action&, CQVRBaseApp_Edit& app) -> Made {
             return c.m_AddTextBox(app, "box", "text", "", false);
         },
         typeid(CppUITextBox2), {0, 0}, 0, 0, false, false, false},
        {"m_AddDropDown", [&](CppUIContainer& c, CppUIToolbar*, const Action& a, CQVRBaseApp_Edit& app) -> Made {
             // An action is passed, but the drop-down factory must leave all three of its
             // references unset.
             return c.m_AddDropDown(app, "list", {"a", "b"}, "b", a);
         },
         typeid(CppUIDropDown), {0, 0}, 0, 0, false, false, false},
    };
    // clang-format on
    for (const FactoryCase& c : cases) {
        // A new toolbar, row and action for each case, so the child count and the references
        // checked below come from the one factory call.
        auto toolbar = MakeToolbar(0);
        auto row = toolbar->m_AddMainRow(editor);
        // An existing child is needed to tell appending from inserting at the front: the new
        // widget must land at index 1 and this one stay at index 0.
        auto earlier = row->m_AddTextCentred("earlier");
        auto action = std::make_shared<ActionForToolbarButton>();
        const Made made = c.make(*row, toolbar.get(), action, editor);
        // Stops the test on a null result, because the next line dereferences it.
        ASSERT_NE(made, nullptr) << c.factory;
        // typeid applied to a reference of a polymorphic type gives the dynamic type. Being a
        // plain reference, it also adds nothing to the use count checked below, where the two
        // owners are the local pointer and the row's child list.
        const CppUIElement2& widget = *made;
        EXPECT_EQ(std::type_index(typeid(widget)), c.type) << c.factory;
        EXPECT_EQ((CppUISize{made->m_fixedWidth, made->m_fixedHeight}), c.size) << c.factory;
        EXPECT_EQ(made->m_horizontalMode, c.horizontalMode) << c.factory;
        EXPECT_EQ(made->m_verticalMode, c.verticalMode) << c.factory;
        // Appended after what the container held; the container is its parent.
        ASSERT_EQ(row->m_children.size(), 2U) << c.factory;
        EXPECT_EQ(row->m_children[0], earlier);
        EXPECT_EQ(row->m_children[1], made) << c.factory;
        EXPECT_EQ(made->m_parent, row.get()) << c.factory;
        // lock() on a reference that was never set gives an empty pointer, which differs from the
        // row, so the comparison yields false and matches the table for untouched actions.
        EXPECT_EQ(action->m_container.lock() == row, c.container) << c.factory;
        EXPECT_EQ(action->m_element.lock() == made, c.element) << c.factory;
        EXPECT_EQ(action->m_toolbarButton.lock() == made, c.toolbarButton) << c.factory;
        // The references are weak: the action keeps nothing alive.
        EXPECT_EQ(made.use_count(), 2) << c.factory;
    }
}

// Covers the three factories that take a toolbar. The buttons must find their toolbar again, and
// the hover setting comes from a different place in each.
TEST_F(UiFactories, ToolbarButtonsKnowTheirToolbarAndRunOnHoverAsMade)
{
    auto toolbar = MakeToolbar(0);
    auto row = toolbar->m_AddMainRow(editor);
    auto push = row->m_AddToolbarButton(toolbar.get(), "push", CppUIButtonStyle(), 30, 30, 0, 0, nullptr, "");
    auto image = row->m_AddToolbarImageButton(toolbar.get(), "a.png", 30, 30, 0, 0, nullptr, "", true);
    auto item = row->m_AddAddItemButton(editor, toolbar.get(), "door_single.png", 30, 30, 0, 0, nullptr);
    // The plain button is given no hover argument and must not run on hover. The image button
    // takes it from its last argument, true here, and the add-item button turns it on by itself.
    EXPECT_FALSE(push->m_runOnHover);
    EXPECT_TRUE(image->m_runOnHover);
    EXPECT_TRUE(item->m_runOnHover);
    const std::vector<CppUIClickableElement2*> buttons = {push.get(), image.get(), item.get()};
    for (CppUIClickableElement2* button : buttons)
        EXPECT_EQ(button->m_GetContainingToolbar(), toolbar.get());
    // An add-item button without an action gets one of its own that knows it.
    auto own = std::dynamic_pointer_cast<ActionForToolbarButton>(item->m_action);
    // Also fails if the action exists but has another type, since the cast then gives null; the
    // checks that follow dereference it.
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->m_source, "(unknown)");
    EXPECT_EQ(own->m_element.lock(), item);
    EXPECT_EQ(own->m_toolbarButton.lock(), item);
    EXPECT_EQ(item->m_GetShortcutText(), "D,D;default=1");
    // The catalogue key doubles as the name of the image shown on the button.
    EXPECT_EQ(item->m_image->m_imageName, "door_single.png");
}

// A failed look-up must not stop the factory: the button is still made, its shortcut text is empty
// and the key appears in the editor's log.
TEST_F(UiFactories, UnknownCatalogueKeyMakesAButtonWithoutShortcutAndAddsNoEntry)
{
    auto toolbar = MakeToolbar(0);
    auto row = toolbar->m_AddMainRow(editor);
    auto button = row->m_AddAddItemButton(editor, toolbar.get(), "no_such_item.png", 30, 30, 0, 0, nullptr);
    EXPECT_EQ(button->m_GetShortcutText(), "");
    // Compares the whole list, so making one button must cause exactly one look-up, and with the
    // key unaltered.
    EXPECT_EQ(catalogue->lookups, std::vector<std::string>{"no_such_item.png"});
    EXPECT_NE(editor.m_GetLogText().find("no_such_item.png"), std::string::npos);
    // A second button with the same key looks it up again: nothing was kept.
    row->m_AddAddItemButton(editor, toolbar.get(), "no_such_item.png", 30, 30, 0, 0, nullptr);
    EXPECT_EQ(catalogue->lookups.size(), 2U);
}

// The width is the larger of the style's width and the caption width plus 16, while the height
// stays at the style's value. With a set width of 80, a 64-byte caption still fits exactly, as 64
// + 16 = 80, and 65 bytes give 81.
TEST_F(UiFactories, TextButtonIsTheSetWidthOrTheCaptionAndSixteen)
{
    CppUIStyle style;
    GetToolbarStyle(style);
    style.m_normalButtons.m_width = 80;
    style.m_normalButtons.m_height = 35;
    // Size 10 makes the caption as wide as its byte count, so captionBytes can be read directly as
    // the caption's width.
    style.m_normalButtons.m_captionStyle = SizedStyle(10);
    style.m_normalButtons.m_disabledCaptionColour = 0x808080;
    struct Case {
        std::size_t captionBytes;
        CppUISize size;
    };
    // 64 and 65 sit on either side of the point where the caption takes over; 100 gives 116, and
    // the empty caption shows that the set width is a lower bound.
    for (const Case& c :
         {Case{40, {80, 35}}, Case{64, {80, 35}}, Case{65, {81, 35}}, Case{100, {116, 35}}, Case{0, {80, 35}}}) {
        auto toolbar = MakeToolbar(0, &style);
        auto row = toolbar->m_AddMainRow(editor);
        auto action = std::make_shared<tarvex_test::TestAction>();
        auto button = row->m_AddTextButton(editor, std::string(c.captionBytes, 'x'), 1, 2, action, "Enter");
        EXPECT_EQ((CppUISize{button->m_fixedWidth, button->m_fixedHeight}), c.size) << c.captionBytes;
        // The modes passed in, 1 and 2, belong to the button. The caption inside keeps 0 and 0, so
        // it stays centred wherever the button goes.
        EXPECT_EQ(button->m_horizontalMode, 1);
        EXPECT_EQ(button->m_verticalMode, 2);
        EXPECT_EQ(button->m_GetShortcutText(), "Enter");
        // The caption text is not used as the button's name, which stays empty.
        EXPECT_EQ(button->m_name, "");
        ASSERT_EQ(button->m_children.size(), 1U);
        // The caption is a child widget of the button rather than a string in it, and must be of
        // the type made for text inside a clickable.
        auto* caption = dynamic_cast<CppUITextWithinClickable*>(button->m_children[0].get());
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->m_parent, button.get());
        EXPECT_EQ(caption->m_horizontalMode, 0);
        EXPECT_EQ(caption->m_verticalMode, 0);
        EXPECT_EQ(caption->m_disabledColour, 0x808080);
        EXPECT_EQ(action->m_container.lock(), row);
        EXPECT_EQ(action->m_element.lock(), button);
    }
}

// Each row's height is its text size times 1.5 with the fraction dropped: 12 gives 18, and 9 gives
// 13.5, which becomes 13.
TEST_F(UiFactories, TwoLineButtonRowsAreOneAndAHalfTimesTheTextSizes)
{
    auto root = MakeRoot(200, 60, 1, 1);
    auto action = std::make_shared<tarvex_test::TestAction>();
    auto button = root->m_root->m_AddTwoLineButton("Heading", SizedStyle(12), "second", SizedStyle(9), 0, 0, action, "",
                                                   CppUIButtonStyle(0x101010, 0x202020, 1, 0), 0xC0C0C0, 200, 60);
    // The button and the row set with the two texts are siblings in the root, in that order; the
    // texts are not children of the button.
    ASSERT_EQ(root->m_root->m_children.size(), 2U);
    EXPECT_EQ(root->m_root->m_children[0], button);
    auto* rows = dynamic_cast<CppUIRowSet*>(root->m_root->m_children[1].get());
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->m_rows.size(), 2U);
    EXPECT_EQ(rows->m_rows[0]->m_height, 18);
    EXPECT_EQ(rows->m_rows[1]->m_height, 13);
    // The captions follow the button: disabled colour while it is disabled.
    for (const auto& row : rows->m_rows) {
        ASSERT_EQ(row->m_children.size(), 1U);
        // The row holds the text in its child list, but the text's parent is the button. Setting
        // the parent to the row, as ordinary appending does, would break this link between caption
        // and button.
        EXPECT_EQ(row->m_children[0]->m_parent, button.get());
        EXPECT_EQ(row->m_children[0]->m_GetClickable(), button.get());
    }
    EXPECT_EQ(action->m_element.lock(), button);
}

// The factory makes two widgets, a plain button as the face and the image button, and returns the
// second. The face is 12 larger in each direction, so 24 x 24 gives 36 x 36.
TEST_F(UiFactories, ButtonWithImageReturnsTheImageButtonOnATwelvePixelLargerFace)
{
    auto root = MakeRoot(200, 60, 1, 1);
    auto action = std::make_shared<tarvex_test::TestAction>();
    auto image = root->m_root->m_AddButtonWithImage("tick.png", 24, 24, 0, 0, action, "T");
    ASSERT_EQ(root->m_root->m_children.size(), 2U);
    auto* face = dynamic_cast<CppUIButton*>(root->m_root->m_children[0].get());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ((CppUISize{face->m_fixedWidth, face->m_fixedHeight}), (CppUISize{36, 36}));
    // The action belongs to the image button alone; the face carries none.
    EXPECT_EQ(face->m_action, nullptr);
    EXPECT_EQ(root->m_root->m_children[1], image);
    EXPECT_EQ((CppUISize{image->m_fixedWidth, image->m_fixedHeight}), (CppUISize{24, 24}));
    EXPECT_EQ(image->m_action, action);
    EXPECT_EQ(action->m_element.lock(), image);
    // The rectangles are read after a layout pass. In a 200 x 60 root the centre is (100, 30), so
    // the face spans 100 ± 18 by 30 ± 18 and the image 100 ± 12 by 30 ± 12.
    root->m_Layout(editor);
    // Both around the same centre.
    EXPECT_EQ(root->m_GetElementRect(face), CMRect(82, 12, 118, 48));
    EXPECT_EQ(root->m_GetElementRect(image.get()), CMRect(88, 18, 112, 42));
}

// The holder is the caller's own pointer, passed by reference. While it is empty the call makes a
// box and stores it there; once it is filled the same call just updates the text.
TEST_F(UiFactories, TextBoxHolderMakesOneBoxAndSetsOnlyChangedText)
{
    auto root = MakeRoot(300, 60);
    auto row = root->m_root->m_AddRowSet()->m_AddRow(30);
    std::shared_ptr<CppUITextBox2> holder;
    row->m_AddOrUpdateTextBox(editor, holder, "name", "first");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(factory->textBoxes.size(), 1U);
    // Refers to the control itself and not to the vector's slot, so it stays usable when a second
    // text box is added to the list.
    tarvex_test::StandInTextBox& control = *factory->textBoxes[0];
    EXPECT_EQ(control.m_text, "first");
    EXPECT_FALSE(control.m_password);
    ASSERT_EQ(root->m_textBoxes.size(), 1U);
    // The box is added to a row inside a row set, yet it must be registered with the root, which
    // keeps a weak reference to it.
    EXPECT_EQ(root->m_textBoxes[0].lock(), holder);
    // Making the box may already have set the text, so later calls are counted from this point
    // instead of from zero.
    const int setsBefore = control.record.m_Count("setText");
    row->m_AddOrUpdateTextBox(editor, holder, "name", "second");
    EXPECT_EQ(factory->textBoxes.size(), 1U);
    EXPECT_EQ(row->m_children.size(), 1U);
    EXPECT_EQ(control.m_text, "second");
    EXPECT_EQ(control.record.m_Count("setText"), setsBefore + 1);
    // The text is the same as before, so the control must not be set again and the count stays
    // where it was.
    row->m_AddOrUpdateTextBox(editor, holder, "name", "second");
    EXPECT_EQ(control.record.m_Count("setText"), setsBefore + 1);

    // The password form masks a box it makes.
    std::shared_ptr<CppUITextBox2> secret;
    // A separate empty holder leads to a second box, which is registered with the root beside the
    // first.
    row->m_SetOrAddTextBox(editor, secret, "password", "x");
    ASSERT_EQ(factory->textBoxes.size(), 2U);
    EXPECT_TRUE(factory->textBoxes[1]->m_password);
    EXPECT_EQ(root->m_textBoxes.size(), 2U);
}

// Gives the toolbar a style with its own control colours and checks that both kinds of control
// receive them through the row.
TEST_F(UiFactories, ControlsTakeTheStyleRecordsControlColours)
{
    CppUIStyle style;
    GetToolbarStyle(style);
    // The four values all differ, so a factory that mixed up two of the members would be caught.
    style.m_controlFrameColour = 0x010203;
    style.m_controlFrameWidth = 3;
    style.m_controlTextColour = 0x040506;
    style.m_controlBackgroundColour = 0x070809;
    auto toolbar = MakeToolbar(0, &style);
    auto row = toolbar->m_AddMainRow(editor);
    auto box = row->m_AddTextBox(editor, "box", "", "", false);
    auto list = row->m_AddDropDown(editor, "list", {"a"}, "a", nullptr);
    // The two widgets hold different controls; pointers to their common base let one loop check
    // both.
    const std::vector<UIEltPlatformControl*> controls = {box->m_control.get(), list->m_control.get()};
    for (UIEltPlatformControl* control : controls) {
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->m_frameColour, 0x010203);
        EXPECT_EQ(control->m_frameWidth, 3);
        EXPECT_EQ(control->m_textColour, 0x040506);
        EXPECT_EQ(control->m_backgroundColour, 0x070809);
    }
    // The drop-down must also be registered with the toolbar, although it was added through a row.
    EXPECT_EQ(toolbar->m_dropDowns.size(), 1U);
}

TEST_F(UiFactories, SizedTextAndLinkHitMarginsFollowTheRoot)
{
    auto root = MakeRoot(300, 60);
    auto text = root->m_root->m_AddTextSized("t", 12.0F, 0xC0C0C0, 1, 0);
    EXPECT_EQ(text->m_style.m_fontId, 1);
    // An exact comparison is fine here because 12.0F converts to double without any loss.
    EXPECT_EQ(text->m_style.m_size, 12.0);
    EXPECT_EQ(text->m_style.m_weight, 0);
    EXPECT_EQ(text->m_style.m_colour, 0xC0C0C0U);
    EXPECT_EQ(text->m_style.m_italic + text->m_style.m_underline + text->m_style.m_paragraph, 0);

    // The kind of toolbar, the touch mode and feature switch 10 together decide the margin
    // expected on a link.
    struct Case {
        int32_t kind;
        bool touch;
        bool larger;
        int32_t margin;
    };
    // The margin is non-zero just for kind 2 in touch mode: 16 with the switch on and 9 with it
    // off. The switch has no effect without touch mode, and kinds 0 and 1 give 0 even with both
    // on.
    const Case cases[]
        = {{2, true, true, 16}, {2, true, false, 9}, {2, false, true, 0}, {0, true, true, 0}, {1, true, true, 0}};
    for (const Case& c : cases) {
        // Both settings are put in place before the toolbar and link are made, and the margin is
        // read straight after, with no layout in between.
        editor.m_touchMode = c.touch;
        editor.m_featureSwitches[10] = c.larger;
        auto toolbar = MakeToolbar(c.kind);
        auto link = toolbar->m_AddMainRow(editor)->m_AddHyperlinkDefaultStyle("go", 0, 0, nullptr);
        // On failure the three inputs are printed run together: kind 2 with touch on and the
        // switch off reads 210.
        EXPECT_EQ(link->m_verticalHitMargin, c.margin) << c.kind << c.touch << c.larger;
    }
}

// A factory that ties an action needs a shared reference to its own container. Where no shared_ptr
// owns the container, obtaining one throws std::bad_weak_ptr.
TEST_F(UiFactories, ContainerNotHeldSharedThrowsBeforeMakingAnything)
{
    // Created on the stack on purpose, so that no shared_ptr owns it.
    CppUIContainer loose(nullptr, nullptr, 0, 0, 100, 100, CMRect());
    auto action = std::make_shared<tarvex_test::TestAction>();
    EXPECT_THROW(loose.m_AddButton(CppUIButtonStyle(), "b", 10, 10, 0, 0, action, ""), std::bad_weak_ptr);
    EXPECT_THROW(loose.m_AddTextButton(editor, "b", 0, 0, action, ""), std::bad_weak_ptr);
    EXPECT_THROW(loose.m_AddToolbarImageButton(nullptr, "a.png", 10, 10, 0, 0,
                                               std::make_shared<ActionForToolbarButton>(), "", false),
                 std::bad_weak_ptr);
    // The reference must be obtained before a child is appended or the action is touched. Were the
    // order reversed, a failed call would leave a half-tied widget in the container.
    EXPECT_TRUE(loose.m_children.empty());
    EXPECT_TRUE(action->m_container.expired());
    // Without an action nothing needs the container's own reference.
    EXPECT_NE(loose.m_AddButton(CppUIButtonStyle(), "b", 10, 10, 0, 0, nullptr, ""), nullptr);
}

} // namespace
