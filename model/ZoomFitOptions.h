#pragma once

namespace Tarvex {

// How the view is fitted to the current floor: the settings a plan keeps
// with its refit request and hands to the application when it asks for the
// fit.
struct ZoomFitOptions {
    // Start again from a zoom factor of 1.
    bool m_resetZoom = false;
    // Work the fitting scale out again from the floor's extent.
    bool m_recomputeScale = false;
    // Fit without the floor's extent (an empty floor).
    bool m_noExtent = false;

    bool operator==(const ZoomFitOptions&) const = default;
};

} // namespace Tarvex
