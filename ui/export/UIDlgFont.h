#pragma once

// The font page beside the style's preview: ten typefaces for the texts on
// the plan's images as radio buttons. Choosing one stores its number under
// "tf" in the 2D or 3D style text at once and refreshes the preview; the
// stored number is selected when the page is built (none when no button
// carries it).

#include <cstdint>
#include <memory>
#include <string>

#include "editor/WeakDialogAction.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor::ui {

class CppUIRadioButtonSet;

class UIDlgFont : public CppUIDialog2 {
public:
    // Stores the selected font. It holds the page weakly: queued by a click
    // in the pass that closes the page, it finds the page gone.
    class OnChangeFont : public WeakDialogAction<UIDlgFont, ClickableAction> {
    public:
        using WeakDialogAction::WeakDialogAction;
        bool m_RunOn(CurrentCycle& cycle, UIDlgFont& dialog) override;
    };

    struct Font {
        int32_t number;
        const char* caption;
    };
    // In the order shown; number 1 is not offered.
    static const Font s_fonts[10];

    // The page, built, its actions knowing it.
    static std::shared_ptr<UIDlgFont> s_Make(CQVRBaseApp_Edit& app, int32_t is3d);
    // Builds nothing: s_Make builds the page.
    UIDlgFont(CQVRBaseApp_Edit& app, int32_t is3d);
    ~UIDlgFont() override;

    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    // The 3D preview for a 3D style, else the 2D preview; then the page.
    void m_Draw(CQVRBaseApp_Edit& app, Drawing& drawing, int first, int second, int third) override;

    void m_BuildContents(CQVRBaseApp_Edit& app);

    int32_t m_is3d = 0;
    std::shared_ptr<CppUIRadioButtonSet> m_fontSet;
    std::weak_ptr<UIDlgFont> m_self;
};

} // namespace Tarvex::editor::ui
