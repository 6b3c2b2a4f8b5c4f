#pragma once

// A short message in large white letters in the middle of the view, over a
// darkened plan. It has no widgets: a click anywhere runs the follow-up its
// maker gave (none: nothing), and others close it.

#include <memory>
#include <string>

#include "ui/CppUIDialog2.h"

namespace Tarvex::editor::ui {

class UIDlgCenteredMessage : public CppUIDialog2 {
public:
    // As large as the client rectangle, in the message style.
    UIDlgCenteredMessage(CQVRBaseApp_Edit& app, std::string text, std::shared_ptr<CAction> followUp);

    // The base's drawing, a second dimming, then the lines ("\r\n" apart)
    // centred on the view, 20 pixels apart.
    void m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third) override;
    // See-through: the dialogs beneath it are still prepared and drawn.
    bool m_IsOpaqueDialog() const override { return false; }

    std::string m_text;
};

} // namespace Tarvex::editor::ui
