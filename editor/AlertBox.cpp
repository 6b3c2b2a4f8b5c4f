#include "editor/AlertBox.h"

#include "editor/CQVRBaseApp_Edit.h"

namespace Tarvex::editor {

AlertBox::AlertBox(std::string text, int32_t kind, std::shared_ptr<CAction> firstAction,
                   std::shared_ptr<CAction> secondAction)
    : m_text(std::move(text)),
      m_kind(kind),
      m_firstAction(std::move(firstAction)),
      m_secondAction(std::move(secondAction))
{
}

AlertBox::~AlertBox() = default;

void AlertBox::m_ReleasePending(CQVRBaseApp_Edit& app)
{
    // The slot owns this box: take it out before it is deleted, and touch
    // no member of the box afterwards.
    std::unique_ptr<AlertBox> box = std::move(app.m_alertBox);
    box.reset();
    // The first waiting request stays listed until it runs, so that no
    // request made meanwhile is shown before it.
    if (!app.m_waitingAlerts.empty())
        app.m_QueueActionWithSource(app.m_waitingAlerts.front(), "AlertBox::m_ReleasePending");
}

} // namespace Tarvex::editor
