#include "api/cloud/OpenPlanFromFennlock.h"

#include <exception>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "api/TechnicalSupport.h"
#include "core/CXArchive.h"
#include "core/CXMemFile.h"
#include "core/TextHelpers.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/DialogServices.h"
#include "editor/IntegrationCall.h"
#include "model/CQVRData.h"
#include "model/json/PlanJson.h"
#include "persistence/CTagBuffer.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"

namespace Tarvex::editor::api {

using nlohmann::json;

// Named, not anonymous: the library's files are compiled together in batches.
namespace fennlock_copy {

std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// What a key of a part of the plan holds, for the parts the copy changes.
enum class Part { Missing, Object, Malformed };

// Missing for an absent or null value, Object for an object, Malformed for
// anything else; the object (or null) in found.
Part FindObject(json& parent, const char* key, json*& found)
{
    found = nullptr;
    const auto it = parent.find(key);
    if (it == parent.end() || it->is_null())
        return Part::Missing;
    if (!it->is_object())
        return Part::Malformed;
    found = &*it;
    return Part::Object;
}

// The same for a list.
Part FindArray(json& parent, const char* key, json*& found)
{
    found = nullptr;
    const auto it = parent.find(key);
    if (it == parent.end() || it->is_null())
        return Part::Missing;
    if (!it->is_array())
        return Part::Malformed;
    found = &*it;
    return Part::Object;
}

// Titles keep their typed flag as "typedDescription", other items as
// "hasTypedDescription": the copy clears whichever the item carries.
void ClearTypedFlag(json& item, bool title)
{
    if (title || item.contains("typedDescription"))
        item["typedDescription"] = 0;
    if (!title || item.contains("hasTypedDescription"))
        item["hasTypedDescription"] = 0;
}

// A measure item of a named area or a hyper item: its texts and typed flag.
void ClearDescribedItem(json& item)
{
    item["contentsMarked"] = "";
    item["description"] = "";
    ClearTypedFlag(item, false);
    item["tags"] = "";
}

// A title of a named area or a floor: its marked contents, tags and typed
// flag (its description stays: it is the title's caption).
void ClearTitle(json& title)
{
    title["contentsMarked"] = "";
    ClearTypedFlag(title, true);
    title["tags"] = "";
}

bool ClearRoomItem(json& item)
{
    item["contentsMarked"] = "";
    item["description"] = "";
    item["tags"] = "";
    ClearTypedFlag(item, false);
    item["draftProofing"] = 0;
    item["openingsForEPCActual"] = -1;
    json* window = nullptr;
    const Part windowPart = FindObject(item, "roomItemWindow", window);
    if (windowPart == Part::Malformed)
        return false;
    if (window)
        (*window)["glazing"] = 0;
    json* door = nullptr;
    const Part doorPart = FindObject(item, "roomItemDoor", door);
    if (doorPart == Part::Malformed)
        return false;
    if (door) {
        (*door)["glazing"] = 0;
        (*door)["isInsulated"] = false;
    }
    return true;
}

bool ClearNamedAreas(json& owner)
{
    json* areas = nullptr;
    if (FindArray(owner, "namedAreas", areas) == Part::Malformed)
        return false;
    if (areas)
        for (json& area : *areas)
            if (!OpenPlanFromFennlock::m_ClearNamedAreaTexts(area))
                return false;
    return true;
}

bool ClearRoom(json& room)
{
    if (!room.is_object())
        return false;
    room["extension"] = 0;
    room["habitable"] = -1;
    room["heated"] = -1;
    room["isRoomInRoof"] = 0;
    room["lightsLowEnergy"] = 0;
    room["lightsStandard"] = 0;
    room["squareAreaGroup"] = 1;
    room["userContents"] = "";
    room["userPreRoom"] = "";
    room["userSizeAndShape"] = "";
    json* items = nullptr;
    if (FindArray(room, "items", items) == Part::Malformed)
        return false;
    if (items) {
        // Notes and lines belong to the earlier survey; the other items keep
        // their order.
        json kept = json::array();
        for (json& item : *items) {
            if (!item.is_object())
                return false;
            if (item.contains("note") || item.contains("line"))
                continue;
            if (!ClearRoomItem(item))
                return false;
            kept.push_back(std::move(item));
        }
        *items = std::move(kept);
    }
    if (!ClearNamedAreas(room))
        return false;
    json* walls = nullptr;
    if (FindArray(room, "walls", walls) == Part::Malformed)
        return false;
    if (walls) {
        for (json& wall : *walls) {
            if (!wall.is_object())
                return false;
            wall.erase("wallPerimeterInfo");
        }
    }
    return true;
}

bool ClearFloor(json& floor)
{
    if (!floor.is_object())
        return false;
    json* rooms = nullptr;
    // A floor without rooms refuses the whole copy.
    if (FindArray(floor, "rooms", rooms) != Part::Object || rooms->empty())
        return false;
    for (json& room : *rooms)
        if (!ClearRoom(room))
            return false;
    // The house sides are room-like areas at floor level: their named areas
    // carry descriptions of the earlier survey too.
    json* sides = nullptr;
    if (FindArray(floor, "sides", sides) == Part::Malformed)
        return false;
    if (sides) {
        for (json& side : *sides) {
            if (!side.is_object() || !ClearNamedAreas(side))
                return false;
        }
    }
    json* title = nullptr;
    if (FindObject(floor, "titleItem", title) == Part::Malformed)
        return false;
    if (title)
        ClearTitle(*title);
    return true;
}

const IntegrationCall* ActiveCall(const CQVRBaseApp_Edit& app)
{
    return app.m_integrationCall && app.m_integrationCall->m_HasActiveDetails() ? app.m_integrationCall.get()
                                                                                : nullptr;
}

void Queue(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const char* source)
{
    app.m_QueueActionWithSource(std::move(action), source);
    app.m_WakeUp();
}

} // namespace fennlock_copy

using namespace fennlock_copy;

bool OpenPlanFromFennlock::m_ClearNamedAreaTexts(json& namedArea)
{
    if (!namedArea.is_object())
        return false;
    for (const char* key : {"lengthItem", "plusLengthItem", "plusWidthItem"}) {
        json* item = nullptr;
        if (FindObject(namedArea, key, item) == Part::Malformed)
            return false;
        if (item)
            ClearDescribedItem(*item);
    }
    json* title = nullptr;
    if (FindObject(namedArea, "titleItem", title) == Part::Malformed)
        return false;
    if (title)
        ClearTitle(*title);
    json* hypers = nullptr;
    if (FindArray(namedArea, "hypers", hypers) == Part::Malformed)
        return false;
    if (hypers) {
        for (json& hyper : *hypers) {
            if (!hyper.is_object())
                return false;
            ClearDescribedItem(hyper);
        }
    }
    return true;
}

bool OpenPlanFromFennlock::m_ClearForCopy(json& plan, const std::string& newGuid, int32_t fennlockPlanId)
{
    if (!plan.is_object())
        return false;
    plan.erase("extensions");
    plan["planGUID"] = newGuid;
    plan["fennlockOriginalID"] = fennlockPlanId;
    // The client's reference and the partner app's survey id named the
    // earlier survey; the new one starts without them ("0" is no reference).
    plan["theirReference"] = "0";
    plan["extappTheirId"] = "";
    json* floors = nullptr;
    if (FindArray(plan, "floors", floors) == Part::Malformed)
        return false;
    // A plan without floors goes on to the loader, which refuses it.
    if (floors)
        for (json& floor : *floors)
            if (!ClearFloor(floor))
                return false;
    return true;
}

json OpenPlanFromFennlock::m_PlanJsonFromText(CQVRBaseApp_Edit& app, const std::string& text)
{
    std::string_view plan = Trimmed(text);
    static constexpr std::string_view s_containerTag = "<qvrfile>";
    if (plan.find(s_containerTag) != std::string_view::npos)
        plan = Trimmed(GetTagValueView(plan, "qvrfile"));
    if (plan.empty())
        return nullptr;
    if (plan.front() == '{') {
        try {
            json tree = Tarvex::plan_json::ParsePlanText(plan);
            if (!tree.is_null())
                return tree;
        } catch (const json::parse_error&) {
            // Not JSON after all: it may still be one of the packed forms.
        } catch (const std::exception& error) {
            app.m_openRefusal = error.what();
            return nullptr;
        }
    }
    const std::string packed(plan);
    if (json tree = CQVRData::getJsonFromBase64(packed); !tree.is_null())
        return tree;
    // A packed archive plan, read into a document of its own so that the
    // open plan stays as it is, then written as plan JSON.
    CTagBuffer reader{std::string(packed)};
    if (reader.m_Tag2Buffer("") == 0)
        return nullptr;
    const auto& bytes = reader.m_GetUnpackedBytes();
    CXMemFile file;
    file.Seek(0);
    file.Write(bytes.data(), bytes.size());
    file.Seek(0);
    CXArchive archive(&file);
    auto fresh = std::make_shared<CQVRData>(app.m_GetData()->m_services);
    fresh->m_mapping = app.m_GetData()->m_mapping;
    std::string error;
    const bool wasDetached = app.m_readingDetached;
    const bool wasPending = app.m_initialLoadPending;
    app.m_readingDetached = true;
    app.m_LoadFromXml(error, *fresh, archive, "file", 0, 0);
    // The steps the reader asked of the editor were meant for a plan that
    // becomes the editor's: this one only becomes JSON.
    app.m_readingDetached = wasDetached;
    app.m_initialLoadPending = wasPending;
    app.m_pendingArchiveSteps = {};
    if (!error.empty()) {
        app.m_openRefusal = error;
        return nullptr;
    }
    try {
        return fresh->m_SaveDataToJson();
    } catch (const std::exception& writeError) {
        app.m_openRefusal = writeError.what();
        return nullptr;
    }
}

bool OpenPlanFromFennlock::m_OpenPlanAsCopy(CQVRBaseApp_Edit& app, const std::string& text, int32_t fennlockPlanId)
{
    // An older archive plan sets the editor's display flag as it is read:
    // it stays the open plan's when the copy does not open.
    const bool displayFlag = app.m_planDisplayFlag;
    json plan = m_PlanJsonFromText(app, text);
    if (plan.is_null()) {
        app.m_planDisplayFlag = displayFlag;
        return false;
    }
    if (!m_ClearForCopy(plan, app.m_NewGuidText(), fennlockPlanId)) {
        app.m_openRefusal = "The plan is malformed or has a floor without rooms.";
        app.m_planDisplayFlag = displayFlag;
        return false;
    }
    // The loader takes the plan over only once it has read it whole.
    if (!app.m_LoadDataFromJson(*app.m_GetData(), plan)) {
        app.m_planDisplayFlag = displayFlag;
        return false;
    }
    return app.m_GetData()->m_documentOpen != 0;
}

// ---- the result of "/PlanData" ----------------------------------------------------------------

OpenPlanFromFennlock::OpenPlanResult::OpenPlanResult(std::string token) : m_token(std::move(token)) { }

OpenPlanFromFennlock::OpenPlanResult::~OpenPlanResult() = default;

bool OpenPlanFromFennlock::OpenPlanResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // "Retrieving your plan..." goes whatever the outcome, before anything
    // below counts or empties the dialogs.
    ui::CUIGroupDialogs::ClearCentredMessage().RunAction(cycle);
    // A failed request was told by the request layer: nothing more here.
    if (!m_jsonReply.is_object())
        return true;
    const auto allow = m_jsonReply.find("bAllowEPC");
    if (allow == m_jsonReply.end() || allow->is_null())
        return true;
    const QIRTIds ids = CheckQIRT(m_token);
    const int32_t planId = ids.planId;
    const auto data = m_jsonReply.find("strData");
    const bool ok = data != m_jsonReply.end() && data->is_string()
                    && m_OpenPlanAsCopy(app, data->get_ref<const std::string&>(), planId);
    if (!ok) {
        fennlock_copy::Queue(app,
              std::make_shared<TechnicalSupport::SendIssueToTechnicalSupport>(
                  "OpenPlanFromFennlock", "OpenPlanResult::OpenPlanResult::RunAction",
                  "if (!OpenFromString(app, planData))", "Couldn't open plan", json{{"planId", planId}}),
              "OpenPlanFromFennlock::OpenPlanResult");
        fennlock_copy::Queue(app,
              std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
                  "There is a problem with this plan.\r\n\r\nOur technical support team has been\r\nnotified, please "
                  "bear with us.",
                  0),
              "OpenPlanFromFennlock::OpenPlanResult");
        InvalidateWholeView(app);
        return true;
    }
    // The copy is a new plan: not saved, nothing of it uploaded yet, and no
    // 3D render of the plan it came from belongs to it.
    app.m_GetData()->m_saved = false;
    app.m_lastAutoSaveUpload = app.m_GetTimeNow();
    app.m_ClearImagePreviews();
    app.m_PrepareCycle();
    const std::vector<std::string> parts = SplitString(m_token, "-");
    if (parts.size() == 4 && parts[3] != "0") {
        app.m_state->m_currentPlanId = planId;
        app.m_AddToLog("OpenPlanFromFennlock::OpenPlanResult::RunAction-1 - app.m_state->m_currentPlanId set to "
                       + std::to_string(planId) + "\r\n");
    }
    app.m_ClearClickList();
    app.m_ClearItemMenuCache();
    if (ui::CQVRIfcUI* ui = ui::GetEditorUi(app))
        ui->m_GetDialogGroup().m_CloseAllDialogs();
    const IntegrationCall* call = fennlock_copy::ActiveCall(app);
    if (call && call->m_GetCallingScheme() == 3) {
        call->m_ApplyToAppState(*app.m_state);
        app.m_state->m_currentPlanId = 0;
        app.m_AddToLog("OpenPlanFromFennlock::OpenPlanResult::RunAction-2 - app.m_state->m_currentPlanId set to 0\r\n");
    } else if (std::shared_ptr<CAction> address = app.m_GetDialogServices().m_MakeCopyPlanOpenAddress(app)) {
        // The copy becomes a new plan and its address is asked for.
        fennlock_copy::Queue(app, std::move(address), "(unknown)");
    }
    InvalidateWholeView(app);
    return true;
}

} // namespace Tarvex::editor::api
