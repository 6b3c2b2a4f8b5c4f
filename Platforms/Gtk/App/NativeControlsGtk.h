#pragma once

// The toolkit's text boxes and drop-down lists as real GTK controls, laid
// over the canvas in the window's control layer (a GtkFixed in the overlay
// that lets input through where no control lies) exactly where the hosting
// widgets lie. The editor draws the frame and background; the control is
// placed inside it on its first draw, hidden and shown with its dialog, and
// tells the editor of each change the user makes. Without a window (tests,
// shutdown) a control has no native widget: it answers an empty text and
// ignores the rest.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "ui/UIEltPlatformControl.h"

class CQVRView;

namespace Tarvex::editor::ui {

class UIEltTextBoxGtk;
class UIEltDropDownGtk;

// Makes the native controls for the dialogs of one view.
class CUIFactoryGtk : public CUIFactory {
public:
    explicit CUIFactoryGtk(CQVRView& view) : m_view(view) { }

    // The box keeps Enter for a new line when multiLine is set (Ctrl+Enter
    // then confirms); the initial text is set as the program's text.
    std::unique_ptr<UIEltTextBoxBase> m_CreateTextBox(CQVRBaseApp_Edit& app, const std::string& emptyText,
                                                      const std::string& name, const std::string& initialText,
                                                      const std::string& extraText, bool multiLine) override;
    std::unique_ptr<UIEltDropDownBase> m_CreateDropDown(CQVRBaseApp_Edit& app, const std::string& emptyText,
                                                        const std::string& name,
                                                        const std::vector<std::string>& choices,
                                                        const std::string& textToSelect) override;

private:
    CQVRView& m_view;
};

// The GTK side of a text box: a GtkEntry, or for "Wrap" a word-wrapping
// GtkTextView in a GtkScrolledWindow, with its style and signal handlers.
// Destroyed with its box; a window that goes first takes the widget with it.
class UIEltTextBoxGtkControl {
public:
    UIEltTextBoxGtkControl(UIEltTextBoxGtk& owner, CQVRView& view, GtkFixed* layer, bool wrap);
    ~UIEltTextBoxGtkControl();
    UIEltTextBoxGtkControl(const UIEltTextBoxGtkControl&) = delete;
    UIEltTextBoxGtkControl& operator=(const UIEltTextBoxGtkControl&) = delete;

    bool m_Exists() const { return m_outer != nullptr; }
    // The widget placed in the layer, and the one that takes the keys.
    GtkWidget* m_GetOuter() const { return m_outer; }
    GtkWidget* m_GetInput() const { return m_input; }
    std::string m_GetText() const;
    // The program's text: never reported as a user's change.
    void m_SetText(const std::string& text);
    void m_SetHint(const std::string& hint);
    // Style, masking, size and place, then shown unless hidden.
    void m_Place(const CMRect& inner, int32_t fontBasis, bool hidden);
    void m_SetVisible(bool visible);
    void m_Focus();

private:
    static void OnInsertText(GtkEditable* editable, gchar* text, gint length, gint* position, gpointer self);
    static void OnBufferInsertText(GtkTextBuffer* buffer, GtkTextIter* location, gchar* text, gint length,
                                   gpointer self);
    static void OnChanged(gpointer widget, gpointer self);
    static gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer self);
    static void OnDestroy(GtkWidget* widget, gpointer self);

    // "Upper": what was typed or pasted goes in as capitals, through the
    // source's own insertion.
    void m_InsertCapitals(gpointer source, const gchar* text, gint length,
                          const std::function<void(const gchar*)>& insert);
    void m_Block(bool blocked);
    void m_ApplyFirstUpper();
    // The next or previous text box of the top dialog takes the focus.
    void m_FocusNeighbour(bool backwards);

    UIEltTextBoxGtk& m_owner;
    CQVRView& m_view;
    bool m_wrap = false;
    GtkWidget* m_outer = nullptr;
    GtkWidget* m_input = nullptr;
    GtkTextBuffer* m_buffer = nullptr;
    GtkCssProvider* m_css = nullptr;
    gulong m_insertHandler = 0;
    gulong m_changedHandler = 0;
    gulong m_keyHandler = 0;
    gulong m_destroyHandler = 0;
};

class UIEltTextBoxGtk : public UIEltTextBoxBase {
public:
    explicit UIEltTextBoxGtk(CQVRView& view) : m_view(view) { }
    ~UIEltTextBoxGtk() override;

    void m_Create(CQVRBaseApp_Edit& app) override;
    void m_SetRect(const CMRect& rect, int32_t fontBasis) override;
    void m_SetNativeFocus() override;
    std::string m_GetText() override;
    void m_SetText(const std::string& text) override;

    UIEltTextBoxGtkControl* m_GetNative() const { return m_native.get(); }
    int32_t m_fontBasis = 96;

protected:
    void m_ShowNative(bool shown) override;
    void m_PlaceNative(const CMRect& inner) override;

private:
    CQVRView& m_view;
    std::unique_ptr<UIEltTextBoxGtkControl> m_native;
};

// The GTK side of a drop-down list: a GtkComboBoxText filled with the
// items; GTK handles the list's own clicks.
class UIEltDropDownGtkControl {
public:
    UIEltDropDownGtkControl(UIEltDropDownGtk& owner, CQVRView& view, GtkFixed* layer,
                            const std::vector<std::string>& items);
    ~UIEltDropDownGtkControl();
    UIEltDropDownGtkControl(const UIEltDropDownGtkControl&) = delete;
    UIEltDropDownGtkControl& operator=(const UIEltDropDownGtkControl&) = delete;

    bool m_Exists() const { return m_combo != nullptr; }
    GtkWidget* m_GetWidget() const { return m_combo; }
    // The text of the selected item; empty without a selection.
    std::string m_GetText() const;
    // Selects the first item equal to the text; a text that is no item
    // changes nothing. Never reported as a user's choice.
    void m_SetText(const std::string& text);
    void m_Place(const CMRect& inner, bool hidden);
    void m_SetVisible(bool visible);

private:
    static void OnChanged(GtkComboBox* combo, gpointer self);
    static void OnDestroy(GtkWidget* widget, gpointer self);

    UIEltDropDownGtk& m_owner;
    CQVRView& m_view;
    std::vector<std::string> m_items;
    GtkWidget* m_combo = nullptr;
    gulong m_changedHandler = 0;
    gulong m_destroyHandler = 0;
};

class UIEltDropDownGtk : public UIEltDropDownBase {
public:
    explicit UIEltDropDownGtk(CQVRView& view) : m_view(view) { }
    ~UIEltDropDownGtk() override;

    void m_Create(CQVRBaseApp_Edit& app) override;
    std::string m_GetText() override;
    void m_SetText(const std::string& text) override;
    // A user's choice: told as the toolkit routes it, then the whole view
    // redrawn with the main layer marked changed.
    void m_OnChanged(CurrentCycle& cycle, const std::string& text) override;

    UIEltDropDownGtkControl* m_GetNative() const { return m_native.get(); }

protected:
    void m_ShowNative(bool shown) override;
    void m_PlaceNative(const CMRect& inner) override;

private:
    CQVRView& m_view;
    std::unique_ptr<UIEltDropDownGtkControl> m_native;
};

} // namespace Tarvex::editor::ui
