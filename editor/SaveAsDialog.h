#pragma once

// Where a download goes. The editor describes the save dialog (title, the
// file name offered, the file type and its extension) and hands it the
// action to queue once the user has chosen a file; the platform asks the
// user (its modal save dialog has answered by the time it returns) and a
// cancel queues nothing.
//
// A download never replaces or tears a file: the chosen name, or the next
// "stem (n).ext" that is free, is reserved by creating it empty and
// exclusively, so two downloads can never be given the same name; the
// download then writes beside it and renames over the reservation.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/CAction.h"

class CFloor;
class CQVRBaseApp_Edit;

namespace Tarvex::editor {

class SaveAsDialog {
public:
    // The action queued after a choice; its subclasses download into the
    // path they reserve.
    class SaveAsDialogOnOK : public CAction {
    public:
        explicit SaveAsDialogOnOK(std::string defaultExtension) : m_defaultExtension(std::move(defaultExtension)) { }

        // The chosen path with its extension (the default one when the name
        // has none), or the first free "stem (n).ext" beside it, reserved
        // as an empty file. "" when nothing was chosen or no file can be
        // made there.
        std::string m_GetUnusedFilePath();
        // For one floor's image: "stem - floor name.ext" beside the chosen
        // file (the floor's name made safe for a file name), reserved the
        // same way; "" for an index outside the list.
        std::string m_GetUnusedFilePathForFloor(const std::vector<std::shared_ptr<CFloor>>& floors, int32_t index);

        // Without the dot.
        std::string m_defaultExtension;
        // Set by the platform before the action is queued.
        std::string m_chosenPath;

    private:
        // The first free one of folder + stem + ".ext", then " (1)", " (2)",
        // ..., created empty; "" when none can be created.
        static std::string m_ReserveFreePath(const std::string& folder, const std::string& stem,
                                             const std::string& extension);
    };

    SaveAsDialog(std::string title, std::string defaultFileName, std::string fileTypeDescription,
                 std::string extension, std::shared_ptr<SaveAsDialogOnOK> action);
    virtual ~SaveAsDialog() = 0;

    std::string m_title;
    std::string m_defaultFileName;
    // As "JPEG files (*.jpg)".
    std::string m_fileTypeDescription;
    // Without the dot.
    std::string m_extension;
    std::shared_ptr<SaveAsDialogOnOK> m_action;
};

// Asks the user through the editor's platform save dialog and queues the
// action with the chosen path; returns the dialog described.
std::unique_ptr<SaveAsDialog> ShowSaveAsDialog(CQVRBaseApp_Edit& editor, std::string title,
                                               std::string defaultFileName, std::string fileTypeDescription,
                                               std::string extension,
                                               std::shared_ptr<SaveAsDialog::SaveAsDialogOnOK> action);

// "JPEG files (*.jpg)" for 0, "PNG files (*.png)" for 1, "PDF files
// (*.pdf)" for any other format.
std::string ImageFileTypeDescription(int32_t format);

} // namespace Tarvex::editor
