#pragma once

// The editor's interaction state: what the cycle pass reads of it so far.
// The rest of the interaction state joins it with its own members.

#include <string>

namespace Tarvex::editor {

class AppState {
public:
    // Label of the undo snapshot the last plan edit asked for; moved to the
    // editor at the end of a pass.
    std::string m_pendingUndoLabel;
    // Set by the first pass's preparation.
    bool m_firstPreparationDone = false;
};

} // namespace Tarvex::editor
