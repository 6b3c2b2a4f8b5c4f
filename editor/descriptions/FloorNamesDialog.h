#pragma once

// The dialog that names a floor from its title's menu: a typed name, one of
// four common names, one of 24 further names (sorted, in four columns
// weighted by their widest name) or no name. The names follow the editor's
// language (1 German, anything else British English). The floor title is
// held weakly: a choice made after it has gone changes nothing but still
// closes the dialog.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

class CQVRDrawTextMeasurer;
class CRoomItem;
struct TextStyle;

namespace Tarvex::editor::ui {

class CppUITextBox2;

std::vector<std::string> GetCommonFloorNames(int32_t language);
std::vector<std::string> GetMoreFloorNames(int32_t language);
// The names sorted by their bytes, in four columns of count / 4 names each.
std::vector<std::vector<std::string>> SplitFloorNamesIntoColumns(std::vector<std::string> names);
// One width per column: the ceiling of total / (sum of the columns' widest
// names) x the column's widest name, measured in the style.
std::vector<int32_t> GetFloorNameColumnWidths(CQVRBaseApp_Edit& app, CQVRDrawTextMeasurer* measurer,
                                              const TextStyle& style,
                                              const std::vector<std::vector<std::string>>& columns, int32_t total);

class UIDlgFloorNames : public CppUIDialog2 {
public:
    UIDlgFloorNames(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoomItem>& title);
    static std::shared_ptr<UIDlgFloorNames> m_Make(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoomItem>& title);

    // Each keystroke redraws the view 20 ms later.
    void m_OnTextBoxChanged(CurrentCycle& cycle, UIEltPlatformControl& control) override;
    std::string m_GetTypedText() const;

    // A typed name; nothing while the box is empty. A name typed in
    // parentheses loses them.
    class OnOK : public ClickableAction {
    public:
        explicit OnOK(const std::shared_ptr<UIDlgFloorNames>& dialog) : m_dialog(dialog) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgFloorNames> m_dialog;
    };
    class LeaveUnnamed : public ClickableAction {
    public:
        explicit LeaveUnnamed(const std::shared_ptr<CRoomItem>& title) : m_title(title) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CRoomItem> m_title;
    };
    class FloorNameSetter : public ClickableAction {
    public:
        FloorNameSetter(const std::shared_ptr<CRoomItem>& title, std::string name)
            : m_title(title), m_name(std::move(name))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<CRoomItem> m_title;
        std::string m_name;
    };

    std::shared_ptr<CppUITextBox2> m_textBox;
    std::weak_ptr<CRoomItem> m_title;
};

// Opens the dialog for the floor title in place of every dialog.
void OpenFloorNamesDialog(CQVRBaseApp_Edit& app, const std::shared_ptr<CRoomItem>& title);

} // namespace Tarvex::editor::ui
