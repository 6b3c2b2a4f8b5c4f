#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CMRect.h"
#include "core/CQVRObject.h"
#include "drawing/CQVRMapping.h"
#include "model/ExtensionInfo.h"
#include "model/ModelForward.h"
#include "model/ModelServices.h"
#include "model/PlanChangeRecord.h"
#include "model/PlanSettings.h"
#include "model/ZoomFitOptions.h"

#include <nlohmann/json_fwd.hpp>

namespace Tarvex {
class SettingsSource;
}

// The plan document: its floors (lowest first), its settings, counters and
// identity, and the state the editor keeps about it.
//
// Units. One value decides the unit in which the user types and reads sizes:
// m_editInMetresOrFeet (non-zero metres, 0 feet and inches). The metric flag
// of number-pad entries, the unit setting handed to drawing surfaces
// (m_GetUnitSetting: 0 metres, 1 feet) and the size format passed to the
// measurement formatter (m_GetEditorSizeFormat: 1 metres, 0 feet and inches)
// are all derived from it; m_sizeShortForm selects the short form of those
// texts. Independently, m_settings.floorPlanShowsMetres / floorPlanShowsFeet
// say which units the drawn plan shows in titles and areas (both may be on),
// and m_largestSizeFirst the order of a room's two sizes. Areas are always
// square millimetres.
class CQVRData : public CQVRObject {
public:
    explicit CQVRData(Tarvex::ModelServices services = {});
    ~CQVRData() override;
    // A plan is never copied whole; a plan read into a new document is taken
    // over by move (m_TakeOverPlanFrom).
    CQVRData(const CQVRData&) = delete;
    CQVRData& operator=(const CQVRData&) = delete;
    CQVRData& operator=(CQVRData&&) = default;

    // Makes the plan read into fresh (a document of its own) this document's
    // plan. The floors and the compass know their document by address, so
    // they are pointed at this one: fresh is usually dropped right after.
    void m_TakeOverPlanFrom(CQVRData& fresh);

    static constexpr int32_t s_fileVersion = 2022110400;

    Tarvex::ModelServices m_services;
    // What each edit changed (see PlanChangeRecord).
    Tarvex::PlanChangeRecord m_changes;

    // ---- floors and selection ------------------------------------------
    std::vector<std::shared_ptr<CFloor>> m_floors;
    std::weak_ptr<CFloor> m_currentFloor;
    std::weak_ptr<CQVRObject> m_selectedObject;
    std::weak_ptr<CQVRObject> m_heldObject;
    std::weak_ptr<CQVRObject> m_draggedItemWall;

    // ---- counters -------------------------------------------------------
    int32_t m_itemCounter = 1;
    int32_t m_roomCounter = 1;
    int32_t m_wallCounter = 1;
    int32_t m_floorCounter = 0;
    // While a plan is read: each id seen with the item that read it first,
    // and items whose id was already taken.
    std::map<int32_t, std::weak_ptr<CRoomItem>> m_loadedItemIds;
    std::vector<std::weak_ptr<CRoomItem>> m_itemsWithTakenIds;

    // ---- settings, units and view ---------------------------------------
    PlanSettings m_settings;
    int32_t m_editInMetresOrFeet = 1;
    bool m_sizeShortForm = false;
    bool m_largestSizeFirst = false;
    bool m_showRadsOnMarketingPlan = false;
    bool m_showHeatPumpsOnMarketingPlan = false;
    CQVRMapping m_mapping;
    double m_zoomLevel = 1.0;
    // Refit request: whether one is pending, and how to fit.
    bool m_fitPending = false;
    Tarvex::ZoomFitOptions m_fitOptions;
    bool m_refitAfterFloorChange = true;
    CMRect m_extent;
    int32_t m_gridSize = 0;

    // ---- contents -------------------------------------------------------
    std::shared_ptr<CRoomItem> m_compass;
    double m_radNorth = 0.0;
    std::vector<std::string> m_customSquareAreaGroups;
    std::map<int32_t, ExtensionInfo> m_extensions;
    std::string m_address;
    std::string m_town;
    std::string m_postCode;
    std::string m_price;
    std::string m_propertyType;
    std::string m_theirReference = "0";
    std::string m_extappTheirId;
    int32_t m_callingApp = 0;
    std::string m_planGUID;
    int32_t m_fennlockOriginalID = 0;
    std::string m_title;
    std::string m_fileName;
    std::string m_coreSignature;
    int32_t m_fileVersion = s_fileVersion;
    // The size of the plan's text as the editor writes it, measured when the
    // plan was read from plan JSON (0 when it was not): the first undo
    // snapshot of the plan is written into a buffer of that size.
    std::size_t m_writtenSizeAtRead = 0;
    std::string m_savedUsingSerial = "(Unknown)";
    std::string m_installationId = "(Unknown)";
    int32_t m_ukNation = 0;
    int32_t m_previousWindowIdForEpcData = -1;
    // 3D flooring: -1 not set, 1 carpet, 2 wood; other values drawn as wood.
    int32_t m_defaultFlooringTypeFor3d = -1;
    bool m_apply3dFlooringToAllFloors = false;
    // The plan's default 3D flooring and every floor's become the type (the
    // caller marks the plan changed).
    void m_SetDefault3dFlooringForAllFloors(int32_t type);

    // ---- state ----------------------------------------------------------
    int32_t m_documentOpen = 0;
    bool m_setUp = false;
    bool m_loaded = false;
    bool m_preparedForDrawing = false;
    uint8_t m_inUse = 0;
    bool m_readOnly = false;
    int32_t m_loading = 0;
    int32_t m_editBlocked = 0;
    int32_t m_untouched = 0;
    int32_t m_savedMarker = 0;
    bool m_saved = false;
    int64_t m_firstChangeTick = 0;
    int32_t m_wallsChanged = 0;
    // The recorded issues, newest first, separated by "."; after
    // s_loadIssuesRecorded issues the rest are only counted, in a leading
    // "KnownLoadIssue-NotRecorded-<count>" entry.
    std::string m_loadIssue;
    static constexpr int32_t s_loadIssuesRecorded = 100;
    int32_t m_loadIssueCount = 0;

    // ---- units ----------------------------------------------------------
    bool m_IsMetric() const { return m_editInMetresOrFeet != 0; }
    int m_GetUnitSetting() const { return m_IsMetric() ? 0 : 1; }
    int m_GetEditorSizeFormat() const { return m_IsMetric() ? 1 : 0; }
    StandardThicknesses m_GetThicknesses() const { return m_settings.thicknesses; }

    // ---- counters -------------------------------------------------------
    int32_t m_TakeItemId() { return m_itemCounter++; }
    int32_t m_TakeRoomId() { return m_roomCounter++; }
    int32_t m_TakeWallId() { return m_wallCounter++; }
    // Records an item id read from a plan (see m_RenumberDuplicateItems).
    void m_RegisterLoadedItemId(int32_t id, const std::shared_ptr<CRoomItem>& item);
    // True when the item is the one that read its id first in this load.
    bool m_HoldsLoadedId(const CRoomItem& item) const;
    void m_RenumberDuplicateItems();
    // Links by id to items the plan no longer holds (the plan's last EPC
    // window, notes' targets) are set to -1, as the next read of the
    // written plan would leave them; calls `dropped` for each (the text
    // names the link and its id, the room id is -1 for the plan's own).
    // True when any was dropped.
    bool m_DropLinksToMissingItems(const std::function<void(const std::string&, int32_t)>& dropped = {});
    void m_AssignMissingRoomIds();
    std::vector<std::shared_ptr<CWall>> m_CollectWallsNeedingIds() const;

    // ---- floors ---------------------------------------------------------
    std::shared_ptr<CFloor> m_GetCurrentFloor() const { return m_currentFloor.lock(); }
    std::shared_ptr<CFloor> m_GetMainFloor() const;
    // A new floor put into the list at the position (the end when out of range).
    std::shared_ptr<CFloor> m_AddFloor(size_t position);
    void m_RemoveFloor(const CFloor* floor);
    std::shared_ptr<CFloor> m_GetAdjacentFloor(const CFloor* floor, bool previous) const;
    std::shared_ptr<CFloor> m_GetReferenceFloor(const CFloor* floor) const;
    std::vector<std::shared_ptr<CRoomItem>> m_GetStairsReachingFloor(const CFloor* floor) const;
    bool m_IsCurrentExtraFloorEmpty() const;
    int m_IndexOfFloor(const CFloor* floor) const;

    // ---- rooms ----------------------------------------------------------
    // Every room item of every room of every floor, floor by floor and room
    // by room in their order; empty slots skipped.
    std::vector<std::shared_ptr<CRoomItem>> m_GetAllRoomItems() const;
    std::shared_ptr<CRoom> m_GetCurrentRoom() const;
    void m_SetCurrentRoom(const std::shared_ptr<CRoom>& room);
    void m_ResetCurrentRoom();
    int m_CountBedrooms() const;
    int m_CountBathrooms() const;

    // ---- plan operations ------------------------------------------------
    // Reads the settings, clears extensions and texts, makes a first floor
    // current and refreshes the view.
    void m_InitialiseNewPlan(const Tarvex::SettingsSource& settings);
    void m_CloseDocument();
    void m_SetPathName(const std::string& path);
    void setPlanGUID(const std::string& guid, const std::string& calledBy);
    void m_SetAddress(const std::string& address);
    std::string m_GetAddressText() const;
    // The address text of those parts: the non-empty ones joined by "\r\n".
    static std::string m_JoinAddressText(const std::string& address, const std::string& town,
                                         const std::string& postCode);
    void m_AddLoadIssue(const std::string& text, int code);
    // Marks the plan changed: saved flags cleared, image previews dropped,
    // the first unsaved change's tick recorded.
    void m_SetPlanChanged();
    void m_SetExternalThickness(int32_t thickness);

    // ---- extensions and groups ------------------------------------------
    void m_AddToExtensionRoomCount(int32_t extension, int32_t delta);
    int32_t m_GetExtensionConstruction(int32_t extension) const;
    int32_t m_GetExtensionInsulation(int32_t extension) const;
    void m_SetExtensionConstruction(int32_t extension, int32_t code);
    void m_SetExtensionInsulation(int32_t extension, int32_t code);
    std::pair<int32_t, bool> m_FindSquareAreaGroup(const std::string& name) const;
    // Built-in and custom group names by number (empty for none).
    std::string m_GetSquareAreaGroupName(int32_t group) const;

    // ---- view and recalculation -----------------------------------------
    void m_EnsureCompass();
    void m_InvalidateAllTitles();
    void m_RefreshView();
    void m_RefreshCurrentFloor();
    void m_FitToView();
    std::string m_CheckWallsAndRecalculate(Tarvex::RoomCalculator& calculator);
    void m_RecalculatePlan(const CQVRMapping& mapping, bool energyView);
    void m_CalcOverallExtent();

    // ---- plan JSON (model/json) -----------------------------------------
    static nlohmann::json getJsonFromBase64(const std::string& text);
    // The plan text a packed plan holds, unread; empty when the text is not
    // a packed plan.
    static std::string getTextFromBase64(const std::string& text);
    nlohmann::json m_SaveDataToJson();
    // The plan's JSON text, the same bytes and load issues as
    // m_SaveDataToJson().dump(), written without building the whole tree.
    std::string m_SaveDataToText();
    void m_LoadDataFromJson(const nlohmann::json& json);
    // As m_LoadDataFromJson(Tarvex::plan_json::ParsePlanText(text)), reading
    // the text a room at a time without the whole text's tree.
    void m_LoadDataFromText(std::string_view text);
    // The steps of both loads once the plan read is this document's plan.
    void m_AfterPlanLoaded();

    // ---- signatures -----------------------------------------------------
    std::string m_CalcCoreSignature() const;
    double m_CompareSignatures(const std::string& first, const std::string& second) const;
};
