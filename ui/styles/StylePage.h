#pragma once

// What the style pages share: their look (the dark dialog beside the style's
// preview, at the right-hand edge of the view, the preview in full view),
// the base of the pages that read the style text when they are built (and
// are built again when that text changed), the choice buttons drawn in the
// selected look for the stored value, the separators between sections, and
// small helpers (localised texts, queuing, the style text of a format).

#include <cstdint>
#include <memory>
#include <string>

#include "strings/Strings.h"
#include "ui/CppUIDialog2.h"
#include "ui/CppUIStyle.h"

namespace Tarvex::editor {
struct SaveFormat;
}

namespace Tarvex::editor::ui {

class CppUIButton;
class CppUIContainer;
class CppUIRowSet;

// The dialog style of the style pages.
CppUIStyle StylePageStyle();

// The localised text, or the fallback while the editor has no strings.
std::string StyleText(const CQVRBaseApp_Edit& app, std::string (Strings::*get)() const, const char* fallback);
// Queues the action (with its source for traces) and wakes the editor.
void StyleQueue(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const char* source);
// Opens the dialog on top of the dialog stack; nothing without a UI.
void OpenStyleDialog(CQVRBaseApp_Edit& app, std::shared_ptr<CppUIDialog2> dialog);
// Whether a request of the request layer is in flight.
bool StyleRequestInFlight(CQVRBaseApp_Edit& app);
// The 2D (or 3D) format of the open plan's images; null without one.
SaveFormat* StyleFormat(CQVRBaseApp_Edit& app, bool is3d);
// Its style settings text ("" without a format).
std::string StyleTextOf(CQVRBaseApp_Edit& app, bool is3d);
// Whether the plan's images have a logo to draw.
bool PlanHasLogo(CQVRBaseApp_Edit& app);

// A 1 high row inset 8 on both sides holding a line of 0x202020.
void AddThinSeparator(CppUIRowSet& rows);
// An empty row 4 high, a thin separator, another empty row 4 high.
void AddSpacedSeparator(CppUIRowSet& rows);
// An empty row 16 high.
void AddSpacer16(CppUIRowSet& rows);

// A page beside the style's preview whose rows are read from the style
// text: built when it is made and again whenever it is laid out after the
// text changed, so a choice shows as soon as it is stored.
class StylePage : public CppUIDialog2 {
public:
    StylePage(CQVRBaseApp_Edit& app, const std::string& name, int32_t width, int32_t height, bool is3d);
    ~StylePage() override;

    bool m_NeedsRebuild(CQVRBaseApp_Edit& app, const CMRect& viewRect) override;
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    // The style's preview, then the page.
    void m_Draw(CQVRBaseApp_Edit& app, Drawing& drawing, int first, int second, int third) override;

    // Clears the rows and builds them again from the style text.
    void m_Rebuild(CQVRBaseApp_Edit& app);
    // The page's rows, in the row set given.
    virtual void m_BuildRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows) = 0;
    // What the rows depend on besides the style text (the has-logo flag,
    // the image format); a change rebuilds the page.
    virtual std::string m_BuildKey(CQVRBaseApp_Edit& app);

    // A button filling the container, in the selected look when selected;
    // named for tests and shortcuts by the name given.
    std::shared_ptr<CppUIButton> m_AddChoice(CppUIContainer& container, const std::string& caption, bool selected,
                                             std::shared_ptr<CAction> action, const std::string& name = {});

    bool m_is3d = false;

private:
    std::string m_builtFrom;
};

} // namespace Tarvex::editor::ui
