// The Tarvex editor.

#include <csignal>

#include "Platforms/Gtk/App/CQVRPCApp.h"

int main(int argc, char** argv)
{
    // Under a file-size limit a write past it would kill the program with
    // SIGXFSZ; ignored, the write fails with EFBIG and is reported as any
    // other failed write, and the plan stays open.
    std::signal(SIGXFSZ, SIG_IGN);
    Tarvex::gtk::CQVRPCApp program;
    return program.m_Run(argc, argv);
}
