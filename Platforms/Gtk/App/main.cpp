// The Tarvex editor.

#include "Platforms/Gtk/App/CQVRPCApp.h"

int main(int argc, char** argv)
{
    Tarvex::gtk::CQVRPCApp program;
    return program.m_Run(argc, argv);
}
