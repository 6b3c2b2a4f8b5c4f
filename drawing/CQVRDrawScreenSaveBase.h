#pragma once
// A copy of what a drawing surface shows, taken during a paint and drawn back
// later in the same paint, so that an overlay can be redrawn over an unchanged
// plan without painting the plan again.

namespace Tarvex {
class Drawing;
}

class CQVRDrawScreenSaveBase {
public:
    // Result of a save or restore.
    enum class Status {
        Ok = 0,
        // Nothing was saved yet, or the surface has no picture to copy.
        InvalidParameter = 2,
    };

    virtual ~CQVRDrawScreenSaveBase() = default;
    // Copies the surface's current picture; a second save replaces the first.
    virtual Status m_SaveScreen(Tarvex::Drawing& drawing) = 0;
    // Draws the saved copy back at the surface's top left; the copy is kept.
    virtual Status m_RestoreScreen(Tarvex::Drawing& drawing) = 0;
};
