#pragma once

// The colour pages' chooser on GTK: the system colour chooser dialog over
// the program's window, opened on the current colour; OK hands the chosen
// colour back inside a cycle of the view, Cancel does nothing. The dialog is
// not waited for: its answer comes later, as a platform event.

#include "ui/export/ExportDialogs.h"

class CQVRView;

namespace Tarvex::gtk {

class ColourChooserGtk : public Tarvex::editor::ui::ColourChooser {
public:
    explicit ColourChooserGtk(CQVRView& view) : m_view(&view) { }
    void m_ChooseColour(CQVRBaseApp_Edit& app, unsigned int colour,
                        std::function<void(Tarvex::editor::CurrentCycle&, unsigned int)> chosen) override;

private:
    CQVRView* m_view;
};

} // namespace Tarvex::gtk
