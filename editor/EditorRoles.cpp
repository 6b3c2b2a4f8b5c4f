// The editor's role objects: one per part of the editor above its core that
// fills a seam. Each starts neutral and is set by the composition root (or by
// a test on the headless editor); the editor's own hooks that the roles
// answer forward to them.

#include <utility>

#include "editor/EditorRoles.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CatalogueServices.h"
#include "editor/DescriptionServices.h"
#include "editor/DialogServices.h"
#include "editor/ExportServices.h"
#include "editor/EpcServices.h"
#include "editor/FrameServices.h"
#include "editor/InputServices.h"
#include "editor/ItemEditorServices.h"
#include "editor/ItemMenuServices.h"
#include "editor/MeshEditorServices.h"
#include "editor/PartnerServices.h"
#include "editor/IntegrationCall.h"
#include "editor/RoomToolServices.h"
#include "editor/ServerServices.h"
#include "editor/StyleServices.h"
#include "editor/ToolbarServices.h"
#include "editor/UiServices.h"
#include "model/RoomCalculator.h"

namespace Tarvex::editor {

// The constructors take no arguments because RoleIn creates a role with std::make_shared<Role>().
// A new role needs such a constructor as well if its getter is to work before a setter has been
// called.
FrameServices::FrameServices() = default;
FrameServices::~FrameServices() = default;
UiServices::UiServices() = default;
UiServices::~UiServices() = default;
ToolbarServices::ToolbarServices() = default;
ToolbarServices::~ToolbarServices() = default;
RoomToolServices::RoomToolServices() = default;
RoomToolServices::~RoomToolServices() = default;
CatalogueServices::CatalogueServices() = default;
CatalogueServices::~CatalogueServices() = default;
ItemEditorServices::ItemEditorServices() = default;
ItemEditorServices::~ItemEditorServices() = default;
ItemMenuServices::ItemMenuServices() = default;
ItemMenuServices::~ItemMenuServices() = default;
MeshEditorServices::MeshEditorServices() = default;
MeshEditorServices::~MeshEditorServices() = default;
ServerServices::ServerServices() = default;
ServerServices::~ServerServices() = default;

CQVRBaseApp_Edit::TokenIds ServerServices::m_CheckQIRT(CQVRBaseApp_Edit& /*editor*/, const std::string& /*token*/)
{
    // The neutral role does not look at the token and answers with value-initialised ids.
    // m_ApplyBaseSettings copies the account and third id of this answer into the editor's state.
    return {};
}

// The neutral version reports to nobody outside: the action it returns writes one line to the
// editor's error log, and the details are dropped.
std::shared_ptr<CAction> ServerServices::m_MakeSupportReportAction(CQVRBaseApp_Edit& editor, const std::string& file,
                                                                   const std::string& method, const std::string& line,
                                                                   const std::string& explanation,
                                                                   const std::string& /*detailsJson*/)
{
    std::string entry = file + "::" + method;
    // An empty line leaves out the brackets. File "A", method "B", line "12" and explanation
    // "text" give "A::B (12) - text"; with no line it is "A::B - text".
    if (!line.empty())
        entry += " (" + line + ")";
    entry += " - " + explanation;
    CQVRBaseApp_Edit* app = &editor;
    // The action runs later, when the caller's strings may be gone, so the finished entry is
    // captured by value. The editor is captured as a raw pointer and must still exist when the
    // action runs.
    return std::make_shared<CAction>([app, entry] { app->m_AddToErrorLog(entry); });
}

void ServerServices::m_RefreshAccountInfo(CQVRBaseApp_Edit& editor, std::shared_ptr<CAction> followUp)
{
    // With nothing to refresh, the follow-up is queued straight away, so a caller that continues
    // in it is not left waiting. It is queued and not run here, so it does not start inside the
    // caller. Without a follow-up nothing happens.
    if (followUp)
        editor.m_QueueActionWithSource(std::move(followUp), "ServerServices::m_RefreshAccountInfo");
}

DescriptionServices::DescriptionServices() = default;
DescriptionServices::~DescriptionServices() = default;
DialogServices::DialogServices() = default;
DialogServices::~DialogServices() = default;
ExportServices::ExportServices() = default;
ExportServices::~ExportServices() = default;
StyleServices::StyleServices() = default;
StyleServices::~StyleServices() = default;
EpcServices::EpcServices() = default;
EpcServices::~EpcServices() = default;
PartnerServices::PartnerServices() = default;
PartnerServices::~PartnerServices() = default;

std::unique_ptr<IntegrationCall> PartnerServices::m_MakeIntegrationCall(CQVRBaseApp_Edit& /*editor*/)
{
    // The neutral answer is a plain IntegrationCall and not null. The caller owns it, so it
    // outlives a later change of the partner role.
    return std::make_unique<IntegrationCall>();
}

// The editor's m_ResetUI comes here through the toolbar role. This default therefore goes back to
// m_ResetToolbars; calling m_ResetUI again would recurse without end.
void ToolbarServices::m_ResetUI(CQVRBaseApp_Edit& app) { app.m_ResetToolbars(true); }

std::unique_ptr<Tarvex::RoomCalculator> RoomToolServices::m_CreateRoomCalculator(CQVRBaseApp_Edit& /*editor*/)
{
    // The neutral role has no calculator and returns an empty pointer, so the caller has to test
    // the result before using it.
    return {};
}

} // namespace Tarvex::editor

namespace {

// The role held in the slot, made neutral on first use.
template <typename Role> Role& RoleIn(std::shared_ptr<Role>& slot)
{
    // The object made here is of the role class itself, so the default method bodies are the
    // neutral behaviour. That requires the class to be complete and not abstract at this point,
    // which is why each role's header is included above.
    if (!slot)
        slot = std::make_shared<Role>();
    // The caller gets a reference and no share in the ownership: it is good only until a setter
    // replaces the role in this slot, so it should be fetched again and not stored.
    return *slot;
}

} // namespace

// The getters are not const because the first call may fill the slot. Code that runs before the
// composition root has set a role thus still gets a working object.
Tarvex::editor::InputServices& CQVRBaseApp_Edit::m_GetInputServices() { return RoleIn(m_roles.input); }

void CQVRBaseApp_Edit::m_SetInputServices(std::shared_ptr<Tarvex::editor::InputServices> services)
{
    // Replacing drops the editor's share in the old role, which is destroyed if nobody else holds
    // it. Setting null empties the slot, and the next getter call puts a fresh neutral role there.
    // The other setters behave the same way.
    m_roles.input = std::move(services);
}

Tarvex::editor::FrameServices& CQVRBaseApp_Edit::m_GetFrameServices() { return RoleIn(m_roles.frame); }

void CQVRBaseApp_Edit::m_SetFrameServices(std::shared_ptr<Tarvex::editor::FrameServices> services)
{
    m_roles.frame = std::move(services);
}

Tarvex::editor::UiServices& CQVRBaseApp_Edit::m_GetUiServices() { return RoleIn(m_roles.ui); }

void CQVRBaseApp_Edit::m_SetUiServices(std::shared_ptr<Tarvex::editor::UiServices> services)
{
    m_roles.ui = std::move(services);
}

Tarvex::editor::ToolbarServices& CQVRBaseApp_Edit::m_GetToolbarServices() { return RoleIn(m_roles.toolbar); }

void CQVRBaseApp_Edit::m_SetToolbarServices(std::shared_ptr<Tarvex::editor::ToolbarServices> services)
{
    m_roles.toolbar = std::move(services);
}

Tarvex::editor::RoomToolServices& CQVRBaseApp_Edit::m_GetRoomToolServices() { return RoleIn(m_roles.roomTool); }

void CQVRBaseApp_Edit::m_SetRoomToolServices(std::shared_ptr<Tarvex::editor::RoomToolServices> services)
{
    m_roles.roomTool = std::move(services);
}

Tarvex::editor::CatalogueServices& CQVRBaseApp_Edit::m_GetCatalogueServices() { return RoleIn(m_roles.catalogue); }

void CQVRBaseApp_Edit::m_SetCatalogueServices(std::shared_ptr<Tarvex::editor::CatalogueServices> services)
{
    m_roles.catalogue = std::move(services);
}

// EditorRoomUpdateHost and the named-area rebuild ask for this role anew on each call, so a role
// set in between takes effect at once.
Tarvex::editor::ItemEditorServices& CQVRBaseApp_Edit::m_GetItemEditorServices() { return RoleIn(m_roles.itemEditor); }

void CQVRBaseApp_Edit::m_SetItemEditorServices(std::shared_ptr<Tarvex::editor::ItemEditorServices> services)
{
    m_roles.itemEditor = std::move(services);
}

Tarvex::editor::ItemMenuServices& CQVRBaseApp_Edit::m_GetItemMenuServices() { return RoleIn(m_roles.itemMenu); }

void CQVRBaseApp_Edit::m_SetItemMenuServices(std::shared_ptr<Tarvex::editor::ItemMenuServices> services)
{
    m_roles.itemMenu = std::move(services);
}

Tarvex::editor::MeshEditorServices& CQVRBaseApp_Edit::m_GetMeshEditorServices() { return RoleIn(m_roles.meshEditor); }

void CQVRBaseApp_Edit::m_SetMeshEditorServices(std::shared_ptr<Tarvex::editor::MeshEditorServices> services)
{
    m_roles.meshEditor = std::move(services);
}

// Token checks and support reports both go through this role, so until a real one is set, reported
// issues end up in the error log only.
Tarvex::editor::ServerServices& CQVRBaseApp_Edit::m_GetServerServices() { return RoleIn(m_roles.server); }

void CQVRBaseApp_Edit::m_SetServerServices(std::shared_ptr<Tarvex::editor::ServerServices> services)
{
    m_roles.server = std::move(services);
}

CQVRBaseApp_Edit::TokenIds CQVRBaseApp_Edit::m_CheckQIRT(const std::string& token)
{
    // The editor passes itself along, so a role needs no link back to it.
    return m_GetServerServices().m_CheckQIRT(*this, token);
}

std::shared_ptr<CAction> CQVRBaseApp_Edit::m_MakeSupportReportAction(const std::string& file, const std::string& method,
                                                                     const std::string& line,
                                                                     const std::string& explanation,
                                                                     const std::string& detailsJson)
{
    // Nothing is reported yet when this returns: the result is an action, and the caller has to
    // queue it, as m_ReportIssue does.
    return m_GetServerServices().m_MakeSupportReportAction(*this, file, method, line, explanation, detailsJson);
}

Tarvex::editor::DescriptionServices& CQVRBaseApp_Edit::m_GetDescriptionServices()
{
    return RoleIn(m_roles.descriptions);
}

void CQVRBaseApp_Edit::m_SetDescriptionServices(std::shared_ptr<Tarvex::editor::DescriptionServices> services)
{
    m_roles.descriptions = std::move(services);
}

Tarvex::editor::DialogServices& CQVRBaseApp_Edit::m_GetDialogServices() { return RoleIn(m_roles.dialogs); }

void CQVRBaseApp_Edit::m_SetDialogServices(std::shared_ptr<Tarvex::editor::DialogServices> services)
{
    m_roles.dialogs = std::move(services);
}

Tarvex::editor::ExportServices& CQVRBaseApp_Edit::m_GetExportServices() { return RoleIn(m_roles.exports); }

void CQVRBaseApp_Edit::m_SetExportServices(std::shared_ptr<Tarvex::editor::ExportServices> services)
{
    m_roles.exports = std::move(services);
}

Tarvex::editor::StyleServices& CQVRBaseApp_Edit::m_GetStyleServices() { return RoleIn(m_roles.styles); }

void CQVRBaseApp_Edit::m_SetStyleServices(std::shared_ptr<Tarvex::editor::StyleServices> services)
{
    m_roles.styles = std::move(services);
}

Tarvex::editor::EpcServices& CQVRBaseApp_Edit::m_GetEpcServices() { return RoleIn(m_roles.epc); }

void CQVRBaseApp_Edit::m_SetEpcServices(std::shared_ptr<Tarvex::editor::EpcServices> services)
{
    m_roles.epc = std::move(services);
}

// The hooks from here on let core code ask for user-interface work without knowing who does it.
// They go through the getters, so on a headless editor they reach the neutral roles instead of a
// null pointer.
CMRect CQVRBaseApp_Edit::m_GetBottomToolbarRect() { return m_GetUiServices().m_GetBottomToolbarRect(*this); }
bool CQVRBaseApp_Edit::m_IsNumberPadOpen() { return m_GetUiServices().m_IsNumberPadOpen(*this); }
void CQVRBaseApp_Edit::m_DeleteNumberPad() { m_GetUiServices().m_DeleteNumberPad(*this); }
void CQVRBaseApp_Edit::m_UpdateAddRoomHint() { m_GetUiServices().m_UpdateAddRoomHint(*this); }
void CQVRBaseApp_Edit::m_ReleaseAddRoomHint() { m_GetUiServices().m_ReleaseAddRoomHint(*this); }
void CQVRBaseApp_Edit::m_RelayoutBottomRightLinks() { m_GetUiServices().m_RelayoutBottomRightLinks(*this); }
void CQVRBaseApp_Edit::m_CloseDialogsOnResize() { m_GetUiServices().m_CloseDialogsOnResize(*this); }
void CQVRBaseApp_Edit::m_ReleaseToolbars() { m_GetUiServices().m_ReleaseToolbars(*this); }
void CQVRBaseApp_Edit::m_UpdateTopToolbar() { m_GetToolbarServices().m_UpdateTopToolbar(*this); }
void CQVRBaseApp_Edit::m_CreateToolbars() { m_GetToolbarServices().m_CreateToolbars(*this); }
// With the neutral toolbar role this ends in m_ResetToolbars(true) on this same editor; a role
// that overrides it decides for itself.
void CQVRBaseApp_Edit::m_ResetUI() { m_GetToolbarServices().m_ResetUI(*this); }
void CQVRBaseApp_Edit::m_CreateContentsIfMissing() { m_GetDescriptionServices().m_CreateContentsIfMissing(*this); }
void CQVRBaseApp_Edit::m_ClearContentsSectionFlags() { m_GetDescriptionServices().m_ClearContentsSectionFlags(*this); }

// A hook asked on a const editor answers from the role held, or neutrally
// while none is set.
bool CQVRBaseApp_Edit::m_IsRoomCreatorRunning() const
{
    // The getter cannot be used in a const method, since it may fill the slot. The slot is tested
    // directly instead, and an empty one means that no room creator is running.
    return m_roles.roomTool && m_roles.roomTool->m_IsRoomCreatorRunning(*this);
}
bool CQVRBaseApp_Edit::m_IsQuickDrawRunning() const
{
    // Same rule as above. m_CanFinishPlan relies on both answers being false while no room tool
    // has been set.
    return m_roles.roomTool && m_roles.roomTool->m_IsQuickDrawRunning(*this);
}
// Not const, so this one may go through the getter; with an empty slot it creates the neutral role
// first.
void CQVRBaseApp_Edit::m_CloseRoomCreator() { m_GetRoomToolServices().m_CloseRoomCreator(*this); }
void CQVRBaseApp_Edit::m_InitHypers(const std::shared_ptr<CRoom>& room)
{
    m_GetItemEditorServices().m_InitHypers(*this, room);
}
std::shared_ptr<Tarvex::WallItemCreator>
CQVRBaseApp_Edit::m_CreateNormalWallItemCreator(const std::shared_ptr<CNormalWall>& wall)
{
    // Both creator hooks, for normal and for extra walls, return the same WallItemCreator type, so
    // the caller can treat the two results alike.
    return m_GetItemEditorServices().m_CreateNormalWallItemCreator(*this, wall);
}
std::shared_ptr<Tarvex::WallItemCreator>
CQVRBaseApp_Edit::m_CreateExtraWallItemCreator(const std::shared_ptr<CExtraWall>& wall)
{
    return m_GetItemEditorServices().m_CreateExtraWallItemCreator(*this, wall);
}

Tarvex::editor::PartnerServices& CQVRBaseApp_Edit::m_GetPartnerServices() { return RoleIn(m_roles.partner); }

void CQVRBaseApp_Edit::m_SetPartnerServices(std::shared_ptr<Tarvex::editor::PartnerServices> services)
{
    // Integration calls made earlier are owned by their callers and are not affected by the
    // change.
    m_roles.partner = std::move(services);
}
