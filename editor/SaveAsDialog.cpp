/*
 * Turns the path picked in the modal save dialog into an empty file that a download can take over.
 * ShowSaveAsDialog stores the picked path in the action and queues it; when the action later asks
 * for a path, the stored one is split into folder, stem and extension and rebuilt with a number if
 * the name is taken. Asking reserves a file on disk, so a second request for the same name gets
 * the next number. An empty string stands for failure throughout, and callers have to test for it.
 */
#include "editor/SaveAsDialog.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "core/CCommonFile.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "model/CFloor.h"
#include "model/items/CRoomItemTitleFloor.h"

namespace Tarvex::editor {

namespace SaveAsDialogDetail {

// How many numbered names are tried before giving up.
constexpr int kMostNumberedNames = 10000;

// Folder plus stem, a dot and the extension gives a full path again: the folder keeps its trailing
// slash, or is empty for a bare file name, and the extension has no dot.
struct PathParts {
    std::string folder;
    std::string stem;
    std::string extension;
};

// Folder (with its separator), stem and extension of the chosen path; the
// extension comes from the file name only, so a dot in a folder's name is
// no extension, and a name starting with its only dot has none.
PathParts SplitChosenPath(const std::string& path, const std::string& defaultExtension)
{
    PathParts parts;
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    parts.folder = path.substr(0, nameStart);
    const std::string name = path.substr(nameStart);
    const std::size_t dot = name.rfind('.');
    // Three kinds of name take the default extension: no dot, only a leading dot, or a dot at the
    // very end. With default "jpg", "plan." gives stem "plan", while ".plan" stays whole as the
    // stem. "/a.b/plan.v2.png" goes to the other branch and gives "/a.b/", "plan.v2" and "png".
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) {
        parts.stem = dot != std::string::npos && dot + 1 == name.size() && dot > 0 ? name.substr(0, dot) : name;
        parts.extension = defaultExtension;
    } else {
        parts.stem = name.substr(0, dot);
        parts.extension = name.substr(dot + 1);
    }
    return parts;
}

// The name shown on the floor's title, as the plan shows it.
std::string FloorName(const CFloor& floor)
{
    // The cast gives null both for a floor without a title item and for an item of another type,
    // so both end at the fallback name.
    if (const auto* title = dynamic_cast<const CRoomItemTitleFloor*>(floor.m_titleItem.get()))
        return title->m_GetFloorName();
    return "(Unknown Floor)";
}

// The platform's dialog: the editor's modal save dialog.
class ChooserSaveAsDialog : public SaveAsDialog {
public:
    using SaveAsDialog::SaveAsDialog;
};

} // namespace SaveAsDialogDetail

std::string SaveAsDialog::SaveAsDialogOnOK::m_ReserveFreePath(const std::string& folder, const std::string& stem,
                                                              const std::string& extension)
{
    // The plain name is tried at n = 0 and the numbers follow, so "plan.jpg" comes first, then
    // "plan (1).jpg", up to "plan (10000).jpg".
    for (int n = 0; n <= SaveAsDialogDetail::kMostNumberedNames; ++n) {
        std::string path = folder + stem;
        if (n > 0) {
            path += " (";
            path += std::to_string(n);
            path += ')';
        }
        path += '.';
        path += extension;
        // O_EXCL makes the test for an existing file and its creation one step, so no other
        // process can take the name in between. Testing first and creating afterwards would leave
        // that gap.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            // The descriptor is closed but the empty file stays, because its presence is what
            // holds the name.
            return path;
        }
        // Only a taken name is worth another number. Other errors, such as a missing folder or no
        // write permission, end the search at once.
        if (errno != EEXIST)
            return std::string();
    }
    return std::string();
}

std::string SaveAsDialog::SaveAsDialogOnOK::m_GetUnusedFilePath()
{
    if (m_chosenPath.empty())
        return std::string();
    const SaveAsDialogDetail::PathParts parts = SaveAsDialogDetail::SplitChosenPath(m_chosenPath, m_defaultExtension);
    return m_ReserveFreePath(parts.folder, parts.stem, parts.extension);
}

std::string SaveAsDialog::SaveAsDialogOnOK::m_GetUnusedFilePathForFloor(const std::vector<std::shared_ptr<CFloor>>& floors,
                                                                        int32_t index)
{
    // The index is checked for being negative before it is cast to an unsigned type, and the list
    // entry for null before it is dereferenced below.
    if (m_chosenPath.empty() || index < 0 || static_cast<std::size_t>(index) >= floors.size()
        || !floors[static_cast<std::size_t>(index)])
        return std::string();
    const SaveAsDialogDetail::PathParts parts = SaveAsDialogDetail::SplitChosenPath(m_chosenPath, m_defaultExtension);
    std::string stem = parts.stem;
    stem += " - ";
    // Only the floor's name is made safe, since the stem is already part of a file name.
    // "plan.jpg" and a floor "Ground" give "plan - Ground.jpg"; two floors of the same name are
    // kept apart by the number added on reserving.
    stem += CCommonFile::m_MakeSafeFileName(SaveAsDialogDetail::FloorName(*floors[static_cast<std::size_t>(index)]));
    return m_ReserveFreePath(parts.folder, stem, parts.extension);
}

SaveAsDialog::SaveAsDialog(std::string title, std::string defaultFileName, std::string fileTypeDescription,
                           std::string extension, std::shared_ptr<SaveAsDialogOnOK> action)
    : m_title(std::move(title)), m_defaultFileName(std::move(defaultFileName)),
      m_fileTypeDescription(std::move(fileTypeDescription)), m_extension(std::move(extension)),
      m_action(std::move(action))
{
}

// A pure virtual destructor still needs a body, because the destructor of each derived class calls
// it.
SaveAsDialog::~SaveAsDialog() = default;

std::unique_ptr<SaveAsDialog> ShowSaveAsDialog(CQVRBaseApp_Edit& editor, std::string title,
                                               std::string defaultFileName, std::string fileTypeDescription,
                                               std::string extension,
                                               std::shared_ptr<SaveAsDialog::SaveAsDialogOnOK> action)
{
    auto dialog = std::make_unique<SaveAsDialogDetail::ChooserSaveAsDialog>(
        std::move(title), std::move(defaultFileName), std::move(fileTypeDescription), std::move(extension),
        std::move(action));
    // The texts are read from the dialog because the parameters have been moved into it and no
    // longer hold them. The call returns once the user has answered, with an empty string for a
    // cancel.
    const std::string chosen = editor.m_ChooseFileToSave(dialog->m_title, dialog->m_defaultFileName,
                                                         dialog->m_fileTypeDescription, dialog->m_extension);
    if (!chosen.empty() && dialog->m_action) {
        // The path has to be in the action before it is queued, since the action works out its
        // file names from it when it runs.
        dialog->m_action->m_chosenPath = chosen;
        editor.m_QueueAction(dialog->m_action);
        editor.m_WakeUp();
    }
    // The dialog is returned after a cancel too, so a non-null result does not mean that a file
    // was chosen. Dialog and queue share ownership of the action, so it outlives a dialog that is
    // dropped early.
    return dialog;
}

std::string ImageFileTypeDescription(int32_t format)
{
    switch (format) {
    case 0:
        return "JPEG files (*.jpg)";
    case 1:
        return "PNG files (*.png)";
    default:
        return "PDF files (*.pdf)";
    }
}

} // namespace Tarvex::editor
