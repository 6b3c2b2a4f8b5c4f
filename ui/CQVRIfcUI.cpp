/*
 * Keeps the editor's panels, dialogs and number pad in slots and answers the editor's questions
 * about which of them show. Most slots exist twice, once as a member here and once in m_frameUi,
 * and the setters write both; the top toolbar lives in m_frameUi alone and is cast back on each
 * read. Visibility is worked out afresh from the toolbars, dialogs, pad, plan and room at each
 * call. The number pad is a pair, a UI pad and the model it reads, so opening and deleting drop
 * the UI pad first.
 */
#include "ui/CQVRIfcUI.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/EditorView.h"
#include "editor/InputServices.h"
#include "editor/CurrentCycle.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIDialog2.h"
#include "ui/CppUIMain2.h"
#include "ui/NumberPad.h"
#include "ui/UINumberPadCpp.h"
#include "ui/CppUIToolbar.h"
#include "ui/UIEltPlatformControl.h"

namespace Tarvex::editor::ui {

namespace {

// Null for an empty slot and for a panel that is no click target source, so callers test only the
// result.
ClickTargetSource* AsTargets(FramePanel* panel) { return dynamic_cast<ClickTargetSource*>(panel); }

// The const is dropped just to reach AsUIElement; both callers go on to handle a null widget.
CppUIElement2* AsWidget(const CQVRObject& element) { return const_cast<CQVRObject&>(element).AsUIElement(); }

// The kind of the heat-loss wall-height pad, which shows links of its own.
constexpr int s_wallHeightPadKind = 6;

// The sub-layer of the toolbars: its first flag has them laid out and
// prepared again at the next paint.
void RequestToolbarLayout(CQVRBaseApp_Edit& app)
{
    constexpr std::size_t toolbarSubLayer = 5;
    app.m_layers->m_main.m_subLayers[toolbarSubLayer].prepare = true;
}

} // namespace

CQVRIfcUI::CQVRIfcUI() : m_dialogGroup(std::make_unique<CUIGroupDialogs>(*this)) { }

CQVRIfcUI::CQVRIfcUI(std::unique_ptr<CUIFactory> factory)
    : m_factory(std::move(factory)), m_dialogGroup(std::make_unique<CUIGroupDialogs>(*this))
{
}

CQVRIfcUI::~CQVRIfcUI()
{
    // The pad's model goes with its UI pad; the dialogs before the factory
    // whose controls they hold.
    m_numberPadModel.reset();
    m_dialogGroup->m_CloseAllDialogs();
}

void CQVRIfcUI::m_SetFactory(std::unique_ptr<CUIFactory> factory) { m_factory = std::move(factory); }

std::vector<InputDialog*> CQVRIfcUI::m_GetDialogs(CQVRBaseApp_Edit& /*editor*/)
{
    // The pointers are borrowed from the dialog group and last only as long as it keeps the
    // dialogs.
    std::vector<InputDialog*> dialogs;
    for (const auto& dialog : m_dialogGroup->m_Dialogs)
        if (dialog)
            dialogs.push_back(&dialog->m_GetInput());
    return dialogs;
}

std::shared_ptr<CppUIMain2> CQVRIfcUI::m_GetTopToolbar() const
{
    return std::dynamic_pointer_cast<CppUIMain2>(m_frameUi.topToolbar);
}

std::vector<ClickTargetSource*> CQVRIfcUI::m_GetPanels(CQVRBaseApp_Edit& editor)
{
    // Built anew at each call, with borrowed pointers that the slots keep alive; the order is
    // fixed and empty slots are left out.
    std::vector<ClickTargetSource*> panels;
    const auto add = [&panels](FramePanel* panel) {
        if (ClickTargetSource* targets = AsTargets(panel))
            panels.push_back(targets);
    };
    if (m_ShowBottomRightLinks(editor))
        add(m_frameUi.bottomRightLinks.get());
    // Modes 1 and 2 share this slot, so either one adds whatever panel was set under the energy
    // links key.
    if (m_GetEpcLinksMode(editor) != 0)
        add(m_frameUi.energyLinks.get());
    add(m_bottomToolbar.get());
    add(m_addRoomHint.get());
    add(m_GetTopToolbar().get());
    add(m_numberPad.get());
    return panels;
}

bool CQVRIfcUI::m_IsElementEnabled(CQVRBaseApp_Edit& editor, const CQVRObject& element)
{
    CppUIElement2* widget = AsWidget(element);
    // An element without a widget has nothing to disable it and counts as enabled.
    return !widget || widget->m_IsEnabled(editor);
}

std::string CQVRIfcUI::m_GetShortcutText(const CQVRObject& element)
{
    CppUIElement2* widget = AsWidget(element);
    return widget ? widget->m_GetShortcutText() : std::string();
}

// Looks at the UI pad alone, while m_IsPadOpen also counts a model that has no UI pad.
bool CQVRIfcUI::m_IsNumberPadOpen(CQVRBaseApp_Edit& /*app*/) { return m_numberPad != nullptr; }

void CQVRIfcUI::m_DeleteNumberPad(CQVRBaseApp_Edit& /*app*/)
{
    // Both members together.
    m_SetNumberPad(nullptr);
    // The model goes second because the UI pad reads it. Its m_OnClose is not called here;
    // m_OnNumberPadClosed does that.
    m_numberPadModel.reset();
}

CMRect CQVRIfcUI::m_GetBottomToolbarRect(CQVRBaseApp_Edit& /*app*/)
{
    return m_bottomToolbar ? m_bottomToolbar->m_GetRect() : CMRect();
}

CMRect CQVRIfcUI::m_GetTopToolbarRect(CQVRBaseApp_Edit& /*app*/)
{
    const std::shared_ptr<CppUIMain2> toolbar = m_GetTopToolbar();
    return toolbar ? toolbar->m_GetRect() : CMRect();
}

void CQVRIfcUI::m_ReleaseAddRoomHint(CQVRBaseApp_Edit& /*app*/) { m_SetAddRoomHint(nullptr); }

void CQVRIfcUI::m_RelayoutPanel(CQVRBaseApp_Edit& app, int32_t key)
{
    const auto found = m_panels.find(key);
    // The map holds weak pointers, so an unknown key, a null panel and one already destroyed all
    // end up as null; the lock keeps a live panel until the end of the call.
    const std::shared_ptr<CppUIMain2> panel = found != m_panels.end() ? found->second.lock() : nullptr;
    if (!panel)
        return;
    // Made again at the next preparation.
    panel->m_ClearLayout();
    InvalidateWholeView(app);
    RequestToolbarLayout(app);
}

void CQVRIfcUI::m_RelayoutBottomRightLinks(CQVRBaseApp_Edit& app)
{
    m_RelayoutPanel(app, FrameUi::s_bottomRightLinksKey);
}

void CQVRIfcUI::m_RelayoutEpcLinks(CQVRBaseApp_Edit& app) { m_RelayoutPanel(app, FrameUi::s_energyLinksKey); }

bool CQVRIfcUI::m_LinksMayShow(CQVRBaseApp_Edit& app) const
{
    // Rules common to both link panels. A true result also means the plan is not null, which
    // m_ShowBottomRightLinks relies on when it uses m_GetData() without a test.
    if (!m_bottomToolbar || m_GetDialogCount() != 0)
        return false;
    if (app.m_IsRoomCreatorRunning() || app.m_IsQuickDrawRunning())
        return false;
    const CQVRData* plan = app.m_GetData();
    if (!plan || plan->m_floors.empty())
        return false;
    const std::shared_ptr<CppUIMain2> top = m_GetTopToolbar();
    return !top || top->m_GetName() == "tt_main" || top->m_GetName() == "tt_floorviewenergy";
}

bool CQVRIfcUI::m_ShowBottomRightLinks(CQVRBaseApp_Edit& app)
{
    // Any open pad hides these links, the wall-height pad included, unlike the EPC links below.
    if (m_IsPadOpen() || !m_LinksMayShow(app))
        return false;
    const std::shared_ptr<CRoom> room = app.m_GetData()->m_GetCurrentRoom();
    return room && room->m_checkSizesMode == 0;
}

int32_t CQVRIfcUI::m_GetEpcLinksMode(CQVRBaseApp_Edit& app)
{
    if (!m_LinksMayShow(app) || !app.m_IsEnergyViewOn())
        return 0;
    if (!m_IsPadOpen())
        return 1;
    // The wall-height pad's own links stand where the EPC links are.
    return m_numberPadModel && m_numberPadModel->m_GetKind() == s_wallHeightPadKind ? 2 : 0;
}

void CQVRIfcUI::m_UpdateAddRoomHint(CQVRBaseApp_Edit& app)
{
    const std::shared_ptr<CppUIMain2> shown = m_GetTopToolbar();
    auto* top = dynamic_cast<CppUIToolbar*>(shown.get());
    // A top toolbar that is not a CppUIToolbar cannot be asked, so it counts as refusing the hint.
    const bool allowed = !m_IsPadOpen() && (!shown || (top && top->m_AllowsAddRoomHint()));
    if (!allowed) {
        m_SetAddRoomHint(nullptr);
        return;
    }
    // A hint already on show is kept, so repeated calls do not make it again.
    if (!m_addRoomHint && m_makeAddRoomHint)
        m_SetAddRoomHint(m_makeAddRoomHint(app));
}

void CQVRIfcUI::m_ReleaseToolbars(CQVRBaseApp_Edit& /*app*/)
{
    // The bottom toolbar is dropped from both its slots, since a reference left in either could
    // keep it in use.
    m_frameUi.topToolbar.reset();
    m_bottomToolbar.reset();
    m_frameUi.bottomToolbar.reset();
}

bool CQVRIfcUI::m_CheckSubToolbarHover(CQVRBaseApp_Edit& editor, const CMPoint& pixel)
{
    bool closed = false;
    // This copy keeps the toolbar alive through m_TrackPointer even if the slot changes meanwhile.
    const std::shared_ptr<CppUIMain2> shown = m_GetTopToolbar();
    if (auto* top = dynamic_cast<CppUIToolbar*>(shown.get()))
        closed = top->m_TrackPointer(editor, pixel);
    auto* bottom = dynamic_cast<CppUIToolbar*>(m_bottomToolbar.get());
    // Does nothing unless a sub-toolbar is open, so moving the pointer elsewhere causes no redraw.
    // A close reported by the top toolbar stays in the result.
    if (bottom && bottom->m_GetSubToolbar() && !bottom->m_ContainsPoint(pixel)) {
        bottom->m_CloseSubToolbar();
        InvalidateWholeView(editor);
        closed = true;
    }
    return closed;
}

void CQVRIfcUI::m_CloseSubToolbars(CQVRBaseApp_Edit& /*editor*/)
{
    const std::shared_ptr<CppUIMain2> shown = m_GetTopToolbar();
    if (auto* top = dynamic_cast<CppUIToolbar*>(shown.get()))
        top->m_CloseSubToolbar();
    if (auto* bottom = dynamic_cast<CppUIToolbar*>(m_bottomToolbar.get()))
        bottom->m_CloseSubToolbar();
}

void CQVRIfcUI::m_SetTopToolbar(CQVRBaseApp_Edit& app, std::shared_ptr<CppUIMain2> toolbar)
{
    // The old toolbar's targets go before it does.
    app.m_ClearClickList();
    // Only the slot changes here; the toolbar layout is not requested, which is what
    // m_ReplaceTopToolbar adds.
    m_frameUi.topToolbar = std::move(toolbar);
    InvalidateWholeView(app);
}

void CQVRIfcUI::m_ReplaceTopToolbar(CQVRBaseApp_Edit& app, std::shared_ptr<CppUIMain2> toolbar)
{
    // Sets the prepare flag that the next paint acts on; a null toolbar takes the same path, as
    // m_RemoveTopToolbar shows.
    RequestToolbarLayout(app);
    m_SetTopToolbar(app, std::move(toolbar));
}

void CQVRIfcUI::m_RemoveTopToolbar(CQVRBaseApp_Edit& app) { m_ReplaceTopToolbar(app, nullptr); }

void CQVRIfcUI::m_DeleteAll(CQVRBaseApp_Edit& app)
{
    // The slots are emptied directly, without m_SetTopToolbar, so neither the click list nor the
    // redraw is dealt with here.
    m_frameUi.topToolbar.reset();
    m_bottomToolbar.reset();
    m_frameUi.bottomToolbar.reset();
    m_SetAddRoomHint(nullptr);
    m_dialogGroup->m_CloseAllDialogs();
    m_DeleteNumberPad(app);
}

void CQVRIfcUI::m_SetBottomToolbar(CQVRBaseApp_Edit& app, std::shared_ptr<CppUIMain2> toolbar)
{
    m_bottomToolbar = std::move(toolbar);
    // Copied after the move, so both slots name the same new toolbar; the other setters follow
    // this order too.
    m_frameUi.bottomToolbar = m_bottomToolbar;
    InvalidateWholeView(app);
}

void CQVRIfcUI::m_SetAddRoomHint(std::shared_ptr<CppUIMain2> hint)
{
    m_addRoomHint = std::move(hint);
    m_frameUi.addRoomHint = m_addRoomHint;
}

void CQVRIfcUI::m_SetNumberPad(std::shared_ptr<CppUIMain2> numberPad)
{
    m_numberPad = std::move(numberPad);
    m_frameUi.numberPad = m_numberPad;
}

void CQVRIfcUI::m_SetPanel(int32_t key, const std::shared_ptr<CppUIMain2>& panel)
{
    // A null panel leaves an empty weak pointer under the key, which m_RelayoutPanel treats as no
    // panel, while the frame's map loses the entry.
    m_panels[key] = panel;
    if (panel)
        m_frameUi.panels[key] = panel;
    else
        m_frameUi.panels.erase(key);
    // These two keys also have named slots, which m_GetPanels reads; a null panel clears them.
    // Other keys live in the maps alone.
    if (key == FrameUi::s_bottomRightLinksKey)
        m_frameUi.bottomRightLinks = panel;
    else if (key == FrameUi::s_energyLinksKey)
        m_frameUi.energyLinks = panel;
}

CppUIMain2* CQVRIfcUI::m_GetTopDialog() const { return m_dialogGroup->m_GetTop(); }

std::size_t CQVRIfcUI::m_GetDialogCount() const { return m_dialogGroup->m_GetCount(); }

// ---- the dialog stack and the number pad ------------------------------------------------------------

void CQVRIfcUI::m_OnDialogsChanged()
{
    // Copies the whole stack instead of patching it, so closed dialogs drop out and the order
    // stays the same.
    m_frameUi.dialogs.assign(m_dialogGroup->m_Dialogs.begin(), m_dialogGroup->m_Dialogs.end());
}

UINumberPadCpp* CQVRIfcUI::m_OpenNumberPad(CQVRBaseApp_Edit& editor, std::unique_ptr<NumberPad> model)
{
    // Without a plan or a current room the refresh is skipped and the pad still opens.
    if (CQVRData* plan = editor.m_GetData())
        if (const auto room = plan->m_GetCurrentRoom())
            editor.m_InitHypers(room);
    // The old UI pad goes before the model it reads.
    m_SetNumberPad(nullptr);
    // Installed before the UI pad is built, so m_GetNumberPadModel already returns the new model
    // while the constructor runs.
    m_numberPadModel = std::move(model);
    auto pad = std::make_shared<UINumberPadCpp>(editor);
    // Taken before the move empties the pointer. The caller gets a borrowed pointer, good only
    // while the pad stays in its slot.
    UINumberPadCpp* made = pad.get();
    m_SetNumberPad(std::move(pad));
    editor.m_CloseItemMenu();
    // Comes after the pad is in place, so that m_IsPadOpen is already true for the hint and link
    // rules.
    editor.m_UpdateToolbarAndHint();
    InvalidateWholeView(editor);
    return made;
}

UINumberPadCpp* CQVRIfcUI::m_GetNumberPadUi() const { return dynamic_cast<UINumberPadCpp*>(m_numberPad.get()); }

bool CQVRIfcUI::m_NumberPadOnKey(CurrentCycle& cycle, const KeyboardState& key)
{
    // Held while the key runs: a key may close the pad.
    const std::shared_ptr<CppUIMain2> kept = m_numberPad;
    auto* pad = dynamic_cast<UINumberPadCpp*>(kept.get());
    // False without a UI pad, or when the pad does not take the key.
    return pad && pad->m_OnKey(cycle.m_GetApp(), key);
}

void CQVRIfcUI::m_OnNumberPadClosed(CQVRBaseApp_Edit& editor)
{
    // Tells the model only; both pad slots stay filled until m_DeleteNumberPad or the next
    // m_OpenNumberPad.
    if (m_numberPadModel)
        m_numberPadModel->m_OnClose(editor);
}

void CQVRIfcUI::m_ShowCentredMessage(CQVRBaseApp_Edit& editor, const std::string& text, uint32_t durationMs)
{
    m_dialogGroup->m_ShowCentredMessageAndClose(editor, text, durationMs);
}

void CQVRIfcUI::m_CheckNumberPad(CQVRBaseApp_Edit& /*app*/)
{
    // Held for the same reason as in m_NumberPadOnKey: the update gets this object and could reach
    // the slot.
    const std::shared_ptr<CppUIMain2> kept = m_numberPad;
    if (auto* pad = dynamic_cast<UINumberPadCpp*>(kept.get()))
        pad->m_UpdateAnchor(*this);
}

void CQVRIfcUI::m_CloseDialogsOnResize(CQVRBaseApp_Edit& app) { m_dialogGroup->m_CloseDialogsOnResize(app); }

// Callers must test for null, since the editor's UI services may be of another class.
CQVRIfcUI* GetEditorUi(CQVRBaseApp_Edit& app) { return dynamic_cast<CQVRIfcUI*>(&app.m_GetUiServices()); }

} // namespace Tarvex::editor::ui
