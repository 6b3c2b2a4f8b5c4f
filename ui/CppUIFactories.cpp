// The widget factories of CppUIContainer: each makes its widget in one
// allocation, ties the click action to the widget and to this container,
// appends the widget and returns it.

#include <memory>
#include <string>
#include <vector>

#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/StyledTextWidth.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CatalogueServices.h"
#include "editor/ItemDragServices.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIMain2.h"
#include "ui/CppUIToolbar.h"
#include "ui/CppUIWidgets.h"

namespace Tarvex::editor::ui {

namespace {

// The UI root's style record, or the default record without a root.
CppUIStyle StyleOf(CppUIElement2& element)
{
    // Returns a copy, so a caller that wants to keep a reference to one of the style's members
    // must first hold the whole record in a local, as m_AddTextButton does.
    CppUIMain2* main = element.m_GetMain();
    return main ? main->m_GetStyle() : CppUIStyle();
}

// Fills the action's link back to its widget. It needs the finished shared pointer, so callers run
// it after make_shared and before m_Append. An action holds one element: giving the same action to
// two factories leaves it pointing at the widget made last.
template <typename Widget>
void SetElement(const std::shared_ptr<CAction>& action, const std::shared_ptr<Widget>& widget)
{
    // The cast gives null both for a null action and for an action that is not a ClickableAction,
    // so either is skipped without a separate check.
    if (const auto clickable = std::dynamic_pointer_cast<ClickableAction>(action))
        clickable->m_element = widget;
}

// Takes the toolbar action type directly, so a null check replaces the cast that SetElement needs.
// It fills m_toolbarButton only; the toolbar factories call SetElement as well for m_element.
template <typename Widget>
void SetToolbarButton(const std::shared_ptr<ActionForToolbarButton>& action, const std::shared_ptr<Widget>& widget)
{
    if (action)
        action->m_toolbarButton = widget;
}

// A row height of 1.5 times the text size, truncated.
int32_t RowHeightFor(const TextStyle& style) { return static_cast<int32_t>(style.m_size * 1.5); }

} // namespace

// Records this container in the action. The factories call it before they make their widget, so an
// exception thrown here leaves nothing half built or appended.
void CppUIContainer::m_TieActionToContainer(const std::shared_ptr<CAction>& action)
{
    // This return comes before shared_from_this, so a widget without an action makes no demand
    // here on how the container is owned.
    if (!action)
        return;
    // Throws std::bad_weak_ptr for a container not held by a shared pointer.
    const auto self = std::static_pointer_cast<CppUIElement2>(shared_from_this());
    // Actions of other types pass through unchanged, but only after the shared pointer was
    // obtained: the ownership rule above holds for them too.
    if (const auto clickable = std::dynamic_pointer_cast<ClickableAction>(action))
        clickable->m_container = self;
}

// ---- texts -------------------------------------------------------------------------------------

std::shared_ptr<CppUIText2> CppUIContainer::m_AddText(const std::string& text, const TextStyle& style,
                                                      int32_t horizontalMode, int32_t verticalMode)
{
    // A text has no action, so there is nothing to tie; m_Append hands back the widget it was
    // given with its concrete type, which lets a factory be a single return statement.
    return m_Append(std::make_shared<CppUIText2>(this, text, style, horizontalMode, verticalMode));
}

std::shared_ptr<CppUIText2> CppUIContainer::m_AddTextDefaultStyle(const std::string& text, int32_t horizontalMode,
                                                                  int32_t verticalMode)
{
    // The style is read from the root once, at creation. Without a root the text gets a
    // default-constructed TextStyle and is still added.
    CppUIMain2* main = m_GetMain();
    const TextStyle style = main ? main->m_GetNormalTextStyle() : TextStyle();
    return m_AddText(text, style, horizontalMode, verticalMode);
}

std::shared_ptr<CppUIText2> CppUIContainer::m_AddTextCentred(const std::string& text)
{
    // Mode 0 on both axes, the same pair the button factories pass for their captions.
    return m_AddTextDefaultStyle(text, 0, 0);
}

// Builds its style from the arguments alone and does not consult the UI root, so the result is the
// same in a container with or without one.
std::shared_ptr<CppUIText2> CppUIContainer::m_AddTextSized(const std::string& text, float size, int32_t colour,
                                                           int32_t horizontalMode, int32_t verticalMode)
{
    // Fields not set below keep the defaults of TextStyle.
    TextStyle style;
    style.m_fontId = 1;
    style.m_size = static_cast<double>(size);
    style.m_weight = 0;
    // The cast keeps the bit pattern of a negative colour: -1 becomes 0xFFFFFFFF.
    style.m_colour = static_cast<uint32_t>(colour);
    return m_AddText(text, style, horizontalMode, verticalMode);
}

// The clickable and the container may be different objects: the text is constructed with the
// clickable, while m_Append adds it to this container. m_AddTwoLineButton relies on this to put
// captions in rows beside the button they belong to.
std::shared_ptr<CppUITextWithinClickable>
CppUIContainer::m_AddTextWithinClickable(CppUIElement2* clickable, const std::string& text, int32_t horizontalMode,
                                         int32_t verticalMode, const TextStyle& style, int32_t disabledColour)
{
    // The first argument is the clickable, where the other factories pass this container.
    return m_Append(std::make_shared<CppUITextWithinClickable>(clickable, text, style, horizontalMode, verticalMode,
                                                               disabledColour));
}

std::shared_ptr<CppUITextWithinClickable>
CppUIClickableElement2::m_AddCaption(const std::string& text, int32_t horizontalMode, int32_t verticalMode,
                                     const TextStyle& style, int32_t disabledColour)
{
    // The clickable passes itself as the argument and is also the container the call runs on, so
    // the caption becomes its own child.
    return m_AddTextWithinClickable(this, text, horizontalMode, verticalMode, style, disabledColour);
}

// ---- sets ----------------------------------------------------------------------------------------

std::shared_ptr<CppUIRowSet> CppUIContainer::m_AddRowSetWithPadding(int32_t left, int32_t top, int32_t right,
                                                                    int32_t bottom)
{
    auto set = m_AddRowSet();
    // The rectangle serves as four separate insets here, not as a position and size: (4, 2, 4, 2)
    // means 4 at the left and right and 2 at the top and bottom.
    set->m_padding = CMRect(left, top, right, bottom);
    return set;
}

// ---- buttons ---------------------------------------------------------------------------------------

std::shared_ptr<CppUIButton> CppUIContainer::m_AddButton(const CppUIButtonStyle& look, const std::string& name,
                                                         int32_t width, int32_t height, int32_t horizontalMode,
                                                         int32_t verticalMode, const std::shared_ptr<CAction>& action,
                                                         const std::string& shortcut)
{
    // A null action is accepted: this call and SetElement below both skip it, and the button is
    // added without one.
    m_TieActionToContainer(action);
    auto button = std::make_shared<CppUIButton>(this, name, look, width, height, horizontalMode, verticalMode, action,
                                                shortcut);
    // Done before the append, so the action already knows its button when the container receives
    // it.
    SetElement(action, button);
    return m_Append(button);
}

// Sizes the button to its caption, with the width of the normal button set as the minimum. The
// height comes from the set unchanged, whatever the size of the text.
std::shared_ptr<CppUIButton> CppUIContainer::m_AddTextButton(CQVRBaseApp_Edit& app, const std::string& caption,
                                                             int32_t horizontalMode, int32_t verticalMode,
                                                             const std::shared_ptr<CAction>& action,
                                                             const std::string& shortcut)
{
    m_TieActionToContainer(action);
    // A local copy, because StyleOf returns a temporary; captionStyle below refers into this copy
    // and stays valid until the function returns.
    const CppUIButtonSet set = StyleOf(*this).m_normalButtons;
    const TextStyle& captionStyle = set.m_captionStyle;
    const int32_t measured = MeasureStyledTextWidth(app, caption, captionStyle);
    // The larger of the set's width and the measured text plus 16. With a set width of 80, a
    // caption measuring 50 needs 66 and the button stays 80 wide; one measuring 100 makes it 116.
    const int32_t width = set.m_width < measured + 16 ? measured + 16 : set.m_width;
    // The name argument is empty because the caption is added below as a child text of the button.
    auto button
        = m_AddButton(set.m_look, std::string(), width, set.m_height, horizontalMode, verticalMode, action, shortcut);
    // Uses the same style the width was measured with; drawing with another style would make the
    // computed width wrong for the text.
    button->m_AddCaption(caption, 0, 0, captionStyle, set.m_disabledCaptionColour);
    return button;
}

// Takes the look, colours and size from the caller and measures nothing, so a caption longer than
// the given width does not widen the button.
std::shared_ptr<CppUIButton>
CppUIContainer::m_AddTextButtonWithStyle(const std::string& caption, const TextStyle& captionStyle,
                                         const CppUIButtonStyle& look, int32_t disabledColour, int32_t width,
                                         int32_t height, int32_t horizontalMode, int32_t verticalMode,
                                         const std::shared_ptr<CAction>& action, const std::string& shortcut)
{
    // m_AddButton does the tying to the container and to the button, so no separate call is needed
    // here.
    auto button = m_AddButton(look, std::string(), width, height, horizontalMode, verticalMode, action, shortcut);
    button->m_AddCaption(caption, 0, 0, captionStyle, disabledColour);
    return button;
}

// Puts two captions over one button by way of a row set. The caller gets only the button back; the
// row set is a separate child of this container, so hiding or moving the button alone does not go
// through it.
std::shared_ptr<CppUIButton>
CppUIContainer::m_AddTwoLineButton(const std::string& heading, const TextStyle& headingStyle, const std::string& second,
                                   const TextStyle& secondStyle, int32_t horizontalMode, int32_t verticalMode,
                                   const std::shared_ptr<CAction>& action, const std::string& shortcut,
                                   const CppUIButtonStyle& look, int32_t disabledColour, int32_t width, int32_t height)
{
    // Must come before the row set, since the order of appending decides what lies on top.
    auto button = m_AddButton(look, std::string(), width, height, horizontalMode, verticalMode, action, shortcut);
    // A sibling after the button: laid out in the same rectangle, drawn on
    // top of it; its captions follow the button's state.
    auto rows = m_AddRowSet();
    // The height follows the text size, with the fraction dropped: a heading of size 15 gives 22.5
    // and so a row of 22.
    auto first = rows->m_AddRow(RowHeightFor(headingStyle));
    // The row is the container and the button is the clickable, passed as a raw pointer because
    // the button is already held by a shared pointer here.
    first->m_AddTextWithinClickable(button.get(), heading, 0, 0, headingStyle, disabledColour);
    auto next = rows->m_AddRow(RowHeightFor(secondStyle));
    next->m_AddTextWithinClickable(button.get(), second, 0, 0, secondStyle, disabledColour);
    return button;
}

// Makes two widgets: a plain button as the backing, then the image button on top. The image button
// is the one that carries the action and is returned.
std::shared_ptr<CppUIImageButton> CppUIContainer::m_AddButtonWithImage(const std::string& imageName, int32_t width,
                                                                       int32_t height, int32_t horizontalMode,
                                                                       int32_t verticalMode,
                                                                       const std::shared_ptr<CAction>& action,
                                                                       const std::string& shortcut)
{
    m_TieActionToContainer(action);
    // The backing is 12 larger in each direction, so a 24 by 24 image gets a 36 by 36 button. It
    // receives a null action, which keeps the action's element link for the image button alone.
    m_AddButton(StyleOf(*this).m_normalButtons.m_look, std::string(), width + 12, height + 12, horizontalMode,
                verticalMode, nullptr, shortcut);
    // Appended after the backing so that the image is drawn over it. The final 0 is the hit
    // margin.
    return m_AddImageButton(imageName, width, height, horizontalMode, verticalMode, action, shortcut, 0);
}

std::shared_ptr<CppUIImageButton> CppUIContainer::m_AddImageButton(const std::string& imageName, int32_t width,
                                                                   int32_t height, int32_t horizontalMode,
                                                                   int32_t verticalMode,
                                                                   const std::shared_ptr<CAction>& action,
                                                                   const std::string& shortcut, int32_t hitMargin)
{
    m_TieActionToContainer(action);
    // hitMargin goes to the widget unchanged; width and height are not enlarged by it here.
    auto button = std::make_shared<CppUIImageButton>(this, imageName, width, height, horizontalMode, verticalMode,
                                                     action, shortcut, hitMargin);
    SetElement(action, button);
    return m_Append(button);
}

// ---- toolbar buttons ----------------------------------------------------------------------------------

std::shared_ptr<UIToolbarButton>
CppUIContainer::m_AddToolbarButton(CppUIToolbar* toolbar, const std::string& name, const CppUIButtonStyle& look,
                                   int32_t width, int32_t height, int32_t horizontalMode, int32_t verticalMode,
                                   const std::shared_ptr<ActionForToolbarButton>& action, const std::string& shortcut)
{
    m_TieActionToContainer(action);
    // The toolbar and the container are separate arguments: the button is appended to this
    // container, which need not be the toolbar itself.
    auto button = std::make_shared<UIToolbarButton>(toolbar, this, name, look, width, height, horizontalMode,
                                                    verticalMode, action, shortcut);
    // The clicked widget too: the pointer's hover finds the button through it.
    SetElement(action, button);
    // Sets a second link to the same button; both m_element and m_toolbarButton then refer to it.
    SetToolbarButton(action, button);
    return m_Append(button);
}

std::shared_ptr<CppUIToolbarImageButton>
CppUIContainer::m_AddToolbarImageButton(CppUIToolbar* toolbar, const std::string& imageName, int32_t width,
                                        int32_t height, int32_t horizontalMode, int32_t verticalMode,
                                        const std::shared_ptr<ActionForToolbarButton>& action,
                                        const std::string& shortcut, bool runOnHover)
{
    m_TieActionToContainer(action);
    auto button = std::make_shared<CppUIToolbarImageButton>(toolbar, this, imageName, width, height, horizontalMode,
                                                            verticalMode, action, shortcut, runOnHover);
    SetElement(action, button);
    // Both links are set, as in m_AddToolbarButton, so a toolbar action finds its button in the
    // same way whichever of the two factories made it.
    SetToolbarButton(action, button);
    return m_Append(button);
}

// Takes the action by value because a null one is replaced by a new object; the caller's own
// pointer is left as it was.
std::shared_ptr<CppUIAddItemButton> CppUIContainer::m_AddAddItemButton(CQVRBaseApp_Edit& app, CppUIToolbar* toolbar,
                                                                       const std::string& key, int32_t width,
                                                                       int32_t height, int32_t horizontalMode,
                                                                       int32_t verticalMode,
                                                                       std::shared_ptr<ActionForToolbarButton> action)
{
    m_TieActionToContainer(action);
    if (!action)
        action = std::make_shared<ActionForToolbarButton>();
    // Looked up without adding an entry: a key the catalogue lacks gives a
    // button without a shortcut, whose click starts no item.
    const std::shared_ptr<NewItemSettings> entry = app.m_GetCatalogueServices().m_FindCatalogueEntry(app, key);
    // A missing entry is logged and not treated as an error: the function goes on and still
    // returns a button for the key.
    if (!entry)
        app.m_AddToLog("CppUIContainer::m_AddAddItemButton: no catalogue entry for " + key);
    // entry may be null here, so its shortcut is read only behind this test.
    const std::string shortcut = entry ? entry->m_shortcut : std::string();
    auto button = std::make_shared<CppUIAddItemButton>(toolbar, this, key, width, height, horizontalMode, verticalMode,
                                                       action, shortcut, true);
    // The links are written directly, without the null checks of the helpers, because action was
    // given an object above if it came in null.
    action->m_element = button;
    action->m_toolbarButton = button;
    return m_Append(button);
}

// ---- images, links and shapes ---------------------------------------------------------------------------

std::shared_ptr<CppUIImage2> CppUIContainer::m_AddImage(const std::string& imageName, int32_t width, int32_t height,
                                                        int32_t horizontalMode, int32_t verticalMode)
{
    return m_Append(std::make_shared<CppUIImage2>(this, imageName, width, height, horizontalMode, verticalMode));
}

std::shared_ptr<CppUIImage2> CppUIContainer::m_AddImageCentred(const std::string& imageName, int32_t width,
                                                               int32_t height)
{
    // Mode 0 on both axes, as in m_AddTextCentred.
    return m_AddImage(imageName, width, height, 0, 0);
}

std::shared_ptr<CppUIHyperlink2> CppUIContainer::m_AddHyperlink(const std::string& text, const TextStyle& style,
                                                                int32_t horizontalMode, int32_t verticalMode,
                                                                const std::shared_ptr<CAction>& action,
                                                                const std::string& shortcut)
{
    m_TieActionToContainer(action);
    auto link = std::make_shared<CppUIHyperlink2>(this, text, style, horizontalMode, verticalMode, action, shortcut);
    CppUIMain2* main = m_GetMain();
    // The root's extra inset is read once, when the link is made; a later change of the inset does
    // not reach this link from here. Without a root the margin is 0.
    link->m_verticalHitMargin = main ? main->m_GetExtraInset() : 0;
    SetElement(action, link);
    return m_Append(link);
}

std::shared_ptr<CppUIHyperlink2> CppUIContainer::m_AddHyperlinkDefaultStyle(const std::string& text,
                                                                            int32_t horizontalMode,
                                                                            int32_t verticalMode,
                                                                            const std::shared_ptr<CAction>& action)
{
    // Uses the root's link style, not its normal text style, and a default TextStyle when there is
    // no root.
    CppUIMain2* main = m_GetMain();
    const TextStyle style = main ? main->m_GetLinkTextStyle() : TextStyle();
    return m_AddHyperlink(text, style, horizontalMode, verticalMode, action, std::string());
}

std::shared_ptr<CppUIHyperlink2> CppUIContainer::m_AddHyperlinkNoName(const std::string& text, const TextStyle& style,
                                                                      int32_t horizontalMode, int32_t verticalMode,
                                                                      const std::shared_ptr<CAction>& action)
{
    // The empty string is passed as the shortcut.
    return m_AddHyperlink(text, style, horizontalMode, verticalMode, action, std::string());
}

std::shared_ptr<CppUIRectangle> CppUIContainer::m_AddRectangle(int32_t x, int32_t y, int32_t width, int32_t height,
                                                               int32_t fillColour, double opacity, int32_t borderColour,
                                                               int32_t borderWidth, bool shadow, const CMRect& padding,
                                                               int32_t cornerKind)
{
    // The rectangle takes corners, not a size: x 10, y 20, width 30 and height 40 become (10, 20,
    // 40, 60).
    return m_Append(std::make_shared<CppUIRectangle>(this, CMRect(x, y, x + width, y + height), fillColour, opacity,
                                                     borderColour, borderWidth, shadow, padding, cornerKind));
}

std::shared_ptr<CppUIRectangle> CppUIContainer::m_AddFilledRectangle(int32_t fillColour, double opacity,
                                                                     int32_t borderColour, int32_t borderWidth,
                                                                     bool shadow, const CMRect& padding,
                                                                     int32_t cornerKind)
{
    // Gives no position or size: all four values are 0, so the bounds passed on are an empty
    // rectangle.
    return m_AddRectangle(0, 0, 0, 0, fillColour, opacity, borderColour, borderWidth, shadow, padding, cornerKind);
}

std::shared_ptr<CppUIGradientRectangle>
CppUIContainer::m_AddGradientRectangle(int32_t firstColour, int32_t secondColour, double opacity, int32_t direction,
                                       int32_t borderColour, int32_t borderWidth, bool shadow, const CMRect& padding)
{
    // The constructor takes the colours, direction and padding; opacity, border and shadow are not
    // among its arguments and are assigned below, before the append.
    auto rectangle
        = std::make_shared<CppUIGradientRectangle>(this, CMRect(), firstColour, secondColour, direction, padding);
    rectangle->m_opacity = opacity;
    rectangle->m_borderColour = borderColour;
    rectangle->m_borderWidth = borderWidth;
    rectangle->m_shadow = shadow;
    return m_Append(rectangle);
}

std::shared_ptr<CppUILine> CppUIContainer::m_AddLine(int32_t colour, int32_t width)
{
    // The line starts with a default rectangle; only its colour and width are chosen by the
    // caller.
    return m_Append(std::make_shared<CppUILine>(this, CMRect(), colour, width));
}

// ---- choices ------------------------------------------------------------------------------------------------

std::shared_ptr<CppUICheckbox> CppUIContainer::m_AddCheckbox(CQVRBaseApp_Edit& app, const std::string& caption,
                                                             const TextStyle& style, int32_t horizontalMode,
                                                             int32_t verticalMode, bool ticked,
                                                             const std::shared_ptr<CAction>& action)
{
    m_TieActionToContainer(action);
    // The app is passed as well as the container, unlike for the radio buttons below.
    return m_Append(
        std::make_shared<CppUICheckbox>(app, this, caption, ticked, style, horizontalMode, verticalMode, action));
}

std::shared_ptr<CppUICheckbox>
CppUIContainer::m_AddCheckboxDefaultStyle(CQVRBaseApp_Edit& app, const std::string& caption, int32_t horizontalMode,
                                          int32_t verticalMode, bool ticked, const std::shared_ptr<CAction>& action)
{
    // The style record is a temporary that lives until the end of this statement, so the reference
    // to its text style is valid for the whole call.
    return m_AddCheckbox(app, caption, StyleOf(*this).m_normalTextStyle, horizontalMode, verticalMode, ticked, action);
}

std::shared_ptr<CppUIRadioButton> CppUIContainer::m_AddRadioButtonWithStyle(const std::string& caption,
                                                                            const TextStyle& style)
{
    // The modes are fixed at 1 and 0 and the last argument is null. As the caller passes no
    // action, there is none to tie to the container.
    return m_Append(std::make_shared<CppUIRadioButton>(this, caption, style, 1, 0, nullptr));
}

std::shared_ptr<CppUIRadioButton> CppUIContainer::m_AddRadioButton(const std::string& caption)
{
    return m_AddRadioButtonWithStyle(caption, StyleOf(*this).m_normalTextStyle);
}

// ---- platform controls -----------------------------------------------------------------------------------------

namespace {

// Works for a host whose m_control has these four fields; the text box and the drop-down share it.
// The values are copied, so a later change of the UI style needs another copy to reach the
// control.
template <typename Host> void CopyControlColours(Host& host, const CppUIStyle& style)
{
    // A host may exist without its platform control; then there is nothing to colour and the
    // widget is still added by the caller.
    if (!host.m_control)
        return;
    host.m_control->m_frameColour = style.m_controlFrameColour;
    host.m_control->m_frameWidth = style.m_controlFrameWidth;
    host.m_control->m_textColour = style.m_controlTextColour;
    host.m_control->m_backgroundColour = style.m_controlBackgroundColour;
}

} // namespace

std::shared_ptr<CppUITextBox2> CppUIContainer::m_AddTextBox(CQVRBaseApp_Edit& app, const std::string& name,
                                                            const std::string& initialText,
                                                            const std::string& extraText, bool multiLine)
{
    auto box = std::make_shared<CppUITextBox2>(this, app, name, initialText, extraText, multiLine);
    // The colours are set before the box is appended and registered, so neither the container nor
    // the root receives it with the control's own defaults.
    CopyControlColours(*box, StyleOf(*this));
    m_Append(box);
    // Registration needs a root; a box made in a container without one is appended and returned
    // but not registered.
    if (CppUIMain2* main = m_GetMain())
        main->m_RegisterTextBox(box);
    return box;
}

// Lets a caller run the same code repeatedly with one holder. An empty holder gets a new
// single-line box; a filled one keeps its box and takes only the new text, and name is then not
// used.
void CppUIContainer::m_AddOrUpdateTextBox(CQVRBaseApp_Edit& app, std::shared_ptr<CppUITextBox2>& holder,
                                          const std::string& name, const std::string& text)
{
    if (holder) {
        // A held box without a control is left as it is: the text is dropped and no second box is
        // made.
        if (holder->m_control)
            holder->m_control->m_SetTextIfChanged(text);
        return;
    }
    holder = m_AddTextBox(app, name, text, std::string(), false);
}

void CppUIContainer::m_SetOrAddTextBox(CQVRBaseApp_Edit& app, std::shared_ptr<CppUITextBox2>& holder,
                                       const std::string& name, const std::string& text)
{
    // Has to be read before the next call, which fills an empty holder; afterwards the two cases
    // could no longer be told apart.
    const bool made = !holder;
    m_AddOrUpdateTextBox(app, holder, name, text);
    // The password flag is set only on a box made by this call. One that was already in the holder
    // has its text updated and keeps the flag it had.
    if (made && holder->m_control)
        holder->m_control->m_password = true;
}

std::shared_ptr<CppUIDropDown> CppUIContainer::m_AddDropDown(CQVRBaseApp_Edit& app, const std::string& name,
                                                             const std::vector<std::string>& choices,
                                                             const std::string& textToSelect,
                                                             const std::shared_ptr<CAction>& changeAction)
{
    // textToSelect is a choice given by its text, not by an index; the list and the text go to the
    // constructor unchanged.
    auto dropDown = std::make_shared<CppUIDropDown>(this, app, name, choices, textToSelect, changeAction);
    CopyControlColours(*dropDown, StyleOf(*this));
    m_Append(dropDown);
    // Follows the same order as m_AddTextBox: colours, append, then registration with the root if
    // there is one.
    if (CppUIMain2* main = m_GetMain())
        main->m_RegisterDropDown(dropDown);
    return dropDown;
}

} // namespace Tarvex::editor::ui
