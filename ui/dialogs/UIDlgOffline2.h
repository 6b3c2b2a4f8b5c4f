#pragma once

// The list of the plans kept in the offline folder, ten to a page, with
// links to the previous and next page. A line shows the plan's address (an
// offline JSON file's "address", or for an older file the address part of
// its name), cut to 320 pixels; a click on it closes every dialog and opens
// that plan. The list is read once, when the dialog opens, in the folder's
// own order; only plain files directly in the offline folder are listed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/WeakDialogAction.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

namespace Tarvex::editor::ui {

class CppUIRowSet;
class CppUIText2;

// The display text of an older offline file, from its name: the name less
// its extension, cut at the first "$" (and trimmed), then the part after the
// first "--" when something follows it.
std::string OlderOfflineDisplayName(std::string_view name);

// The names the list shows, in the folder's order: plain files (no
// sub-folders, no symbolic links, no hidden names) with the extension
// "qvrxml", "tarvex" or "offline-json".
std::vector<std::string> ListOfflinePlanFiles(const std::string& folder);

class UIDlgOffline2 : public CppUIDialog2 {
public:
    static constexpr const char* s_name = "UIDlgOffline2";
    static constexpr int32_t s_textWidth = 320;
    static constexpr int32_t s_rowsPerPage = 10;

    struct Entry {
        std::string fileName;
        std::string text;
    };

    // The page links hold the list weakly: queued in the pass that closes
    // the list, they find it gone.
    class NextPage : public WeakDialogAction<UIDlgOffline2, ClickableAction> {
    public:
        using WeakDialogAction::WeakDialogAction;
        bool m_RunOn(CurrentCycle& cycle, UIDlgOffline2& dialog) override;
        bool IsEnabled() override;
    };
    class PrevPage : public WeakDialogAction<UIDlgOffline2, ClickableAction> {
    public:
        using WeakDialogAction::WeakDialogAction;
        bool m_RunOn(CurrentCycle& cycle, UIDlgOffline2& dialog) override;
        bool IsEnabled() override;
    };
    // Opens the file (a name in the offline folder).
    class OpenFile : public ClickableAction {
    public:
        explicit OpenFile(std::string fileName) : m_fileName(std::move(fileName)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::string m_fileName;
    };

    // The list, read and with its fixed part built, its links knowing it.
    static std::shared_ptr<UIDlgOffline2> s_Make(CQVRBaseApp_Edit& app);
    // Reads the list; s_Make builds the fixed part.
    explicit UIDlgOffline2(CQVRBaseApp_Edit& app);
    ~UIDlgOffline2() override;

    void m_ReadOfflineFiles(CQVRBaseApp_Edit& app);
    // Fills the ten rows for the current page when the page or the view
    // changed, then lays the dialog out.
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    void m_BuildPage(CQVRBaseApp_Edit& app);

    // Opens the named file of the offline folder as the editor's plan: the
    // file is read and parsed whole before the open plan is replaced. Then,
    // whatever happened, the dialog stack is emptied. A file that does not
    // open is said (with the reader's reason) and the start screen comes
    // back; the file itself is never changed. True when the plan opened.
    static bool m_OpenPlanFile(CQVRBaseApp_Edit& app, const std::string& fileName);

    std::vector<Entry> m_entries;
    int32_t m_firstIndex = 0;
    int32_t m_shown = 0;
    std::shared_ptr<CppUIRowSet> m_list;
    std::shared_ptr<CppUIText2> m_footer;
    bool m_pageChanged = true;

private:
    void m_BuildFixedPart(CQVRBaseApp_Edit& app, const std::shared_ptr<UIDlgOffline2>& self);
};

} // namespace Tarvex::editor::ui
