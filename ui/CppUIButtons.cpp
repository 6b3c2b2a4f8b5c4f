#include "ui/CppUIButtons.h"

#include <algorithm>

#include "drawing/CQVRMapping.h"
#include "editor/AppState.h"
#include "editor/CClickList.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CatalogueServices.h"
#include "editor/CurrentCycle.h"
#include "editor/ItemDragServices.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CppUIMain2.h"
#include "ui/CppUIToolbar.h"

namespace Tarvex::editor::ui {

namespace {

CMRect OwnScreenRect(CppUIElement2& element)
{
    CppUIMain2* main = element.m_GetMain();
    return main ? main->m_GetElementRect(&element) : CMRect();
}

CMRect GrownBy(const CMRect& rect, int32_t horizontal, int32_t vertical)
{
    return CMRect(rect.m_left - horizontal, rect.m_top - vertical, rect.m_right + horizontal, rect.m_bottom + vertical);
}

CMRect UnionOf(const CMRect& a, const CMRect& b)
{
    return CMRect(std::min(a.m_left, b.m_left), std::min(a.m_top, b.m_top), std::max(a.m_right, b.m_right),
                  std::max(a.m_bottom, b.m_bottom));
}

constexpr int32_t s_disabledCaptionColour = 0xC0C0C0;

} // namespace

// ---- toolbar buttons ------------------------------------------------------------------------

CMRect ToolbarButtonRect(CQVRBaseApp_Edit& app, CppUIElement2& button, CppUIToolbar* toolbar, const CMPoint& pixelPoint)
{
    if (toolbar) {
        if (toolbar->m_GetOpener() && PixelRectContains(toolbar->m_CalcRect(app), pixelPoint))
            return CMRect();
        const std::shared_ptr<CppUIToolbar>& sub = toolbar->m_GetSubToolbar();
        if (sub && PixelRectContains(sub->m_CalcRect(app), pixelPoint))
            return CMRect();
    }
    return OwnScreenRect(button);
}

void RunToolbarActionOnHover(CQVRBaseApp_Edit& app, bool runOnHover, const std::shared_ptr<CAction>& action)
{
    if (!runOnHover || !action || !action->IsEnabled())
        return;
    app.m_QueueAction(action);
    InvalidateWholeView(app);
}

UIToolbarButton::UIToolbarButton(CppUIToolbar* toolbar, CppUIElement2* parent, std::string name,
                                 const CppUIButtonStyle& look, int32_t width, int32_t height, int32_t horizontalMode,
                                 int32_t verticalMode, std::shared_ptr<CAction> action, std::string shortcut)
    : CppUIButton(parent, std::move(name), look, width, height, horizontalMode, verticalMode, std::move(action),
                  std::move(shortcut)),
      m_toolbar(toolbar)
{
}

CMRect UIToolbarButton::GetRect(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint)
{
    return ToolbarButtonRect(editor, *this, m_toolbar, pixelPoint);
}

CMRect UIToolbarButton::GetRectAt(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint)
{
    RunToolbarActionOnHover(editor, m_runOnHover, m_action);
    return CppUIButton::GetRectAt(editor, pixelPoint);
}

// ---- image buttons ----------------------------------------------------------------------------

CppUIImageButton::CppUIImageButton(CppUIElement2* parent, const std::string& imageName, int32_t width, int32_t height,
                                   int32_t horizontalMode, int32_t verticalMode, std::shared_ptr<CAction> action,
                                   std::string shortcut, int32_t hitMargin)
    : CppUIClickableElement2(parent, std::move(action), std::move(shortcut), width, height, horizontalMode,
                             verticalMode, CMRect()),
      m_hitMargin(hitMargin)
{
    m_image = m_Append(std::make_shared<CppUIImage2>(this, imageName, width, height, horizontalMode, verticalMode));
}

void CppUIImageButton::m_AddClickItem(CClickList& list, const CMRect& screenRect,
                                      std::shared_ptr<CppUIElement2> /*self*/)
{
    const int32_t margin = m_hitMargin > 0 ? m_hitMargin : 0;
    list.m_AddItem(
        std::make_unique<CppUIElementClickItem2>(m_action, GrownBy(screenRect, margin, margin), m_GetShortcutText()));
}

CppUIElement2* CppUIImageButton::m_FindByName(const std::string& name) { return m_FindImage(name); }

CppUIImage2* CppUIImageButton::m_FindImage(const std::string& name)
{
    return m_image->m_shownImageName == name ? m_image.get() : nullptr;
}

void CppUIImageButton::m_CollectImages(const std::string& name, std::vector<CppUIImage2*>& found)
{
    if (m_image->m_shownImageName == name)
        found.push_back(m_image.get());
}

CppUIToolbarImageButton::CppUIToolbarImageButton(CppUIToolbar* toolbar, CppUIElement2* parent,
                                                 const std::string& imageName, int32_t width, int32_t height,
                                                 int32_t horizontalMode, int32_t verticalMode,
                                                 std::shared_ptr<CAction> action, std::string shortcut, bool runOnHover)
    : CppUIImageButton(parent, imageName, width, height, horizontalMode, verticalMode, std::move(action),
                       std::move(shortcut), 0),
      m_runOnHover(runOnHover),
      m_toolbar(toolbar)
{
}

CMRect CppUIToolbarImageButton::GetRect(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint)
{
    return ToolbarButtonRect(editor, *this, m_toolbar, pixelPoint);
}

CMRect CppUIToolbarImageButton::GetRectAt(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint)
{
    RunToolbarActionOnHover(editor, m_runOnHover, m_action);
    return CppUIElement2::GetRectAt(editor, pixelPoint);
}

// ---- add-item buttons -------------------------------------------------------------------------

void CppUIAddItemButton::m_AddClickItem(CClickList& list, const CMRect& screenRect, std::shared_ptr<CppUIElement2> self)
{
    list.m_AddItem(std::make_unique<CppUIAddItemButtonClickItem>(m_action, screenRect, m_GetShortcutText(), this,
                                                                 std::static_pointer_cast<CppUIAddItemButton>(self)));
}

void CppUIAddItemButton::m_Activate(CurrentCycle& cycle, const CMPoint& /*plan*/, const CMPoint& /*pixel*/)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::string key = m_image->m_shownImageName;
    const std::shared_ptr<NewItemSettings> settings = app.m_GetCatalogueServices().m_FindCatalogueEntry(app, key);
    ItemAdder* adder = app.m_GetCatalogueServices().m_GetItemAdder(app);
    if (!settings || !adder)
        return;
    // Started by the pointer, not by a key.
    app.m_state->m_addingByShortcut = false;
    adder->m_AddItemUsingSettings(app, settings);
}

CppUIAddItemButtonClickItem::CppUIAddItemButtonClickItem(const std::shared_ptr<CAction>& action,
                                                         const CMRect& screenRect, std::string shortcut,
                                                         CppUIAddItemButton* button,
                                                         std::weak_ptr<CppUIAddItemButton> weakButton)
    : CppUIElementClickItem2(action, screenRect, std::move(shortcut)),
      m_button(button),
      m_weakButton(std::move(weakButton))
{
}

void CppUIAddItemButtonClickItem::m_OnMouseDown(CurrentCycle& cycle, const CQVRMapping& /*mapping*/,
                                                const CMPoint& /*pixel*/)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (ItemAdder* adder = app.m_GetCatalogueServices().m_GetItemAdder(app))
        adder->m_SetPressedButton(m_weakButton, 2);
}

void CppUIAddItemButtonClickItem::m_OnClick(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::shared_ptr<CppUIAddItemButton> button = m_weakButton.lock();
    const CppUIToolbar* toolbar = button ? button->m_toolbar : nullptr;
    if (app.m_HasModeFlag() && !(toolbar && toolbar->m_kind == 1)) {
        CppUIElementClickItem2::m_OnClick(cycle, mapping, pixel);
        return;
    }
    ItemAdder* adder = app.m_GetCatalogueServices().m_GetItemAdder(app);
    if (!adder)
        return;
    adder->m_SetPressedButton(m_weakButton, 1);
    adder->m_OnButtonClicked(cycle, pixel, mapping.m_ScreenToPlan(pixel));
}

std::string CppUIAddItemButtonClickItem::m_GetToolTip(int32_t /*part*/) const
{
    const std::shared_ptr<CppUIAddItemButton> button = m_weakButton.lock();
    if (!button)
        return std::string();
    const std::string shortcut = button->m_GetShortcutText();
    const std::string keys = shortcut.substr(0, shortcut.find(';'));
    return keys.empty() ? std::string() : "Shortcut: " + keys;
}

// ---- check boxes ---------------------------------------------------------------------------------

CppUICheckbox::CppUICheckbox(CQVRBaseApp_Edit& app, CppUIElement2* parent, const std::string& caption, bool ticked,
                             const TextStyle& captionStyle, int32_t horizontalMode, int32_t verticalMode,
                             std::shared_ptr<CAction> action)
    : CppUIClickableElement2(parent, std::move(action), std::string(), 0, 0, horizontalMode, verticalMode, CMRect()),
      m_ticked(ticked)
{
    const std::shared_ptr<CppUIColumnSet> columns = m_AddColumnSet();
    const std::shared_ptr<CppUIColumn> box = columns->m_AddColumn(m_boxSize);
    m_image = box->m_Append(std::make_shared<CppUIImage2>(
        box.get(), ticked ? "tickboxticked.png" : "tickboxunticked.png", m_boxSize, m_boxSize, 1, 0));

    // The caption's own size: measured as a line of its style.
    m_caption = std::make_shared<CppUITextWithinClickable>(this, caption, captionStyle, 1, 0, s_disabledCaptionColour);
    const CppUISize measured = m_caption->CppUIText2::m_GetSize(app, CMRect(), app.m_GetTextMeasurer());
    const std::shared_ptr<CppUIColumn> text = columns->m_AddColumnWithPadding(measured.width, 8, 0, 0, 0);
    text->m_Append(m_caption);
    // The caption column's left padding is not counted: the caption ends 8
    // pixels beyond the box's width.
    m_fixedWidth = m_boxSize + measured.width + m_caption->m_margins.m_left + m_caption->m_margins.m_right;
    m_fixedHeight = measured.height;
}

CMRect CppUICheckbox::GetRect(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint)
{
    if (!m_children.empty())
        m_children.front()->GetRect(editor, pixelPoint);
    return OwnScreenRect(*this);
}

CMRect CppUICheckbox::GetRectAt(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint)
{
    if (!m_children.empty())
        m_children.front()->GetRectAt(editor, pixelPoint);
    return OwnScreenRect(*this);
}

void CppUICheckbox::m_AddClickItem(CClickList& list, const CMRect& screenRect, std::shared_ptr<CppUIElement2> /*self*/)
{
    list.m_AddItem(std::make_unique<CppUIElementClickItem2>(m_action, screenRect, m_GetShortcutText()));
}

CppUIText2* CppUICheckbox::m_FindText(const std::string& text)
{
    return m_caption->m_text == text ? m_caption.get() : nullptr;
}

void CppUICheckbox::m_CollectTexts(const std::string& text, std::vector<CppUIText2*>& found)
{
    if (m_caption->m_text == text)
        found.push_back(m_caption.get());
}

// ---- radio buttons -------------------------------------------------------------------------------

CppUIRadioButton::CppUIRadioButton(CppUIElement2* parent, const std::string& caption, const TextStyle& captionStyle,
                                   int32_t horizontalMode, int32_t verticalMode, std::shared_ptr<CAction> action)
    : CppUIClickableElement2(parent, std::move(action), std::string(), 0, 0, horizontalMode, verticalMode, CMRect())
{
    m_image = m_Append(std::make_shared<CppUIImage2>(this, "radiounselected.png", 13, 13, 1, 0));
    m_caption = m_AddCaption(caption, horizontalMode, verticalMode, captionStyle, s_disabledCaptionColour);
    m_caption->m_margins.m_left = 20;
    m_caption->m_margins.m_right = 0;
    m_caption->m_margins.m_bottom = 0;
}

CMRect CppUIRadioButton::GetRect(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint)
{
    m_image->GetRect(editor, pixelPoint);
    return OwnScreenRect(*this);
}

CMRect CppUIRadioButton::GetRectAt(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint)
{
    m_image->GetRectAt(editor, pixelPoint);
    return OwnScreenRect(*this);
}

void CppUIRadioButton::m_AddClickItem(CClickList& list, const CMRect& screenRect,
                                      std::shared_ptr<CppUIElement2> /*self*/)
{
    list.m_AddItem(std::make_unique<CppUIElementClickItem2>(m_action, GrownBy(screenRect, 0, m_verticalHitMargin),
                                                            m_GetShortcutText()));
}

CMRect CppUIRadioButton::m_CalcRect(CQVRBaseApp_Edit& app, const CMRect& content, CQVRDrawTextMeasurer* measurer)
{
    return UnionOf(m_image->m_CalcRect(app, content, measurer), m_caption->m_CalcRect(app, content, measurer));
}

CppUIText2* CppUIRadioButton::m_FindText(const std::string& text)
{
    return m_caption->m_text == text ? m_caption.get() : nullptr;
}

void CppUIRadioButton::m_CollectTexts(const std::string& text, std::vector<CppUIText2*>& found)
{
    if (m_caption->m_text == text)
        found.push_back(m_caption.get());
}

void CppUIRadioButton::m_Select() { m_image->m_shownImageName = "radioselected.png"; }

void CppUIRadioButton::m_Deselect() { m_image->m_shownImageName = "radiounselected.png"; }

// ---- radio button sets ---------------------------------------------------------------------------

CppUIRadioButtonSet::ClickRadioButton::ClickRadioButton(std::weak_ptr<CppUIRadioButtonSet> set, int32_t value,
                                                        bool reselect)
    : m_set(std::move(set)), m_value(value), m_reselect(reselect)
{
}

bool CppUIRadioButtonSet::ClickRadioButton::RunAction(CurrentCycle& cycle)
{
    // A click queued just before its dialog closed finds the set gone.
    const std::shared_ptr<CppUIRadioButtonSet> set = m_set.lock();
    if (!set)
        return true;
    const std::shared_ptr<CppUIClickableElement2> button = set->m_GetButton(m_value);
    if (!button)
        return true;
    const auto* own = dynamic_cast<const ClickRadioButton*>(button->m_action.get());
    const bool reselect = own && own->m_reselect;
    if (set->m_selected.lock() == button && !reselect)
        return true;
    set->m_SelectOnly(button);
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    if (set->m_changeAction)
        app.m_QueueAction(set->m_changeAction);
    InvalidateWholeView(app);
    return true;
}

bool CppUIRadioButtonSet::ClickRadioButton::IsEnabled()
{
    const std::shared_ptr<CppUIRadioButtonSet> set = m_set.lock();
    return !set || !set->m_changeAction || set->m_changeAction->IsEnabled();
}

CppUIRadioButtonSet::CppUIRadioButtonSet(std::shared_ptr<CAction> changeAction)
    : m_changeAction(std::move(changeAction))
{
}

void CppUIRadioButtonSet::m_Register(int32_t value, const std::shared_ptr<CppUIClickableElement2>& button, bool reselect)
{
    button->m_action = std::make_shared<ClickRadioButton>(weak_from_this(), value, reselect);
    m_entries.emplace_back(value, button);
}

void CppUIRadioButtonSet::m_AddButton(int32_t value, const std::shared_ptr<CppUIClickableElement2>& button)
{
    m_Register(value, button, false);
}

void CppUIRadioButtonSet::m_AddButtonReselectable(int32_t value, const std::shared_ptr<CppUIClickableElement2>& button)
{
    m_Register(value, button, true);
}

void CppUIRadioButtonSet::m_AddButtonNext(const std::shared_ptr<CppUIClickableElement2>& button)
{
    m_AddButton(static_cast<int32_t>(m_entries.size()), button);
}

void CppUIRadioButtonSet::m_SelectOnly(const std::shared_ptr<CppUIClickableElement2>& button)
{
    m_selected = button;
    for (const auto& entry : m_entries) {
        if (entry.second == button && button)
            entry.second->m_Select();
        else
            entry.second->m_Deselect();
    }
}

void CppUIRadioButtonSet::m_SetValue(int32_t value) { m_SelectOnly(m_GetButton(value)); }

void CppUIRadioButtonSet::m_SetSelectedButton(const std::shared_ptr<CppUIClickableElement2>& button) { m_SelectOnly(button); }

int32_t CppUIRadioButtonSet::m_GetValue() const
{
    const std::shared_ptr<CppUIClickableElement2> selected = m_selected.lock();
    if (!selected)
        return 0;
    for (const auto& entry : m_entries)
        if (entry.second == selected)
            return entry.first;
    return 0;
}

std::shared_ptr<CppUIClickableElement2> CppUIRadioButtonSet::m_GetButton(int32_t value) const
{
    for (const auto& entry : m_entries)
        if (entry.first == value)
            return entry.second;
    return {};
}

// ---- drop-downs -------------------------------------------------------------------------------------

CppUIDropDown::CppUIDropDown(CppUIElement2* parent, CQVRBaseApp_Edit& app, std::string name,
                             const std::vector<std::string>& choices, const std::string& textToSelect,
                             std::shared_ptr<CAction> changeAction)
    : CppUIPlatformControlHost(parent, false), m_name(std::move(name))
{
    CQVRIfcUI* ui = GetEditorUi(app);
    if (CUIFactory* factory = ui ? ui->m_GetFactory() : nullptr)
        m_control = factory->m_CreateDropDown(app, std::string(), m_name, choices, textToSelect);
    if (!m_control)
        return;
    m_control->m_Create(app);
    m_control->m_changeAction = std::move(changeAction);
}

CppUIDropDown::~CppUIDropDown() = default;

} // namespace Tarvex::editor::ui
