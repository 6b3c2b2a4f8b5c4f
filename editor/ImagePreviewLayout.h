#pragma once

// Where a preview of the plan's image sits on the view: beside a dialog
// (centred in the view less a 250-pixel strip on the right) or across the
// whole view, scaled to the image format's proportions within 800 pixels.

#include "core/CMRect.h"
#include "core/CRealRect.h"

namespace Tarvex::editor {

struct SaveFormat;

// The preview beside a dialog in the client rectangle; lowered: the top
// starts 40 pixels lower, under a title.
CRealRect ComputePreviewImageRect(const CMRect& client, const SaveFormat& format, bool lowered);
// The preview across the whole client rectangle, always lowered.
CRealRect GetImagePreviewRect(const CMRect& client, const SaveFormat& format);

} // namespace Tarvex::editor
