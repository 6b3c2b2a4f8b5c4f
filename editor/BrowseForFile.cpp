/*
 * Runs the chooser inside the action and passes the answer on through a second action, so the file
 * is handled in a queued step of its own.
 */
#include "editor/BrowseForFile.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"

namespace Tarvex::editor {

BrowseForFile::BrowseForFile(std::string initialName, std::string title, std::string fileTypes,
                             std::vector<std::string> extensions, std::shared_ptr<BrowseForFileResult> result)
    : m_initialName(std::move(initialName)), m_title(std::move(title)), m_fileTypes(std::move(fileTypes)),
      m_extensions(std::move(extensions)), m_result(std::move(result))
{
}

bool BrowseForFile::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const std::string path = app.m_ChooseFileToOpen(m_title, m_fileTypes, m_extensions);
    // A cancel still returns true: it counts as handled, and m_Run does not go on to the callback.
    if (path.empty() || !m_result)
        return true;
    m_result->m_path = path;
    m_result->m_source = "BrowseForFile::RunAction";
    app.m_QueueAction(m_result);
    app.m_WakeUp();
    return true;
}

} // namespace Tarvex::editor
