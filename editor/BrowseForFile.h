#pragma once

// Asking the user for a file to open: the action asks the platform's
// open-file chooser (CQVRBaseApp_Edit::m_ChooseFileToOpen) and, when a file
// is chosen, hands its path to the result action and queues that. A cancel
// does nothing.

#include <memory>
#include <string>
#include <vector>

#include "editor/CAction.h"

namespace Tarvex::editor {

// The action queued with the chosen file's path.
class BrowseForFileResult : public CAction {
public:
    // Empty until the chooser fills it.
    std::string m_path;
};

class BrowseForFile : public CAction {
public:
    // The initial name is kept for platforms whose chooser can start on a
    // name; the desktop's chooser does not use it.
    BrowseForFile(std::string initialName, std::string title, std::string fileTypes,
                  std::vector<std::string> extensions, std::shared_ptr<BrowseForFileResult> result);
    bool RunAction(CurrentCycle& cycle) override;

    std::string m_initialName;
    std::string m_title;
    std::string m_fileTypes;
    std::vector<std::string> m_extensions;
    std::shared_ptr<BrowseForFileResult> m_result;
};

} // namespace Tarvex::editor
