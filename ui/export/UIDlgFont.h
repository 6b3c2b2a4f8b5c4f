#pragma once

// The font page beside the style's preview: ten typefaces for the texts on
// the plan's images as radio buttons. Choosing one stores its number under
// "tf" in the 2D or 3D style text at once and refreshes the preview; the
// stored number is selected when the page is built (none when no button
// carries it).

#include <cstdint>
#include <memory>
#include <string>

#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor::ui {

class CppUIRadioButtonSet;

class UIDlgFont : public CppUIDialog2 {
public:
    // Stores the selected font; the page's radio button set owns it, so the
    // page outlives it.
    class OnChangeFont : public ClickableAction {
    public:
        explicit OnChangeFont(UIDlgFont* dialog) : m_dialog(dialog) { }
        bool RunAction(CurrentCycle& cycle) override;

        UIDlgFont* m_dialog = nullptr;
    };

    struct Font {
        int32_t number;
        const char* caption;
    };
    // In the order shown; number 1 is not offered.
    static const Font s_fonts[10];

    UIDlgFont(CQVRBaseApp_Edit& app, int32_t is3d);
    ~UIDlgFont() override;

    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    // The 3D preview for a 3D style, else the 2D preview; then the page.
    void m_Draw(CQVRBaseApp_Edit& app, Drawing& drawing, int first, int second, int third) override;

    void m_BuildContents(CQVRBaseApp_Edit& app);

    int32_t m_is3d = 0;
    std::shared_ptr<CppUIRadioButtonSet> m_fontSet;
};

} // namespace Tarvex::editor::ui
