#pragma once

// The recording surface with the rounded, shadowed and gradient fills, the
// paragraphs and the named images written out in full, as the toolkit's
// tests compare them.

#include <string>

#include "tests/support/RecordingDrawing.h"

namespace tarvex_test {

class UiRecordingDrawing : public RecordingDrawing {
public:
    // "fillRoundRect colour C (l,t)(r,b) opacity O corners K"
    void m_FillRoundRect(const CRealRect& rect, float radius, int colour, float opacity, int corners) override;
    // "shadowRoundRect colour C (l,t)(r,b) opacity O corners K"
    void m_FillRoundRectWithShadow(const CRealRect& rect, float radius, int colour, float opacity,
                                   int corners) override;
    // "drawRoundRect colour C (l,t)(r,b) width W corners K"
    void m_DrawRoundRect(const CRealRect& rect, float radius, int colour, float width, int corners) override;
    // "rectGradient C1 C2 (l,t)(r,b) vertical V"
    void m_FillRectGradient(const CMRect& rect, int colour1, int colour2, bool vertical) override;
    // "textInRect TEXT (l,t)(r,b) colour C [underlined]"
    void m_DrawTextInRect(const CRealRect& rect, const std::string& text, const TextStyle& style,
                          int alignment) override;
    // "imageByName NAME (l,t)(r,b) fit F greyed G"
    bool m_DrawImageByNameInRect(const std::string& name, const CMRect& rect, bool fit, bool faded) override;
};

} // namespace tarvex_test
