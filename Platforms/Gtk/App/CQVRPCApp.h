#pragma once

// The program: one copy per user and version, started in a fixed order. The
// arguments are read before the toolkit starts (GtkApplication sees only the
// program's name); a second start of this version exits at once; the editor
// is made, set up from the command line, then its window is shown and the
// editor's own start-up runs.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "Platforms/Gtk/App/ProgramOptions.h"

class CAction;
class CQVRView;

namespace Tarvex::gtk {

class CMainFrame;

class CQVRPCApp {
public:
    CQVRPCApp();
    ~CQVRPCApp();

    CQVRPCApp(const CQVRPCApp&) = delete;
    CQVRPCApp& operator=(const CQVRPCApp&) = delete;

    // Runs the program; the exit status. argv[0] is the program.
    int m_Run(int argc, char** argv);

    // Makes the plan repair job's first action ("fix9462Plans"); empty until
    // the repair job is built.
    std::function<std::shared_ptr<CAction>()> m_makePlanRepairJob;

    CQVRView* m_GetView() const { return m_view.get(); }

private:
    static void OnActivate(GtkApplication* application, gpointer self);
    void m_Start(GtkApplication* application);
    // Without a session bus: the lock of this version; false when another
    // copy holds it.
    bool m_TakeInstanceLock();

    CommandLine m_commandLine;
    std::unique_ptr<CQVRView> m_view;
    std::unique_ptr<CMainFrame> m_frame;
    int m_lockFd = -1;
};

} // namespace Tarvex::gtk
