#pragma once

// The base of the platform's message boxes.

#include <cstdint>
#include <memory>
#include <string>

class CAction;
class CQVRBaseApp_Edit;

namespace Tarvex::editor {

// The platform's message box. The editor shows one at a time (m_alertBox).
class AlertBox {
public:
    AlertBox(std::string text, int32_t kind, std::shared_ptr<CAction> firstAction,
             std::shared_ptr<CAction> secondAction);
    virtual ~AlertBox();

    AlertBox(const AlertBox&) = delete;
    AlertBox& operator=(const AlertBox&) = delete;

    // Takes the editor's current box out of its slot and deletes it; the next
    // waiting alert request is queued. The platform calls it once the user
    // has answered (and has queued the chosen button's action).
    virtual void m_ReleasePending(CQVRBaseApp_Edit& app);

    std::string m_text;
    // 0 OK, 1 OK/Cancel, 2 Yes/No.
    int32_t m_kind = 0;
    std::shared_ptr<CAction> m_firstAction;
    std::shared_ptr<CAction> m_secondAction;
};

} // namespace Tarvex::editor
