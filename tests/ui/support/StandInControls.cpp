/*
 * Turns each request to a control's native part into a line of text in its record, so tests can
 * compare what was asked and in which order. The factory makes the controls, hands ownership to
 * the caller and keeps plain pointers, through which tests reach the records and act as the user.
 * Those pointers are valid only while the owning widgets live.
 */
#include "tests/ui/support/StandInControls.h"

#include "core/NumberFormat.h"

namespace tarvex_test {

namespace {

std::string RectText(const CMRect& rect)
{
    return FormatInt("%d", rect.m_left) + "," + FormatInt("%d", rect.m_top) + "-" + FormatInt("%d", rect.m_right) +
           "," + FormatInt("%d", rect.m_bottom);
}

} // namespace

int ControlRecord::m_Count(const std::string& prefix) const
{
    int count = 0;
    // rfind from position 0 matches only at the start, so "setText" counts such events whatever
    // text follows.
    for (const std::string& event : events)
        if (event.rfind(prefix, 0) == 0)
            ++count;
    return count;
}

void StandInTextBox::m_Create(CQVRBaseApp_Edit& /*app*/) { record.events.push_back("create"); }

void StandInTextBox::m_SetNativeFocus() { record.events.push_back("focus"); }

void StandInTextBox::m_SetText(const std::string& text)
{
    record.events.push_back("setText " + text);
    m_text = text;
}

void StandInTextBox::m_ShowNative(bool shown) { record.events.push_back(shown ? "show" : "hide"); }

void StandInTextBox::m_PlaceNative(const CMRect& inner) { record.events.push_back("place " + RectText(inner)); }

void StandInDropDown::m_Create(CQVRBaseApp_Edit& /*app*/)
{
    record.events.push_back("create");
    // Creation therefore records two events, "create" and then "setText", and an initial text that
    // is not among the items leaves the selection at -1.
    m_SetText(m_textToSelect);
}

std::string StandInDropDown::m_GetText()
{
    return m_selected >= 0 && m_selected < static_cast<int>(m_items.size()) ? m_items[m_selected] : std::string();
}

void StandInDropDown::m_SetText(const std::string& text)
{
    // Recorded before the search, so a text that matches no item still leaves an event.
    record.events.push_back("setText " + text);
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i] == text) {
            m_selected = static_cast<int>(i);
            return;
        }
}

void StandInDropDown::m_ShowNative(bool shown) { record.events.push_back(shown ? "show" : "hide"); }

void StandInDropDown::m_PlaceNative(const CMRect& inner) { record.events.push_back("place " + RectText(inner)); }

std::unique_ptr<Tarvex::editor::ui::UIEltTextBoxBase>
StandInFactory::m_CreateTextBox(CQVRBaseApp_Edit& /*app*/, const std::string& /*emptyText*/, const std::string& name,
                                const std::string& initialText, const std::string& /*extraText*/, bool multiLine)
{
    auto box = std::make_unique<StandInTextBox>();
    // Set directly and not through m_SetText, so the initial text adds no event.
    box->m_text = initialText;
    box->m_keepsEnter = multiLine;
    textBoxes.push_back(box.get());
    names.push_back(name);
    return box;
}

std::unique_ptr<Tarvex::editor::ui::UIEltDropDownBase>
StandInFactory::m_CreateDropDown(CQVRBaseApp_Edit& /*app*/, const std::string& /*emptyText*/, const std::string& name,
                                 const std::vector<std::string>& choices, const std::string& textToSelect)
{
    auto list = std::make_unique<StandInDropDown>();
    list->m_items = choices;
    list->m_textToSelect = textToSelect;
    dropDowns.push_back(list.get());
    // Text boxes and drop-downs share this list, so its index follows the overall order of
    // creation and not the index in dropDowns.
    names.push_back(name);
    return list;
}

} // namespace tarvex_test
