#pragma once

// CRoomItem: the common base of everything a surveyor places in a room.
//
// Doors, windows, stairs, titles and size labels, fittings, heating items,
// lines, notes and symbols all share this state (identity, owning room, the
// wall an item stands on and its position along it, size, rotation, mirror
// state, description and EPC values) and the virtual operations through which
// the rest of the program treats items alike. An item is always owned by a
// shared pointer (its room keeps a list of them); it keeps only weak links to
// its room and its wall. Plan units are integer millimetres, angles radians.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/CMPoint.h"
#include "core/CMPolygon.h"
#include "core/CMRect.h"
#include "core/CQVRObject.h"
#include "drawing/IMetaDrawItem.h"

class CRoom;
class CWall;
class CQVRData;
class CMetaDraw;
class CQVRMapping;
class CRealPoint;
class CXArchive;
class ItemDrawTransform;
class CRoomItemWindowNormal;
class ItemJsonMembers;
struct ItemJsonText;
class EpcTotals;
struct ItemSizeLabel;
struct RoomDescriptionCounts;

namespace Tarvex::plan_json {
class JsonTextWriter;
}

namespace Tarvex {
class ItemContext;
class RecreateItemMetaDraw;
class DrawDataForItem;
class OldLoader_RoomItem_Interface;
class ItemFactory;
class FloorHeatLossQueries;
} // namespace Tarvex

// The EPC totals an item adds its opening to (see m_AddToEpcCounts).
struct ItemEpcCounts {
    std::map<int32_t, int32_t> openingsByCategory; // opening category -> count
    int32_t draughtProofing[3] = {0, 0, 0};        // counters for values 1, 2 and 3
    int32_t openings = 0;                          // openings entered for the EPC
};

// The common values of an item in the older archive format, as the archive
// loader reads them (see m_ApplyOldArchiveRecords).
struct OldArchiveItemRecord {
    int32_t id = 0;
    int32_t hasTypedDescription = 0;
    std::string caption;
    std::string contentsMarked;
    std::string description;
    int32_t isOuter = 0;
    int32_t isMirrorImage = 0;
    int32_t isPreRoom = 0;
};

struct OldArchivePlacementRecord {
    int32_t describeInArea = 0;
    int32_t onSide = 0;
    int32_t measureDepth = -1;
    int32_t measureSize = -1;
    int32_t wallId = -1;
    int32_t size = 0;
    int32_t depth = 0;
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    std::string tags;
    std::string scriptName;
    int32_t special = 0;
    int32_t fromWall = 0;
    double rotate = 0.0;

    // Reads the record in the archive's field order for the given archive
    // version; an archive ending inside the record throws the archive's
    // end-of-file error.
    static OldArchivePlacementRecord m_Read(CXArchive& archive, int32_t version);
};

class CRoomItem : public CQVRObject, public Tarvex::IMetaDrawItem {
public:
    CRoomItem(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType);
    ~CRoomItem() override;

    CRoomItem(const CRoomItem&) = delete;
    CRoomItem& operator=(const CRoomItem&) = delete;

    // ---- virtual operations ---------------------------------------------
    // In declaration order, which is the order of the class's virtual table;
    // they are not grouped by subject.

    // The kind number (1..46) of the concrete class; indexes the editor's
    // registry of item kinds. Never saved, never an item type code.
    virtual int32_t m_GetItemType() const = 0;
    // The number by which the dimensions menu pools sizes across the plan:
    // every door kind 6, every window kind 0, garage doors 7, radiators 2;
    // every other kind a group of its own, 100 + its kind number.
    virtual int32_t m_GetSizeGroup() const { return s_ownSizeGroupBase + m_GetItemType(); }
    static constexpr int32_t s_ownSizeGroupBase = 100;
    virtual std::pair<std::string, nlohmann::json> m_GetEpcJson() const;
    // The (category, count) pair an opening adds to the EPC totals, judged by
    // the heat-loss run at its position (null: no run covers the item).
    virtual std::pair<int32_t, int32_t> m_GetEpcOpeningCount(const Tarvex::FloorHeatLossQueries* heatLoss) const;
    virtual int32_t m_GetMeasureLeft(int32_t width) const;
    virtual int32_t m_GetOpeningLeft(int32_t width) const;
    virtual int32_t m_GetMeasureSize(int32_t width) const;
    virtual int32_t m_GetOpeningSize(int32_t width) const;
    virtual int32_t m_GetClearWidth(int32_t width) const;
    virtual bool m_GetInstanceFlag() const;
    virtual nlohmann::json m_GetExportAttributes(int32_t version,
                                                 const std::map<int32_t, int32_t>& windowNumbers) const;
    virtual int32_t m_GetEpcOpeningClass() const;
    virtual std::string m_GetTextForId(const std::map<int32_t, int32_t>& windowNumbers) const;
    virtual int32_t m_GetOtherInset(const CRoomItem& other) const;
    virtual int32_t m_GetWallInset() const;
    virtual int32_t m_GetMinWidth() const;
    virtual bool m_HasCorners() const;
    // The item type code saved as "itemType"; 49 belongs to no class.
    virtual int32_t m_GetItemTypeCode() const;
    virtual int32_t m_GetDefaultHeight() const;
    virtual int32_t m_GetActualHeight() const;
    virtual int32_t m_GetDraftProofing() const;
    virtual int32_t m_GetOpeningsForEpc() const;
    virtual int32_t m_GetWallSectionInfo() const;
    virtual std::string m_GetScriptName() const;
    virtual bool m_IsSvgItem() const;
    virtual void m_EmptyHookA();
    virtual void m_EmptyHookB();
    virtual void m_RebuildParts();
    virtual bool m_IsWideOpening() const;
    virtual void m_PlaceBounds(const CMRect& rect);
    virtual int32_t m_EnsureDrawingAndBounds(Tarvex::RecreateItemMetaDraw& recreator, Tarvex::ItemContext* context);
    virtual void m_EnsureSecondDrawing(Tarvex::RecreateItemMetaDraw& recreator, Tarvex::ItemContext* context);
    virtual std::shared_ptr<Tarvex::DrawDataForItem> m_CreateDrawData();
    virtual bool m_AlwaysTrueA() const;
    // The item's plan JSON object: its common members (unless its type has
    // none) and the members its type adds; or the object the item keeps of
    // its own.
    nlohmann::json m_WriteJson() const;
    // The same object written straight into the plan's text, in two steps:
    // what the item makes (which fails as m_WriteJson fails), then the text
    // (which fails only as the writer does); false, with nothing written, for
    // an item whose own object is null.
    ItemJsonText m_PrepareJsonText() const;
    bool m_WriteJsonText(Tarvex::plan_json::JsonTextWriter& writer, ItemJsonText& prepared) const;
    // The members the item's type adds to the common ones.
    virtual void m_AddJsonMembers(ItemJsonMembers& /*members*/) const { }
    // False for types whose object holds only the members they add.
    virtual bool m_HasCommonJsonMembers() const { return true; }
    // An item that keeps its object whole (an item of a type not read) gives
    // it here and answers true; the members are then not asked for.
    virtual bool m_WriteOwnJson(nlohmann::json& /*object*/) const { return false; }
    // The wall the object names: the item's wall, or its room's first wall
    // for a wall of another room; none without a wall.
    const CWall* m_GetWallToWrite() const;
    virtual void m_ReadJson(CQVRData* loadContext, const nlohmann::json& json);
    virtual int64_t m_GetOpeningArea() const;
    virtual void m_AddToRoomCounts(RoomDescriptionCounts& counts);
    virtual void m_AddToEpcCounts(ItemEpcCounts& totals, const Tarvex::FloorHeatLossQueries* heatLoss) const;
    // The item's own EPC counts. Base: a wall item on a normal wall whose
    // section there is exterior adds its opening (m_AddOpeningToEpcTotals);
    // other items, and items on free walls, add nothing.
    virtual void m_AddToEpcTotals(EpcTotals& totals, const Tarvex::FloorHeatLossQueries& heatLoss) const;
    // An opening on an exterior section. Base (windows, garage doors, other
    // wall items): its glazing pair, draught proofing and openings, counted
    // as a window.
    virtual void m_AddOpeningToEpcTotals(const Tarvex::FloorHeatLossQueries& heatLoss, EpcTotals& totals) const;
    // Openings the item gives into a room that takes part in the EPC totals
    // when its own room does not; 0 but for doors.
    virtual int32_t m_GetOpeningsIntoCountedRoom() const;
    virtual int32_t m_HasMixer() const;
    virtual bool m_IsHeatSource() const;
    virtual int32_t m_HasWallFill() const;
    virtual bool m_IgnoresWallLimits() const;
    virtual int32_t m_GetSpaceBefore(int32_t width, int32_t flag, Tarvex::ItemContext* context) const;
    virtual int32_t m_GetSpaceAfter(int32_t width, int32_t flag, Tarvex::ItemContext* context) const;
    virtual bool m_IsStairs() const;
    virtual int32_t m_IsWindow() const;
    virtual bool m_HitTestPolygon(Tarvex::ItemContext* context, const CMPoint& point) const;
    virtual void m_DropPolygonDrawing();
    virtual bool m_IsBayWindow() const;
    virtual CRoomItemWindowNormal* m_AsNormalWindow();
    virtual void m_CollectSnappedPolygon(Tarvex::ItemContext* context, std::vector<CMPolygon>& list) const;
    virtual void m_AddToDescriptionText(std::string& text) const;
    virtual int32_t m_GetAddedWallLength() const;
    // The outside wall length the item adds to the run it stands on, whatever
    // the run's heat-loss type: a bay its extra walls less its width, a bow
    // its arc less its width (never below 0); 0 for every other item.
    int32_t m_GetBayExtraLength(int32_t heatLossType) const;
    virtual int64_t m_GetAddedFloorArea() const;
    virtual bool m_IsWallItem() const;
    virtual bool m_IsShownOnMarketingPlan() const;
    virtual bool m_IsShownOnEpcPlan() const;
    virtual void m_SetCaption(const std::string& caption);
    virtual std::string m_GetCaption() const;
    virtual std::shared_ptr<CRoom> m_GetRoom() const;
    virtual int32_t m_GetCountFlag(bool force) const;
    virtual int32_t m_GetGlazingType() const;
    virtual void m_GetPlanPolygon(Tarvex::ItemContext* context, CMPolygon& polygon) const;
    virtual int32_t m_HasFeature(const std::string& name) const;
    virtual CMRect m_GetDeviceRect(const CQVRMapping& mapping) const;
    virtual bool m_AcceptsMainWallLink(bool flag) const;
    // Completes an item's description text for the property description of
    // a room (null: no room). Doors keep only those that lead to or away from
    // the room, as the flag asks, and add the name of the room they lead to;
    // every other item leaves the text as it is.
    virtual void m_GetLeadsToText(std::string& text, const CRoom* room, bool flag) const;
    virtual bool m_IsWallOpening() const;
    virtual int32_t m_GetOwnMeasureLeft() const;
    virtual int32_t m_GetOwnMeasureRight() const;
    virtual int32_t m_IsRectangular() const;
    virtual void m_SetDefaultSize();
    virtual CMPolygon m_GetBayOutline() const;
    virtual int32_t m_GetWidth() const;
    virtual int32_t m_GetDepth() const;
    virtual void m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                                  Tarvex::RecreateItemMetaDraw* recreator);
    virtual void m_CreateExtraMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing);
    // Draws the item's alternative display list (the form the energy view
    // shows of doors, windows and fireplaces) into the list, through
    // m_CreateExtraMetaDraw; nothing for other items.
    void m_DrawFurther(Tarvex::ItemContext* app, const CQVRMapping& mapping, CMetaDraw& drawing);
    virtual void m_DrawSmallItemOutline(CMetaDraw& drawing, const ItemDrawTransform& transform) const;
    virtual bool m_IsOpeningOrTitle() const;
    virtual bool m_IsCupboardWithWalls() const;
    // The item's outline is the first polygon of its display list (false
    // in the base).
    virtual bool m_TakesOutlineFromDrawing() const { return false; }
    // The gap the item keeps to another wall item on the same wall; -1 when
    // the kind has no rule (the other item then does not bound it).
    virtual int32_t m_GetClearanceTo(const CRoomItem& /*other*/) const { return -1; }
    virtual void m_ClearCachedDrawing();
    virtual bool m_AlwaysTrueB(const CQVRMapping& mapping, Tarvex::RecreateItemMetaDraw* recreator);
    virtual int32_t m_GetSpecial() const;
    virtual int32_t m_GetSubType() const;
    virtual int32_t m_Mirror(bool acrossWall);
    virtual bool m_CreateAttachedWalls(Tarvex::ItemContext* app, Tarvex::ItemFactory& factory);
    virtual void m_SetPositionAndWidth(int32_t position, int32_t width);
    virtual int32_t m_GetWidthToFit(int32_t gap, int32_t thickness, int32_t allowance) const;
    virtual bool m_UpdateAttachedWalls();
    virtual void m_CentreOnWall(int32_t width);
    virtual int32_t m_GetMenuKind() const;
    virtual bool m_IsPlainWallItem() const;
    // Lays the item out for a new mapping; the context gives the text
    // measurer and the texts of the language (may be null).
    virtual void m_PrepareForMapping(Tarvex::ItemContext* context, const CQVRMapping& mapping);
    virtual int32_t m_GetDrawLayer() const;
    virtual void m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader);
    virtual bool m_HasHeight() const;
    // The item shows its size label beside it on the energy view: false
    // here; doors, normal windows and radiators with a width and a height,
    // skylights always.
    virtual bool m_HasSizeLabel() const;
    virtual CRealPoint m_AdjustLabelPoint(const CQVRMapping& mapping, const CRealPoint& point) const;
    virtual int32_t m_GetBayProjection() const;
    virtual std::string m_GetAspectText() const;
    virtual bool m_IsInsulated() const;
    virtual std::string m_GetGlazingText(int32_t version) const;
    virtual bool m_IsMultipleGlazed() const;
    virtual bool m_IsOpening() const;
    virtual std::string m_GetCompassPoint(double northAngle) const;
    virtual ItemDrawTransform m_GetDrawTransform(Tarvex::ItemContext* context) const;

    // ---- what the plan model reads of an item's kind -----------------------

    // The name a title item shows, as its named area judges it (a user's
    // own title or a default). Base: the description.
    virtual std::string m_GetShownTitle() const;
    // The text a named area's measures show for the item as a size label.
    // Base: the caption.
    virtual std::string m_GetMeasureText() const;

    // Adds the item to the window counters of a room's description counts.
    // Base: nothing; windows count themselves and their glazing.
    virtual void m_AddToDescriptionCounts(RoomDescriptionCounts& counts) const;

    // ---- identity -------------------------------------------------------

    // Display name of the item's kind, "Unknown" without a registry entry.
    std::string m_GetTypeName(const Tarvex::ItemContext* app) const;
    // The tags up to the first "[".
    std::string m_GetMainTag() const;

    // ---- placement on the wall ------------------------------------------

    std::shared_ptr<CWall> m_GetWall() const;
    bool m_HasWall() const;
    void m_SetWall(const std::shared_ptr<CWall>& wall);
    int32_t m_GetPositionOnWall(const CMPoint& point) const;
    double m_GetWallAngle() const;
    int32_t m_GetWallThickness(Tarvex::ItemContext* context) const;
    void m_RecalculatePosition();
    bool m_SetPositionAndWidthOnWall(int32_t width, int32_t low, int32_t high, int32_t flag,
                                     Tarvex::ItemContext* context);
    bool m_HasMovedBeyond(const CMPoint& from, const CMPoint& to, int32_t threshold) const;
    void m_MirrorAlongWall();

    // ---- drawings -------------------------------------------------------

    CMetaDraw* m_GetMetaDraw() const { return m_metaDraw.get(); }
    CMetaDraw* m_GetSecondMetaDraw() const { return m_secondMetaDraw.get(); }
    void m_SetMetaDraw(std::unique_ptr<CMetaDraw> drawing);
    void m_SetSecondMetaDraw(std::unique_ptr<CMetaDraw> drawing);
    void m_NewSecondDrawing(Tarvex::ItemContext* app);
    ItemSizeLabel m_BuildDimensionsLabel(const CQVRMapping& mapping, Tarvex::ItemContext* context,
                                         const std::shared_ptr<CWall>& wall,
                                         const std::map<int32_t, int32_t>& idTexts) const;

    // ---- what display lists and plan symbols read of the item -------------

    CMPoint m_GetDrawOrigin() const override { return m_position; }
    bool m_IsDrawnOnWall() const override { return m_IsWallItem(); }
    double m_GetDrawWallAngle() const override { return m_GetWallAngle(); }
    bool m_IsDrawnInRoom() const override { return m_GetRoom() != nullptr; }
    bool m_IsDimmedOnPlan(int planKindFlag, int planKindValue) const override;
    int32_t m_GetSymbolWidth() const override { return m_size; }
    void m_SetSymbolWidth(int32_t width) override { m_size = width; }
    int32_t m_GetSymbolDepth() const override { return m_depth; }
    void m_SetSymbolDepth(int32_t depth) override { m_depth = depth; }
    void m_SetSymbolMinWidth(int32_t minWidth) override { m_symbolMinWidth = minWidth; }
    void m_SetSymbolMeasureDepth(int32_t depth) override { m_measureDepth = depth; }
    int32_t m_GetSymbolSpecial() const override { return m_special; }

    // The item as a shared pointer; throws std::bad_weak_ptr for an item
    // that is not owned by one.
    std::shared_ptr<CRoomItem> m_GetShared();
    std::shared_ptr<const CRoomItem> m_GetShared() const;

    // ---- older archive format -------------------------------------------

    void m_ApplyOldArchiveRecords(const OldArchiveItemRecord& itemRecord,
                                  const OldArchivePlacementRecord& placementRecord);

    // ---- fields ---------------------------------------------------------

    // Base of the auxiliary objects a kind may hang on an item.
    struct Auxiliary {
        virtual ~Auxiliary() = default;
    };

    int32_t m_id = 0;
    int32_t m_subType = 0;
    std::weak_ptr<CRoom> m_room;
    std::string m_contentsMarked;
    std::string m_description;
    std::string m_caption;
    std::string m_tags;
    std::unique_ptr<Auxiliary> m_auxiliary;
    std::unique_ptr<CMetaDraw> m_metaDraw;
    std::unique_ptr<CMetaDraw> m_secondMetaDraw;
    int32_t m_actualHeight = 0;
    int32_t m_openingsForEPCActual = -1;
    CMPolygon m_outline;
    int32_t m_glazed = 0;
    int32_t m_glazedSecond = 0;
    int32_t m_showOnPlanType = 1;
    std::weak_ptr<CWall> m_wall;
    CMPoint m_absAnchor;
    CMPoint m_position;
    CMRect m_bounds;
    std::string m_scriptName;
    int32_t m_symbolIndex = -1;
    int32_t m_spareIndex = -1;
    int32_t m_measureDepth = -1;
    int32_t m_measureSize = -1;
    int32_t m_measureLeft = -1;
    int32_t m_fromWall = 0;
    int32_t m_depth = 0;
    int32_t m_size = 0;
    // The minimum width a plan symbol gives the item (below 1: the editor's
    // minimum applies).
    int32_t m_symbolMinWidth = 0;
    int32_t m_spare1[2] = {0, 0};
    int32_t m_onSide = 0;
    int32_t m_hasTypedDescription = 0;
    int32_t m_isPreRoom = 0;
    int32_t m_isMirrorImage = 0;
    int32_t m_isOuter = 0;
    int32_t m_describeInArea = 0;
    double m_rotate = 0.0;
    int32_t m_special = 0;
    int32_t m_spare2[3] = {0, 0, 0};
    int32_t m_mixerType = 0;
    int32_t m_draftProofing = 0;
    bool m_instanceFlag = true;
    std::string m_spareText;

protected:
    // Reads "id" (when present) and registers it with the plan being loaded.
    void m_ReadIdFromJson(CQVRData* loadContext, const nlohmann::json& json);

    // The plan point at onSide (plus the perpendicular offset of fromWall)
    // for a wall item; the item's position for a free item.
    CMPoint m_GetPlacementOrigin() const;
};
