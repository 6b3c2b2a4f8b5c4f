#include "editor/ImagePreviewLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "editor/SaveFormat.h"

namespace Tarvex::editor {

namespace {

// The frame around a preview takes 32 pixels on each side, the labels 64
// more; a strip of reserved width stays free on the right.
CRealRect PreviewRect(const CMRect& client, const SaveFormat& format, bool lowered, int32_t reservedRight)
{
    const int32_t top = client.m_top + (lowered ? 40 : 0);
    const double availableHeight = std::min<double>((client.m_bottom - top) - 32 - 64, 800);
    const double availableWidth = std::min<double>((client.m_right - client.m_left) - 32 - 64 - reservedRight, 800);
    const float formatWidth = static_cast<float>(format.m_width);
    const float formatHeight = static_cast<float>(format.m_height);
    // A format without a size gives an empty rectangle at the centre.
    double scale = 0.0;
    if (formatWidth > 0.0F && formatHeight > 0.0F)
        scale = std::max(0.0, std::min(availableHeight / formatHeight, availableWidth / formatWidth));
    const double w = std::round(scale * formatWidth);
    const double h = std::round(scale * formatHeight);
    const int32_t centreX = (client.m_left + client.m_right - reservedRight) / 2;
    const int32_t centreY = (top + client.m_bottom) / 2;
    return CRealRect(centreX - w / 2, centreY - h / 2, centreX + w / 2, centreY + h / 2);
}

} // namespace

CRealRect ComputePreviewImageRect(const CMRect& client, const SaveFormat& format, bool lowered)
{
    return PreviewRect(client, format, lowered, 250);
}

CRealRect GetImagePreviewRect(const CMRect& client, const SaveFormat& format)
{
    return PreviewRect(client, format, true, 0);
}

} // namespace Tarvex::editor
