/*
 * Puts GTK text boxes and combo boxes over the editor's canvas for the elements of its dialogs.
 * The factory makes an element without a widget; m_Create then builds the control in the window's
 * layer, hidden and off-screen, and a later placement gives it its rectangle and shows it. What
 * the user does comes back through GTK signals, which run the element's m_OnChanged as an editor
 * event or pass Enter and Escape on as keys, while text set by the program blocks those signals.
 * Since the window may destroy a widget before its control object goes, the controls drop their
 * pointers on "destroy" and check them before use.
 */
#include "Platforms/Gtk/App/NativeControlsGtk.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "Platforms/Gtk/App/CMainFrame.h"
#include "Platforms/Gtk/App/CQVRView.h"
#include "Platforms/Gtk/CairoSupport.h"
#include "Platforms/Gtk/PangoText.h"
#include "editor/CurrentCycle.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CppUIMain2.h"

namespace Tarvex::editor::ui {

namespace {

// The control layer of the view's window; null without a window.
GtkFixed* ControlLayer(CQVRView& view)
{
    Tarvex::gtk::CMainFrame* frame = view.m_GetFrame();
    return frame ? frame->m_GetControlLayer() : nullptr;
}

// "#RRGGBB" of a colour kept as 0x00BBGGRR.
std::string CssColour(int32_t colour)
{
    static const char digits[] = "0123456789abcdef";
    const auto value = static_cast<uint32_t>(colour);
    // Red sits in the lowest byte, so the array is already in the order CSS wants: 0x00FF8000
    // gives 00, 80, ff and so "#0080ff". The top byte is ignored.
    const uint32_t channels[3] = {value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF};
    std::string text = "#";
    for (const uint32_t channel : channels) {
        text += digits[channel >> 4];
        text += digits[channel & 0xF];
    }
    return text;
}

// The font's size in pixels for a line (ascent and descent) of basis x 12
// / 72 pixels, the height the control's font is made with: Pango sizes a
// font by its em, which is smaller than its line.
int32_t FontPixelsForLine(GtkWidget* widget, int32_t fontBasis)
{
    // Integer division: a basis of 100 gives 1200 / 72 = 16 pixels. The lower bound keeps a basis
    // of zero or less from asking for an empty font.
    const int32_t line = std::max<int32_t>(1, fontBasis * 12 / 72);
    PangoFontDescription* description = pango_font_description_from_string("Verdana");
    pango_font_description_set_absolute_size(description, line * PANGO_SCALE);
    PangoFontMetrics* metrics = pango_context_get_metrics(gtk_widget_get_pango_context(widget), description, nullptr);
    const int height = pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics);
    pango_font_metrics_unref(metrics);
    pango_font_description_free(description);
    if (height <= 0)
        return line;
    // Scales the size by wanted line over measured line. If 16 pixels of em measure 20 pixels of
    // line, the result is 16 * 16 / 20 = 12. The metrics are in Pango units, hence PANGO_SCALE,
    // and the 64-bit product keeps large sizes from overflowing.
    return std::max<int32_t>(1, static_cast<int32_t>(int64_t(line) * line * PANGO_SCALE / height));
}

// The control's look: its font, its two colours, and none of the theme's
// margins, borders or minimum sizes, so that the control fills its rectangle
// exactly; the text keeps 3 pixels from the box's sides.
std::string ControlCss(int32_t fontPixels, int32_t textColour, int32_t backgroundColour)
{
    const std::string size = std::to_string(fontPixels);
    const std::string text = CssColour(textColour);
    const std::string background = CssColour(backgroundColour);
    return "* { font-family: \"Verdana\"; font-size: " + size + "px; color: " + text + "; background-color: "
           + background
           + "; background-image: none; padding: 0 3px; margin: 0; border-width: 0; border-radius: 0; "
             "box-shadow: none; outline-width: 0; min-height: 0; min-width: 0; }";
}

void ApplyCss(GtkWidget* widget, GtkCssProvider* provider)
{
    // The application priority ranks above the theme's, so these rules win over its margins and
    // borders.
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// Places a child of the layer inside the rectangle (view pixels). GTK never
// makes a control lower than a line of its text: where the rectangle is
// lower, the control reaches a few pixels below it.
void PlaceInLayer(GtkWidget* widget, const CMRect& inner)
{
    GtkWidget* layer = gtk_widget_get_parent(widget);
    if (!layer || !GTK_IS_FIXED(layer))
        return;
    gtk_fixed_move(GTK_FIXED(layer), widget, inner.m_left, inner.m_top);
    // An empty or inverted rectangle still gives a size of 1 by 1; a request of -1 would mean the
    // widget's natural size to GTK.
    gtk_widget_set_size_request(widget, std::max<int32_t>(1, inner.m_right - inner.m_left),
                                std::max<int32_t>(1, inner.m_bottom - inner.m_top));
}

bool IsEnter(guint keyval) { return keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter || keyval == GDK_KEY_ISO_Enter; }

} // namespace

// ---- the factory ------------------------------------------------------------------------------

std::unique_ptr<UIEltTextBoxBase> CUIFactoryGtk::m_CreateTextBox(CQVRBaseApp_Edit& /*app*/,
                                                                 const std::string& /*emptyText*/,
                                                                 const std::string& /*name*/,
                                                                 const std::string& initialText,
                                                                 const std::string& /*extraText*/, bool multiLine)
{
    auto box = std::make_unique<UIEltTextBoxGtk>(m_view);
    // OnKeyPress reads this to decide whether a plain Enter belongs to the box or to the dialog.
    // The kind of widget is chosen separately, by m_wrap in m_Create.
    box->m_keepsEnter = multiLine;
    box->m_SetTextIfChanged(initialText);
    return box;
}

std::unique_ptr<UIEltDropDownBase> CUIFactoryGtk::m_CreateDropDown(CQVRBaseApp_Edit& /*app*/,
                                                                   const std::string& /*emptyText*/,
                                                                   const std::string& /*name*/,
                                                                   const std::vector<std::string>& choices,
                                                                   const std::string& textToSelect)
{
    auto list = std::make_unique<UIEltDropDownGtk>(m_view);
    // The choices and the selected text wait in the element until m_Create fills the combo box
    // with them.
    list->m_items = choices;
    list->m_textToSelect = textToSelect;
    return list;
}

// ---- text boxes -------------------------------------------------------------------------------

UIEltTextBoxGtkControl::UIEltTextBoxGtkControl(UIEltTextBoxGtk& owner, CQVRView& view, GtkFixed* layer, bool wrap)
    : m_owner(owner), m_view(view), m_wrap(wrap)
{
    // With wrap, m_input is a text view inside the scrolled window m_outer; without it, both name
    // the same entry. m_buffer is set for the text view alone, and the other methods tell the two
    // kinds apart by testing it.
    if (wrap) {
        m_input = gtk_text_view_new();
        gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(m_input), GTK_WRAP_WORD_CHAR);
        gtk_text_view_set_accepts_tab(GTK_TEXT_VIEW(m_input), FALSE);
        m_outer = gtk_scrolled_window_new(nullptr, nullptr);
        // Lines wrap, so no horizontal scroll bar is needed; the vertical one appears when the
        // text is higher than the box.
        gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(m_outer), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
        gtk_container_add(GTK_CONTAINER(m_outer), m_input);
        gtk_widget_show(m_input);
        m_buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(m_input));
        // A text view reports edits through its buffer, an entry by itself. The two handler ids
        // therefore belong to different objects in the two branches, and blocking or disconnecting
        // must use the same object again.
        m_insertHandler = g_signal_connect(m_buffer, "insert-text", G_CALLBACK(OnBufferInsertText), this);
        m_changedHandler = g_signal_connect(m_buffer, "changed", G_CALLBACK(OnChanged), this);
    } else {
        m_input = gtk_entry_new();
        m_outer = m_input;
        gtk_entry_set_has_frame(GTK_ENTRY(m_input), FALSE);
        m_insertHandler = g_signal_connect(m_input, "insert-text", G_CALLBACK(OnInsertText), this);
        m_changedHandler = g_signal_connect(m_input, "changed", G_CALLBACK(OnChanged), this);
    }
    m_keyHandler = g_signal_connect(m_input, "key-press-event", G_CALLBACK(OnKeyPress), this);
    m_destroyHandler = g_signal_connect(m_outer, "destroy", G_CALLBACK(OnDestroy), this);
    m_css = gtk_css_provider_new();
    ApplyCss(m_input, m_css);
    // A provider added to one widget's style context does not reach its children, so the scrolled
    // window and the text view each need it.
    if (m_outer != m_input)
        ApplyCss(m_outer, m_css);
    // Made hidden: the window's show-all leaves it alone, and it shows when
    // first placed.
    gtk_widget_set_no_show_all(m_outer, TRUE);
    // The layer takes over the new widget's floating reference and so owns it. The position lies
    // outside the view until m_Place moves the control.
    gtk_fixed_put(layer, m_outer, -1000, -1000);
}

// The handlers go before the widget does, so that destroying it cannot call back into an object
// that is being taken down. When the window has already destroyed the widget, OnDestroy has
// cleared m_outer and just the style provider is left to release.
UIEltTextBoxGtkControl::~UIEltTextBoxGtkControl()
{
    if (m_outer) {
        GtkWidget* outer = m_outer;
        g_signal_handler_disconnect(m_outer, m_destroyHandler);
        g_signal_handler_disconnect(m_input, m_keyHandler);
        if (m_buffer) {
            g_signal_handler_disconnect(m_buffer, m_insertHandler);
            g_signal_handler_disconnect(m_buffer, m_changedHandler);
        } else {
            g_signal_handler_disconnect(m_input, m_insertHandler);
            g_signal_handler_disconnect(m_input, m_changedHandler);
        }
        m_outer = nullptr;
        m_input = nullptr;
        m_buffer = nullptr;
        gtk_widget_destroy(outer);
    }
    if (m_css)
        g_object_unref(m_css);
}

void UIEltTextBoxGtkControl::OnDestroy(GtkWidget* /*widget*/, gpointer self)
{
    // The window went first and took the control with it.
    auto* control = static_cast<UIEltTextBoxGtkControl*>(self);
    // With these cleared, later calls on the control do nothing and its destructor does not
    // destroy the widget a second time.
    control->m_outer = nullptr;
    control->m_input = nullptr;
    control->m_buffer = nullptr;
}

std::string UIEltTextBoxGtkControl::m_GetText() const
{
    if (!m_input)
        return std::string();
    if (m_buffer) {
        GtkTextIter start;
        GtkTextIter end;
        gtk_text_buffer_get_bounds(m_buffer, &start, &end);
        const CairoSupport::GString8 text(gtk_text_buffer_get_text(m_buffer, &start, &end, FALSE));
        return text.get() ? std::string(text.get()) : std::string();
    }
    // The entry keeps ownership of this string and may replace it at the next edit, so it is
    // copied at once. The buffer's text above is a new allocation instead, which is why it goes
    // into a holder.
    const gchar* text = gtk_entry_get_text(GTK_ENTRY(m_input));
    return text ? std::string(text) : std::string();
}

// Silences both edit handlers while the program changes the text. GLib counts blocks, so each call
// with true needs its call with false. There is no null check here: m_SetText tests m_input first,
// and m_ApplyFirstUpper has already returned on the empty text that a lost widget gives.
void UIEltTextBoxGtkControl::m_Block(bool blocked)
{
    gpointer source = m_buffer ? static_cast<gpointer>(m_buffer) : static_cast<gpointer>(m_input);
    if (blocked) {
        g_signal_handler_block(source, m_insertHandler);
        g_signal_handler_block(source, m_changedHandler);
    } else {
        g_signal_handler_unblock(source, m_insertHandler);
        g_signal_handler_unblock(source, m_changedHandler);
    }
}

void UIEltTextBoxGtkControl::m_SetText(const std::string& text)
{
    if (!m_input)
        return;
    // GTK accepts only valid UTF-8 in its text widgets.
    const std::string valid = PangoText::ValidUtf8(text);
    // Without the block, text set by the program would be put in capitals and reported to the
    // owner as if the user had typed it.
    m_Block(true);
    if (m_buffer)
        gtk_text_buffer_set_text(m_buffer, valid.data(), static_cast<gint>(valid.size()));
    else
        gtk_entry_set_text(GTK_ENTRY(m_input), valid.c_str());
    m_Block(false);
}

void UIEltTextBoxGtkControl::m_SetHint(const std::string& hint)
{
    // A box of several lines has no placeholder (as the hint shows on
    // single-line boxes only).
    if (m_input && !m_buffer && !hint.empty())
        gtk_entry_set_placeholder_text(GTK_ENTRY(m_input), PangoText::ValidUtf8(hint).c_str());
}

// Renews the look on every placement, because the font size follows fontBasis and the colours, the
// password state and the hint are read from the owner each time. Showing comes last, when the
// control already has its style and position.
void UIEltTextBoxGtkControl::m_Place(const CMRect& inner, int32_t fontBasis, bool hidden)
{
    if (!m_outer)
        return;
    const std::string css
        = ControlCss(FontPixelsForLine(m_input, fontBasis), m_owner.m_textColour, m_owner.m_backgroundColour);
    gtk_css_provider_load_from_data(m_css, css.c_str(), -1, nullptr);
    if (!m_buffer) {
        gtk_entry_set_visibility(GTK_ENTRY(m_input), m_owner.m_password ? FALSE : TRUE);
        // The character is U+2022, a bullet.
        if (m_owner.m_password)
            gtk_entry_set_invisible_char(GTK_ENTRY(m_input), 0x2022);
    }
    m_SetHint(m_owner.m_hintText);
    PlaceInLayer(m_outer, inner);
    m_SetVisible(!hidden);
}

void UIEltTextBoxGtkControl::m_SetVisible(bool visible)
{
    if (m_outer)
        gtk_widget_set_visible(m_outer, visible ? TRUE : FALSE);
}

void UIEltTextBoxGtkControl::m_Focus()
{
    if (m_input)
        gtk_widget_grab_focus(m_input);
}

void UIEltTextBoxGtkControl::OnInsertText(GtkEditable* editable, gchar* text, gint length, gint* position,
                                          gpointer self)
{
    // The insertion moves *position past the capitals, which leaves the caller of the stopped
    // signal with the right place for the caret.
    static_cast<UIEltTextBoxGtkControl*>(self)->m_InsertCapitals(editable, text, length, [&](const gchar* upper) {
        gtk_editable_insert_text(editable, upper, -1, position);
    });
}

void UIEltTextBoxGtkControl::OnBufferInsertText(GtkTextBuffer* buffer, GtkTextIter* location, gchar* text,
                                                gint length, gpointer self)
{
    // Inserting invalidates iterators, but GTK sets location anew to the end of the inserted text,
    // so the code that emitted the signal can go on using it.
    static_cast<UIEltTextBoxGtkControl*>(self)->m_InsertCapitals(buffer, text, length, [&](const gchar* upper) {
        gtk_text_buffer_insert(buffer, location, upper, -1);
    });
}

// Runs before GTK inserts anything. For the format "Upper", typing "abc" inserts "ABC" in its
// place and drops the original; text that is already in capitals goes through GTK's normal path.
// The changed handler stays active, so OnChanged still sees the result.
void UIEltTextBoxGtkControl::m_InsertCapitals(gpointer source, const gchar* text, gint length,
                                              const std::function<void(const gchar*)>& insert)
{
    if (m_owner.m_format != "Upper" || !text)
        return;
    const CairoSupport::GString8 upper(g_utf8_strup(text, length));
    // GTK passes a negative length for text that ends at its null character. The capitals are
    // inserted by their own length, since upper case can take more bytes than the typed text.
    const std::string typed(text, length >= 0 ? static_cast<std::size_t>(length) : std::char_traits<char>::length(text));
    if (typed == upper.get())
        return;
    // The capitals go in instead of what was typed or pasted.
    g_signal_handler_block(source, m_insertHandler);
    insert(upper.get());
    g_signal_handler_unblock(source, m_insertHandler);
    // Keeps GTK's default handler from adding the typed text after the capitals.
    g_signal_stop_emission_by_name(source, "insert-text");
}

// Works on the whole text after an edit, whereas the "Upper" format changes just the inserted
// piece. It does nothing when the text already has its capitals, so the caret is touched only when
// needed.
void UIEltTextBoxGtkControl::m_ApplyFirstUpper()
{
    const std::string text = m_GetText();
    if (text.empty() || m_owner.m_format != "FirstUpper")
        return;
    const std::string capitalised = CapitaliseWords(text);
    if (capitalised == text)
        return;
    // The caret and selection stay where they were (in characters).
    m_Block(true);
    if (m_buffer) {
        GtkTextIter start;
        GtkTextIter end;
        gtk_text_buffer_get_selection_bounds(m_buffer, &start, &end);
        const gint from = gtk_text_iter_get_offset(&start);
        const gint to = gtk_text_iter_get_offset(&end);
        GtkTextMark* insert = gtk_text_buffer_get_insert(m_buffer);
        GtkTextIter caret;
        gtk_text_buffer_get_iter_at_mark(m_buffer, &caret, insert);
        // Replacing the text loses the selection, so its two ends are kept as offsets together
        // with which end the caret was on. With characters 2 to 5 selected and the caret at 2, a
        // goes to 5 and b to 2.
        const bool caretAtStart = gtk_text_iter_get_offset(&caret) == from;
        gtk_text_buffer_set_text(m_buffer, capitalised.data(), static_cast<gint>(capitalised.size()));
        GtkTextIter a;
        GtkTextIter b;
        gtk_text_buffer_get_iter_at_offset(m_buffer, &a, caretAtStart ? to : from);
        gtk_text_buffer_get_iter_at_offset(m_buffer, &b, caretAtStart ? from : to);
        // The first iterator becomes the caret, the second the other end of the selection.
        gtk_text_buffer_select_range(m_buffer, &b, &a);
        gtk_text_view_scroll_mark_onscreen(GTK_TEXT_VIEW(m_input), insert);
    } else {
        GtkEditable* editable = GTK_EDITABLE(m_input);
        gint from = 0;
        gint to = 0;
        const bool selected = gtk_editable_get_selection_bounds(editable, &from, &to);
        const gint caret = gtk_editable_get_position(editable);
        gtk_entry_set_text(GTK_ENTRY(m_input), capitalised.c_str());
        if (selected)
            gtk_editable_select_region(editable, caret == from ? to : from, caret);
        else
            gtk_editable_set_position(editable, caret);
    }
    m_Block(false);
}

void UIEltTextBoxGtkControl::OnChanged(gpointer /*widget*/, gpointer self)
{
    auto* control = static_cast<UIEltTextBoxGtkControl*>(self);
    // The view and the owner are fetched while the control surely exists, since the event below
    // may free it.
    CQVRView& view = control->m_view;
    UIEltTextBoxGtk& owner = control->m_owner;
    ::GuardedCall(view, "UIEltTextBoxGtkControl::OnChanged", [&] {
        // Capitals are applied before the text is read, so the owner receives what the box now
        // shows.
        control->m_ApplyFirstUpper();
        const std::string text = control->m_GetText();
        // The event may close the dialog and free this control: nothing of it
        // is touched after this call.
        view.m_GetEvents().m_RunEvent([&owner, text](CurrentCycle& cycle) { owner.m_OnChanged(cycle, text); });
    });
}

// Moves within the top dialog only. Without a dialog or a neighbour the focus stays where it is,
// and OnKeyPress still swallows the Tab.
void UIEltTextBoxGtkControl::m_FocusNeighbour(bool backwards)
{
    CQVRIfcUI* ui = GetEditorUi(m_view);
    CppUIMain2* top = ui ? ui->m_GetTopDialog() : nullptr;
    if (!top)
        return;
    UIEltPlatformControl* next
        = backwards ? top->m_PreviousPlatformControl(&m_owner) : top->m_NextPlatformControl(&m_owner);
    if (next)
        next->m_Focus();
}

// Returning TRUE ends GTK's handling of the key; FALSE leaves it to the widget as ordinary input.
// Tab, Escape and a confirming Enter are taken here.
gboolean UIEltTextBoxGtkControl::OnKeyPress(GtkWidget* /*widget*/, GdkEventKey* event, gpointer self)
{
    auto* control = static_cast<UIEltTextBoxGtkControl*>(self);
    CQVRView& view = control->m_view;
    const guint keyval = event->keyval;
    const bool ctrl = (event->state & GDK_CONTROL_MASK) != 0;
    if (keyval == GDK_KEY_Tab || keyval == GDK_KEY_ISO_Left_Tab || keyval == GDK_KEY_KP_Tab) {
        // Shift+Tab usually arrives as a key value of its own, ISO_Left_Tab; the Shift state
        // covers keyboards that send a plain Tab.
        const bool backwards = keyval == GDK_KEY_ISO_Left_Tab || (event->state & GDK_SHIFT_MASK) != 0;
        ::GuardedCall(view, "UIEltTextBoxGtkControl::OnKeyPress", [&] { control->m_FocusNeighbour(backwards); });
        return TRUE;
    }
    int32_t key = 0;
    if (IsEnter(keyval)) {
        // A box that keeps Enter takes a line break; Ctrl+Enter confirms.
        if (control->m_owner.m_keepsEnter && !ctrl)
            return FALSE;
        // These are the desktop key codes of Enter and Escape. They are sent below with no
        // modifier flags, so Ctrl+Enter reaches the editor as a plain Enter.
        key = 13;
    } else if (keyval == GDK_KEY_Escape) {
        key = 27;
    } else {
        return FALSE;
    }
    // The dialog confirms or cancels as on a key of the canvas; it may close
    // and free this control.
    ::GuardedCall(view, "UIEltTextBoxGtkControl::OnKeyPress", [&] { view.m_GetEvents().m_OnKeyUp(key, 0); });
    return TRUE;
}

UIEltTextBoxGtk::~UIEltTextBoxGtk() = default;

// May be called again: an existing control is kept, and without a window m_native stays empty, so
// that a later call can still make it. Until then reading gives an empty text and setting does
// nothing.
void UIEltTextBoxGtk::m_Create(CQVRBaseApp_Edit& /*app*/)
{
    if (m_native)
        return;
    GtkFixed* layer = ControlLayer(m_view);
    if (!layer)
        return;
    m_native = std::make_unique<UIEltTextBoxGtkControl>(*this, m_view, layer, m_wrap == "Wrap");
    m_native->m_SetHint(m_hintText);
}

void UIEltTextBoxGtk::m_SetRect(const CMRect& rect, int32_t fontBasis)
{
    UIEltTextBoxBase::m_SetRect(rect, fontBasis);
    m_fontBasis = fontBasis;
}

void UIEltTextBoxGtk::m_SetNativeFocus()
{
    if (m_native)
        m_native->m_Focus();
}

std::string UIEltTextBoxGtk::m_GetText()
{
    return m_native ? m_native->m_GetText() : std::string();
}

void UIEltTextBoxGtk::m_SetText(const std::string& text)
{
    if (m_native)
        m_native->m_SetText(text);
}

void UIEltTextBoxGtk::m_ShowNative(bool shown)
{
    // A control that was never placed still lies off-screen without its font and colours, so it is
    // not shown yet.
    if (m_native && m_placed)
        m_native->m_SetVisible(shown);
}

void UIEltTextBoxGtk::m_PlaceNative(const CMRect& inner)
{
    // A hidden element is placed too, just not shown, so showing it later needs no new layout.
    if (m_native)
        m_native->m_Place(inner, m_fontBasis, m_hidden != 0);
}

// ---- drop-down lists ----------------------------------------------------------------------------

UIEltDropDownGtkControl::UIEltDropDownGtkControl(UIEltDropDownGtk& owner, CQVRView& view, GtkFixed* layer,
                                                 const std::vector<std::string>& items)
    : m_owner(owner), m_view(view), m_items(items)
{
    m_combo = gtk_combo_box_text_new();
    // Rows are added in the order of m_items, so a row's number is its index there; m_GetText and
    // m_SetText depend on this.
    for (const std::string& item : m_items)
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(m_combo), PangoText::ValidUtf8(item).c_str());
    m_changedHandler = g_signal_connect(m_combo, "changed", G_CALLBACK(OnChanged), this);
    m_destroyHandler = g_signal_connect(m_combo, "destroy", G_CALLBACK(OnDestroy), this);
    gtk_widget_set_no_show_all(m_combo, TRUE);
    gtk_fixed_put(layer, m_combo, -1000, -1000);
}

UIEltDropDownGtkControl::~UIEltDropDownGtkControl()
{
    if (!m_combo)
        return;
    GtkWidget* combo = m_combo;
    // Disconnected first, so that destroying the combo box calls neither handler on this object.
    g_signal_handler_disconnect(combo, m_changedHandler);
    g_signal_handler_disconnect(combo, m_destroyHandler);
    m_combo = nullptr;
    gtk_widget_destroy(combo);
}

void UIEltDropDownGtkControl::OnDestroy(GtkWidget* /*widget*/, gpointer self)
{
    static_cast<UIEltDropDownGtkControl*>(self)->m_combo = nullptr;
}

std::string UIEltDropDownGtkControl::m_GetText() const
{
    if (!m_combo)
        return std::string();
    // GTK gives -1 when no row is chosen, which reads as an empty text.
    const gint active = gtk_combo_box_get_active(GTK_COMBO_BOX(m_combo));
    if (active < 0 || static_cast<std::size_t>(active) >= m_items.size())
        return std::string();
    // The item as the editor gave it, not as GTK shows it.
    return m_items[static_cast<std::size_t>(active)];
}

void UIEltDropDownGtkControl::m_SetText(const std::string& text)
{
    if (!m_combo)
        return;
    // A text that is not among the items leaves the choice as it was; of equal items the first is
    // chosen.
    const auto found = std::find(m_items.begin(), m_items.end(), text);
    if (found == m_items.end())
        return;
    // Blocked so that a choice made by the program does not run the owner's m_OnChanged.
    g_signal_handler_block(m_combo, m_changedHandler);
    gtk_combo_box_set_active(GTK_COMBO_BOX(m_combo), static_cast<gint>(found - m_items.begin()));
    g_signal_handler_unblock(m_combo, m_changedHandler);
}

void UIEltDropDownGtkControl::m_Place(const CMRect& inner, bool hidden)
{
    if (!m_combo)
        return;
    PlaceInLayer(m_combo, inner);
    m_SetVisible(!hidden);
}

void UIEltDropDownGtkControl::m_SetVisible(bool visible)
{
    if (m_combo)
        gtk_widget_set_visible(m_combo, visible ? TRUE : FALSE);
}

void UIEltDropDownGtkControl::OnChanged(GtkComboBox* /*combo*/, gpointer self)
{
    auto* control = static_cast<UIEltDropDownGtkControl*>(self);
    CQVRView& view = control->m_view;
    UIEltDropDownGtk& owner = control->m_owner;
    ::GuardedCall(view, "UIEltDropDownGtkControl::OnChanged", [&] {
        const std::string text = control->m_GetText();
        // The text is captured by value and the owner separately, so the event does not need this
        // control to outlive it.
        view.m_GetEvents().m_RunEvent([&owner, text](CurrentCycle& cycle) { owner.m_OnChanged(cycle, text); });
    });
}

UIEltDropDownGtk::~UIEltDropDownGtk() = default;

void UIEltDropDownGtk::m_Create(CQVRBaseApp_Edit& /*app*/)
{
    if (m_native)
        return;
    GtkFixed* layer = ControlLayer(m_view);
    if (!layer)
        return;
    m_native = std::make_unique<UIEltDropDownGtkControl>(*this, m_view, layer, m_items);
    // Selects the starting item without an event. If it is not in the list, the new combo box has
    // no row chosen.
    m_native->m_SetText(m_textToSelect);
}

std::string UIEltDropDownGtk::m_GetText() { return m_native ? m_native->m_GetText() : std::string(); }

void UIEltDropDownGtk::m_SetText(const std::string& text)
{
    if (m_native)
        m_native->m_SetText(text);
}

void UIEltDropDownGtk::m_OnChanged(CurrentCycle& cycle, const std::string& text)
{
    UIEltDropDownBase::m_OnChanged(cycle, text);
    // Comes after the base class has dealt with the choice, so the redraw follows its effects.
    InvalidateWholeView(cycle.m_GetApp());
}

void UIEltDropDownGtk::m_ShowNative(bool shown)
{
    if (m_native && m_placed)
        m_native->m_SetVisible(shown);
}

void UIEltDropDownGtk::m_PlaceNative(const CMRect& inner)
{
    if (m_native)
        m_native->m_Place(inner, m_hidden != 0);
}

} // namespace Tarvex::editor::ui
