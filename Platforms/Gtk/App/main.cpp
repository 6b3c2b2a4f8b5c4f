// The Tarvex editor.

#include <csignal>

#include "Platforms/Gtk/App/CQVRPCApp.h"
#ifdef TARVEX_MAINTENANCE_JOBS
#include "Platforms/Gtk/Maintenance/PlanRepairJob.h"
#endif

int main(int argc, char** argv)
{
    // Under a file-size limit a write past it would kill the program with
    // SIGXFSZ; ignored, the write fails with EFBIG and is reported as any
    // other failed write, and the plan stays open.
    std::signal(SIGXFSZ, SIG_IGN);
    Tarvex::gtk::CQVRPCApp program;
#ifdef TARVEX_MAINTENANCE_JOBS
    program.m_makePlanRepairJob = &Tarvex::gtk::MakePlanRepairJob;
#endif
    return program.m_Run(argc, argv);
}
