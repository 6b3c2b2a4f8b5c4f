/*
 * Shows a colour dialog and carries its answer back through the view's events. A colour is a
 * packed integer with red in the lowest byte, then green, then blue. Each dialog has its own
 * heap-allocated Question, which the response handler reads and the destroy handler frees.
 */
#include "Platforms/Gtk/App/ColourChooserGtk.h"

#include <algorithm>
#include <cmath>

#include <gtk/gtk.h>

#include "Platforms/Gtk/App/CMainFrame.h"
#include "Platforms/Gtk/App/CQVRView.h"
#include "editor/ViewEvents.h"

namespace Tarvex::gtk {

namespace {

struct Question {
    CQVRView* view;
    std::function<void(Tarvex::editor::CurrentCycle&, unsigned int)> chosen;
};

// Clamping comes before scaling so that no channel can spill into its neighbour's byte; 0.5 gives
// 127.5, which rounds to 128.
unsigned int Channel(double value)
{
    return static_cast<unsigned int>(std::lround(std::min(1.0, std::max(0.0, value)) * 255.0));
}

void OnResponse(GtkDialog* dialog, gint response, gpointer data)
{
    auto* question = static_cast<Question*>(data);
    if (response == GTK_RESPONSE_OK) {
        GdkRGBA rgba;
        gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(dialog), &rgba);
        // Red 1.0, green 0.5 and blue 0 give 255 | (128 << 8), which is 0x0080FF.
        const unsigned int colour = Channel(rgba.red) | (Channel(rgba.green) << 8) | (Channel(rgba.blue) << 16);
        question->view->m_GetEvents().m_RunEvent(
            [question, colour](Tarvex::editor::CurrentCycle& cycle) { question->chosen(cycle, colour); });
    }
    // Runs for every response, and frees question through OnDestroy, so question must not be used
    // after it.
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

// Also reached when the parent window takes the dialog down with no response.
void OnDestroy(GtkWidget* /*dialog*/, gpointer data) { delete static_cast<Question*>(data); }

} // namespace

void ColourChooserGtk::m_ChooseColour(CQVRBaseApp_Edit& /*app*/, unsigned int colour,
                                      std::function<void(Tarvex::editor::CurrentCycle&, unsigned int)> chosen)
{
    GtkWindow* parent = m_view->m_GetFrame() ? m_view->m_GetFrame()->m_GetWindow() : nullptr;
    GtkWidget* dialog = gtk_color_chooser_dialog_new("Choose a colour", parent);
    // The dialog goes with the window, so its answer never reaches a view
    // that is gone.
    gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_color_chooser_set_use_alpha(GTK_COLOR_CHOOSER(dialog), FALSE);
    // Bits above the low 24 are ignored.
    const GdkRGBA rgba = {(colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, ((colour >> 16) & 0xFF) / 255.0,
                          1.0};
    gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog), &rgba);
    auto* question = new Question{m_view, std::move(chosen)};
    g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), question);
    g_signal_connect(dialog, "destroy", G_CALLBACK(OnDestroy), question);
    gtk_widget_show(dialog);
}

} // namespace Tarvex::gtk
