#pragma once
// The screen save on Linux: a copy of the drawing surface's image, taken from
// its top left over the view's client rectangle, and painted back over the
// same place with its pixels replacing what is there.

#include "drawing/CQVRDrawScreenSaveBase.h"
#include "Platforms/Gtk/CairoHandles.h"

class CQVRDrawScreenSaveGtk : public CQVRDrawScreenSaveBase {
public:
    CQVRDrawScreenSaveGtk() = default;
    ~CQVRDrawScreenSaveGtk() override;
    CQVRDrawScreenSaveGtk(const CQVRDrawScreenSaveGtk&) = delete;
    CQVRDrawScreenSaveGtk& operator=(const CQVRDrawScreenSaveGtk&) = delete;

    // InvalidParameter when the drawing is not a Linux surface or its
    // client area is empty; the earlier copy is kept then.
    Status m_SaveScreen(Tarvex::Drawing& drawing) override;
    // InvalidParameter, drawing nothing, before any save.
    Status m_RestoreScreen(Tarvex::Drawing& drawing) override;

    bool m_HasImage() const { return m_image != nullptr; }

private:
    CairoSupport::CairoSurface m_image;
    int m_width = 0;
    int m_height = 0;
};
