#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CMLine.h"
#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "core/CQVRObject.h"
#include "core/CRealLine.h"
#include "core/CRealPoint.h"
#include "model/ModelForward.h"
#include "model/CWall.h"
#include "model/PlanChangeRecord.h"
#include "model/StandardThicknesses.h"

#include <nlohmann/json_fwd.hpp>

namespace Tarvex {
class Drawing;
}

// The result of a room's own validity check. Code 0 is valid; code 9 asks the
// floor for another pass (the check changed the room); any other code is a
// fault described by the text.
struct RoomCheckResult {
    static constexpr int s_ok = 0;
    static constexpr int s_tooFewWalls = 1;
    static constexpr int s_brokenLinks = 2;
    static constexpr int s_wallsDoNotClose = 3;
    static constexpr int s_zeroLengthWall = 4;
    static constexpr int s_anotherPass = 9;
    int code = s_ok;
    std::string text;
};

// The items of a room that the exporters list (weak, in room order).
struct RoomExportItems {
    std::vector<std::weak_ptr<CRoomItem>> radiators;
    std::vector<std::weak_ptr<CRoomItem>> notes;
};

// A room of a floor: its outline walls, free walls, items and named areas.
class CRoom : public CQVRObject {
public:
    using RoomList = std::vector<std::shared_ptr<CRoom>>;

    // floor: the owning floor; ownerList: the floor's list that will hold the
    // room (its rooms or its house sides); shape: the room's shape item, whose
    // ownership the room takes; colourIndex picks the fill colour (any value,
    // negative ones included). The id comes from the plan's room counter.
    CRoom(const std::weak_ptr<CFloor>& floor, RoomList* ownerList, std::shared_ptr<CRoomItem> shape,
          int32_t colourIndex);

    // The seven fill colours (0x00BBGGRR).
    static const uint32_t s_palette[7];

    int32_t m_id = 0;
    int32_t m_priority = 0;
    std::weak_ptr<CFloor> m_floor;
    // When the plan's change record last marked the room.
    Tarvex::ChangeStamps m_changeStamps;
    // The digest of the room's stored text as the floor's mesh note last
    // took it, the change record whose time it was then (the record's own
    // address: a room taken into another plan is written again) and the
    // standard thicknesses it was written under
    // (CFloor::m_NoteMeshMatchesMarkedRooms). A copy of the room starts
    // without one, as does a room never noted.
    struct KeptTextDigest {
        bool kept = false;
        const Tarvex::PlanChangeRecord* record = nullptr;
        std::uint64_t stamp = 0;
        StandardThicknesses thicknesses;
        std::uint64_t first = 0;
        std::uint64_t second = 0;

        KeptTextDigest() = default;
        KeptTextDigest(const KeptTextDigest&) { }
        KeptTextDigest& operator=(const KeptTextDigest&)
        {
            kept = false;
            return *this;
        }
    };
    mutable KeptTextDigest m_keptTextDigest;
    std::shared_ptr<CRoomItem> m_shapeItem;
    uint32_t m_fillColour = 0;
    int32_t m_colorRoomFill = 0;

    std::vector<std::shared_ptr<CRoomItem>> m_items;
    std::vector<std::shared_ptr<CNormalWall>> m_walls;
    std::vector<std::shared_ptr<CExtraWall>> m_extraWalls;
    std::vector<std::shared_ptr<CNamedArea>> m_namedAreas;
    CNamedArea* m_currentNamedArea = nullptr;
    std::weak_ptr<CNormalWall> m_mainWall;
    std::weak_ptr<CNormalWall> m_markedWall;

    int32_t m_extension = 0;
    int32_t m_outside = 0;
    int32_t m_isExternal = 0;
    int32_t m_squareAreaGroup = 1;
    int32_t m_isCupboard = 0;
    int32_t m_isRoomInRoof = 0;
    int32_t m_habitable = -1;
    int32_t m_heated = -1;
    int32_t m_hideWallSizes = 0;
    int32_t m_sizesInvalidated = 0;
    int32_t m_ceilingHeight = 0;
    int32_t m_describeWithSide = 0;
    // 3D flooring: -1 not set, 1 carpet, 2 wood; other values are drawn as wood.
    int32_t m_flooringTypeFor3d = -1;
    int32_t m_flooringType = 0;
    int32_t m_lightsStandard = 0;
    int32_t m_lightsLowEnergy = 0;
    int32_t m_lightsCFL = 0;
    std::string m_userContents;
    std::string m_userPreRoom;
    std::string m_userSizeAndShape;
    std::vector<CRealPoint> m_createdFromPoints;
    std::vector<CRealPoint> m_createdFromWallCorners;
    std::vector<int32_t> m_createdFromUserSizes;
    // The capture data of the scan a room was made from, kept as the JSON
    // text it was read as (this program cannot scan, but must not lose what
    // a scanning device stored); empty when the room was not made from a scan.
    std::string m_lidarCaptureData;
    bool m_HasLidarCaptureData() const { return !m_lidarCaptureData.empty(); }

    // Derived state.
    CMRect m_bounds;
    CMRect m_drawRect;
    CMRect m_viewRect;
    CMRect m_textBounds;
    // The outline split into convex pieces, in which the room's texts are
    // placed; never painted (RoomInteriorPolygons gives what is).
    std::vector<std::vector<CRealPoint>> m_polygonPieces;
    double m_mainAngle = 0.0;
    int32_t m_wallSignature = 0;
    int32_t m_shapeHash = 0;
    int32_t m_sectionsChanged = 0;
    // 0 none, 1 main measures, 2 plus measures; not saved.
    int32_t m_checkSizesMode = 0;
    // Set when the marked wall must be reconnected to the other walls.
    int32_t m_reconnectMarkedWall = 0;
    std::vector<std::weak_ptr<CQVRObject>> m_attachedObjects;
    std::vector<std::weak_ptr<CNormalWall>> m_dimensionedWalls;

    // ---- links ----------------------------------------------------------
    CFloor* m_GetFloor() const;
    CQVRData* m_GetData() const;
    StandardThicknesses m_GetThicknesses() const;
    std::shared_ptr<CRoom> m_GetShared() { return std::static_pointer_cast<CRoom>(shared_from_this()); }
    bool m_IsSide() const;
    CNamedArea* m_GetMainArea() const;
    void m_AddListEntry(const std::shared_ptr<CQVRObject>& object);

    // ---- walls ----------------------------------------------------------
    std::shared_ptr<CNormalWall> m_AppendWall(Tarvex::PlanItemFactory* factory, const std::shared_ptr<CRoom>& room);
    std::shared_ptr<CNormalWall> m_InsertWallAfter(const std::shared_ptr<CWall>& anchor,
                                                   Tarvex::PlanItemFactory* factory, const CMPoint& start);
    void m_LinkWalls();
    void m_CalcWallVectors();
    void m_CalcExtraWallVectors();
    std::vector<CMPoint> m_GetWallCorners() const;
    // The outline: each straight wall's start, the sample points of curved walls.
    std::vector<CMPoint> m_GetOutline() const;
    std::shared_ptr<CNormalWall> m_FindWall(const CWall* wall) const;
    std::shared_ptr<CWall> m_FindWallById(int32_t id) const;
    std::shared_ptr<CWall> m_FindWallCrossingLine(const CMLine& segment) const;
    std::shared_ptr<CWall> m_FindWallForPoint(const CMPoint& point, bool withExtraWalls,
                                              const std::shared_ptr<CWall>& currentWall) const;
    static constexpr int32_t s_nearWallLimit = 500;
    std::shared_ptr<CWall> m_FindWallNear(const CQVRMapping& mapping, const CMPoint& point) const;
    std::pair<std::shared_ptr<CWall>, int32_t> m_FindWallNearPoint(const CQVRMapping& mapping, const CMPoint& point,
                                                                   int32_t allowance, int32_t limit) const;
    std::shared_ptr<CWall> m_FindWallAtPoint(const CMPoint& point) const;
    std::vector<std::shared_ptr<CWall>> m_FindWallsAt(const CQVRMapping& mapping, const CMPoint& point) const;
    std::vector<std::shared_ptr<CNormalWall>> m_GetOpposedWalls(double angle, const CWall* leaveOut) const;
    // Merges the wall's next wall into the wall; refused below 4 walls.
    bool m_DeleteWall(const std::shared_ptr<CWall>& wall);
    // The same step named by the wall that goes: its items move onto the
    // previous wall, which survives.
    bool m_DeleteWall(const std::shared_ptr<CWall>& wall, const std::shared_ptr<CWall>& previous)
    {
        return wall && previous && wall->m_previous.lock() == previous ? m_DeleteWall(previous) : false;
    }
    bool m_MergePreviousWall(const std::shared_ptr<CWall>& wall);
    void m_MoveWallItems(const std::shared_ptr<CWall>& from, const std::shared_ptr<CWall>& to, int32_t d,
                         int32_t length);
    void m_MakeSquareRoom(CQVRData* plan, const CQVRMapping& mapping, const CMPoint& corner, CMPoint side,
                          const std::shared_ptr<CRoom>& room);
    int32_t m_RemoveZeroLengthWalls(CQVRData* plan, const CQVRMapping& mapping);
    bool m_RemoveDegenerateWalls(CQVRData* plan, const CQVRMapping& mapping);
    void m_MergeCollinearWalls(CQVRData* plan, const CQVRMapping& mapping);
    void m_RemoveAllWalls();
    void m_ReverseWalls();
    bool m_RemoveWallWithItems(const std::shared_ptr<CWall>& wall);
    // Drops links of this room's walls and sections to the wall.
    void m_DropReferencesTo(const std::shared_ptr<CWall>& wall);
    // Drops the room's main and marked wall links to the wall.
    void m_DropMarkedWallLinksTo(const std::shared_ptr<CWall>& wall);
    void m_RemoveWallCurves();
    // Removes from the floor mesh every edge whose wall is gone.
    void m_RemoveEdgesWithoutWall();
    bool m_ReconnectWalls();
    void m_AdjustWalls(CQVRData* plan, const CQVRMapping& mapping);
    std::shared_ptr<CExtraWall> m_CreateExtraWall(Tarvex::PlanItemFactory* factory);
    // Marks the typed wall sizes the drawing no longer matches: every wall
    // next to a wall with a typed or deduced size has its moved-too-far flag
    // written from m_TestCornerWallSizes; other walls keep theirs.
    void m_FlagChangedWallSizes();
    // The moved-too-far flags of the two walls: set for a wall with a typed
    // size, no deduced size, a non-zero vector and a length more than 400
    // from the typed size.
    static std::pair<bool, bool> m_TestCornerWallSizes(const CNormalWall& previous, const CNormalWall& next);
    std::vector<std::shared_ptr<CExtraWall>> m_GetExtraWallsAttachedTo(const CRoomItem* item) const;

    // ---- items ----------------------------------------------------------
    std::vector<std::shared_ptr<CRoomItem>> m_GetItemsOnWall(const CWall* wall) const;
    std::shared_ptr<CRoomItem> m_FindItemOnWall(const CWall* wall) const;
    std::shared_ptr<CRoomItem> m_CreateItem(Tarvex::PlanItemFactory* factory, int itemType, int subType,
                                            const std::string& name, const std::shared_ptr<CWall>& wall,
                                            const CMPoint& point);
    void m_RemoveItem(const std::shared_ptr<CRoomItem>& item);
    void m_DeleteItems(CQVRData* plan, const CQVRMapping& mapping,
                       const std::vector<std::shared_ptr<CRoomItem>>& items);
    // Called while an item is destroyed: removes the free walls attached to
    // it and the items standing on those walls.
    void m_RemoveItemReferences(const CRoomItem* item);
    RoomExportItems m_CollectItemsForExport() const;
    // Lays the items' drawings out again; the drawing rectangle covers the
    // bounds grown by the external thickness.
    void m_RefreshItemDrawings(const CQVRMapping& mapping, int32_t externalThickness,
                               Tarvex::RecreateItemMetaDraw& redrawer);
    // Rebuilds the room after an item that extends its outline changed.
    void m_RebuildWithItem(const CQVRMapping& mapping);
    void m_InvalidateDrawings(const CQVRMapping& mapping);
    void m_InvalidateItemDrawings();
    void m_ClearMetaDraws();
    // Window area and other opening area (square millimetres) of the room's
    // openings not yet counted whose point on their wall, through single
    // precision, lies less than 1 from the line and between -0.01 and the
    // line's length + 0.01 along it; each is counted once (its id noted).
    std::pair<int64_t, int64_t> m_SumOpeningAreasOnLine(const CRealLine& line, std::vector<int32_t>& countedIds,
                                                        StandardThicknesses thicknesses) const;
    std::pair<int64_t, int64_t> m_SumOpeningAreasOnLine(const CMLine& line, std::vector<int32_t>& countedIds,
                                                        StandardThicknesses thicknesses) const;

    // ---- painting -------------------------------------------------------
    // The outline white with a black border when the room's view rectangle
    // meets the surface's client rectangle (touching counts).
    void m_DrawOutlineIfVisible(Tarvex::Drawing& drawing) const;
    // The outline of every free wall that is not hidden filled black.
    void m_FillExtraWalls(Tarvex::Drawing& drawing) const;

    // ---- named areas ----------------------------------------------------
    std::shared_ptr<CNamedArea> m_AddNamedArea(Tarvex::PlanItemFactory* factory, int32_t areaType,
                                               const std::string& name);
    void m_RemoveNamedArea(const CNamedArea* area);
    // Places the main (kind 1) or plus (kind 2) measures of the area across
    // its title rectangle, at the room's main angle, from wall to wall.
    void m_PlaceMeasures(CNamedArea& area, const CQVRMapping& mapping, int kind);

    // ---- values ---------------------------------------------------------
    int m_IsHabitable() const;
    int m_IsHeated() const;
    int32_t m_GetCeilingHeight() const;
    // The main area's room type 0 counts as extension 4 (not applicable).
    int32_t m_GetEffectiveExtension() const;
    // Excluded from heat loss: extension 4, outside, a house side or external.
    bool m_IsExcluded() const;
    std::string m_GetPreRoomText() const;
    // The wall lengths in metres, in outline order ("4.00m, 3.00m, ...").
    std::string m_GetWallsText() const;
    // The 3D flooring drawn for the room: its own type when set, else the
    // floor's, else the plan's default; 1 carpet, any other type wood (2),
    // -1 when nothing is set anywhere.
    int32_t m_GetFlooringFor3d() const;
    std::string m_GetTitleText() const;
    static const char* const s_defaultPreRoomText;

    // ---- geometry -------------------------------------------------------
    static constexpr int s_areaOutline = 1;
    static constexpr int s_areaItems = 2;
    static constexpr int s_areaSections = 4;
    int64_t m_CalcArea(int flags, const CQVRData* plan) const;
    int64_t m_GetTypedSizeArea() const;
    void m_CalcBounds();
    void m_CalcMainAngle();
    void m_CalcPolygonPieces();
    void m_PositionTitle();
    int32_t m_CalcShapeHash() const;
    bool m_UpdateWallSignature();
    // Moves everything the room owns by the offset: walls (with their curve
    // points), free walls, items not standing on a wall (a wall item follows
    // its wall through its position along it), titles and measures of the
    // named areas; then the derived geometry, the wall signature and the
    // shape hash, and marks the plan's walls changed. False, with nothing
    // changed, for a zero offset.
    bool m_MoveBy(const CMPoint& offset);
    bool m_IsPointInside(const CMPoint& point) const;
    bool m_IsPointInsideOutline(const CMPoint& point) const;
    bool m_IsPointOnOpenWall(const CMPoint& point) const;
    bool m_IsPointOnSharedWall(const CMPoint& point) const;
    // Sign of the outline's turning: +1 when the interior lies to the left of
    // the walls in plan coordinates, -1 otherwise.
    int m_GetWindingSign() const;
    // Every wall's drawing corners (CWall::m_CalcDrawPoints), with the
    // room's thicknesses and winding sign worked out once for its walls.
    void m_CalcWallDrawPoints(const CQVRMapping& mapping);

    // ---- plan JSON (model/json) -----------------------------------------
    nlohmann::json m_WriteJson() const;
    void m_ReadJson(const nlohmann::json& json);

    // ---- recalculation --------------------------------------------------
    void m_UpdateWallUserSizes();
    void m_UpdateDimensionedWalls(const CQVRMapping& mapping);
    void m_FixShownWallSizes(const CQVRMapping& mapping);
    void m_UpdateSectionLinks(StandardThicknesses thicknesses);
    // The calculator, when given, is the one a floor pass was opened on.
    void m_Recalculate(CQVRData* plan, const CQVRMapping& mapping, Tarvex::RoomCalculator* calculator = nullptr);
    // The calculator is the plan's (or the plain base calculator) unless one
    // is given, as a floor recalculation gives the one it opened a pass on.
    void m_RecalculateAll(CQVRData* plan, const CQVRMapping& mapping, Tarvex::RoomCalculator* calculator = nullptr);
    // The room's own validity check (virtual so that special rooms may add tests).
    virtual RoomCheckResult m_CheckRoom(const CQVRMapping& mapping);

private:
    void m_RunDerivedSequence();
    void m_RunCalculator(CQVRData* plan, const CQVRMapping& mapping, Tarvex::RoomCalculator* calculator = nullptr);
    void m_RemoveWallAt(size_t index);
    // Hands the items of the wall at the index to the next wall (same
    // position), before the wall goes.
    void m_MoveItemsToNextWall(size_t index);
};
