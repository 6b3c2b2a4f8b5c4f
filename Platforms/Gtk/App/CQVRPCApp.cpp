/*
 * Starts the program and keeps it to one running copy. m_Run reads the arguments, registers the
 * GtkApplication and leaves early when another copy is found, by the session bus or, without one,
 * by a lock file. The main loop then sends "activate", on which m_Start builds the view first and
 * the frame second, since the frame works on the view. They are torn down in the opposite order.
 */
#include "Platforms/Gtk/App/CQVRPCApp.h"

#include <clocale>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "Platforms/Gtk/App/CMainFrame.h"
#include "Platforms/Gtk/App/CQVRView.h"
#include "Platforms/Gtk/App/EditorFactoryForGtk.h"
#include "core/CCommonFile.h"

namespace Tarvex::gtk {

CQVRPCApp::CQVRPCApp() = default;

// The frame goes first: destroying its window calls back into the view. Closing the descriptor
// also gives up the instance lock.
CQVRPCApp::~CQVRPCApp()
{
    m_frame.reset();
    m_view.reset();
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

// The lock belongs to the open descriptor, so the kernel drops it even after a crash, and a file
// left behind does not block the next start.
bool CQVRPCApp::m_TakeInstanceLock()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string dataFolder = CCommonFile::m_GetLocalDataFolder();
    std::string folder = runtime && *runtime ? runtime : "";
    // The data folder stands in when there is no runtime folder, and it may not exist yet on a
    // first start.
    if (folder.empty())
        CCommonFile::m_CreateFolder(dataFolder, CCommonFile::NewFileMode::ownerOnly);
    const std::string path = InstanceLockPath(folder, dataFolder);
    // Never through a link another user planted.
    m_lockFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A lock file that cannot be opened does not stop the program; it then runs without the check.
    if (m_lockFd < 0)
        return true;
    // The lock is tried without waiting, so a second copy learns of the first at once.
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
        return false;
    }
    return true;
}

int CQVRPCApp::m_Run(int argc, char** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    m_commandLine = ReadCommandLine(arguments);

#if GLIB_CHECK_VERSION(2, 74, 0)
    const GApplicationFlags flags = G_APPLICATION_DEFAULT_FLAGS;
#else
    const GApplicationFlags flags = G_APPLICATION_FLAGS_NONE;
#endif
    GtkApplication* application = gtk_application_new(ApplicationId().c_str(), flags);
    g_signal_connect(application, "activate", G_CALLBACK(OnActivate), this);
    GError* error = nullptr;
    if (!g_application_register(G_APPLICATION(application), nullptr, &error)) {
        g_printerr("Tarvex: %s\n", error ? error->message : "cannot start");
        if (error)
            g_error_free(error);
        g_object_unref(application);
        return 1;
    }
    // Another copy of this version runs: it is not told, this one ends.
    if (g_application_get_is_remote(G_APPLICATION(application))
        || (!g_application_get_dbus_connection(G_APPLICATION(application)) && !m_TakeInstanceLock())) {
        g_object_unref(application);
        return 0;
    }
    // GTK set the locale from the environment; numbers are read and written
    // with "." whatever the user's language.
    std::setlocale(LC_NUMERIC, "C");

    char* programOnly[] = {argv[0], nullptr};
    const int status = g_application_run(G_APPLICATION(application), 1, programOnly);
    // Both must go while the application object still exists, because the window is attached to
    // it.
    m_frame.reset();
    m_view.reset();
    g_object_unref(application);
    return status;
}

void CQVRPCApp::OnActivate(GtkApplication* application, gpointer self)
{
    auto& app = *static_cast<CQVRPCApp*>(self);
    // The running editor ignores any later activation.
    if (app.m_view)
        return;
    app.m_Start(application);
}

// The order is fixed: the view is set up from the command line and initialised, then the frame
// reads its placement from the view's settings.
void CQVRPCApp::m_Start(GtkApplication* application)
{
    EditorArguments arguments = MakeEditorArguments(ScreenDpi());
    if (m_commandLine.german)
        arguments.language = 1;
    m_view = std::make_unique<CQVRView>(std::move(arguments));
    CQVRView& view = *m_view;

    view.m_deviceKind = m_commandLine.deviceKind;
    view.m_touchMode = m_commandLine.touchMode;
    view.m_ApplyCommandLine(m_commandLine.arguments);
    if (m_commandLine.afterUpdate)
        view.m_AddToLog("CQVRPCApp::m_Start - /afterupdate given; there is no updater to wait for\r\n");
    view.m_Initialise();
    view.m_pendingFilePath = m_commandLine.planFile;
    if (m_commandLine.fixPlans) {
        // Covers both an unset factory and one that returns no job; either way only a log line is
        // written.
        if (std::shared_ptr<CAction> job = m_makePlanRepairJob ? m_makePlanRepairJob() : nullptr) {
            view.m_QueueActionWithSource(job, "CQVRPCApp::m_Start-fix9462Plans");
            view.m_WakeUp();
        } else {
            view.m_AddToLog("CQVRPCApp::m_Start - fix9462Plans given; the plan repair job is not built\r\n");
        }
    }

    m_frame = std::make_unique<CMainFrame>(view, application);
    m_frame->m_Show();
    // Called after m_Show because the cursor it applies needs a realised window.
    view.m_InitialiseForGtk(*m_frame);
}

} // namespace Tarvex::gtk
