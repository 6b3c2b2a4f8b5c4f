/*
 * Gives the answers an item has when its kind does not override them: many are neutral (0, false,
 * -1, an empty text), while the measures, EPC counts and drawings are worked out from the item's
 * fields. The measures call one another as virtual operations, so overriding one also changes
 * those built on it. Display lists are made when first asked for and kept until
 * m_ClearCachedDrawing drops them. Room and wall are held weakly and can be gone, and building a
 * drawing needs an item already owned by a shared pointer.
 */
#include "model/items/CRoomItem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/Angles.h"
#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "model/CQVRData.h"
#include "drawing/CQVRMapping.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/DrawDataForItem.h"
#include "model/items/ItemContext.h"
#include "model/items/ItemTypes.h"
#include "model/items/OldLoader_RoomItem_Interface.h"
#include "model/items/RecreateItemMetaDraw.h"

namespace {

// Sums of values read from plan files are taken in 64 bits and held to the
// 32-bit range, so a corrupt plan gives odd measures instead of overflow.
int32_t Saturate(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

} // namespace

// No shared pointer owns the item while this runs, so steps that need m_GetShared, such as
// m_NewSecondDrawing, have to wait until construction is over.
CRoomItem::CRoomItem(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType)
    : m_subType(subType), m_room(room)
{
    // Without a document (an item made outside any plan) the id stays 0
    // until a plan reads one into it.
    if (document)
        m_id = document->m_TakeItemId();
}

CRoomItem::~CRoomItem()
{
    // The room drops the extra walls attached to this item (and the items
    // standing on them). A failure there must not escape a destructor.
    if (auto room = m_room.lock()) {
        // The room gets the raw pointer because m_GetShared would throw by now. The derived part
        // is already destroyed, so a virtual call on the item from here reaches this class's
        // version, not the kind's.
        try {
            room->m_RemoveItemReferences(this);
        } catch (...) {
        }
    }
}

std::shared_ptr<CRoomItem> CRoomItem::m_GetShared() { return std::static_pointer_cast<CRoomItem>(shared_from_this()); }

std::shared_ptr<const CRoomItem> CRoomItem::m_GetShared() const
{
    return std::static_pointer_cast<const CRoomItem>(shared_from_this());
}

// ---- base answers of the virtual operations --------------------------------

std::pair<std::string, nlohmann::json> CRoomItem::m_GetEpcJson() const { return {std::string(), nlohmann::json()}; }

std::pair<int32_t, int32_t> CRoomItem::m_GetEpcOpeningCount(const Tarvex::FloorHeatLossQueries*) const
{
    return {0, 0};
}

// A recorded left edge wins; -1 means none is recorded. Otherwise the width is centred on
// m_onSide, with the half rounded down: m_onSide 1000 and width 901 give 1000 - 450 = 550.
int32_t CRoomItem::m_GetMeasureLeft(int32_t width) const
{
    if (m_measureLeft != -1)
        return m_measureLeft;
    return Saturate(int64_t(m_onSide) - width / 2);
}

// Follows m_GetMeasureLeft unless a kind overrides it, so a kind that changes only the measure
// moves its opening too.
int32_t CRoomItem::m_GetOpeningLeft(int32_t width) const { return m_GetMeasureLeft(width); }

// Only -1 stands for no recorded size; a recorded 0 is returned as it is and does not fall back on
// the width.
int32_t CRoomItem::m_GetMeasureSize(int32_t width) const { return m_measureSize != -1 ? m_measureSize : width; }

int32_t CRoomItem::m_GetOpeningSize(int32_t width) const { return m_GetMeasureSize(width); }

int32_t CRoomItem::m_GetClearWidth(int32_t width) const { return m_GetMeasureSize(width); }

bool CRoomItem::m_GetInstanceFlag() const { return m_instanceFlag; }

nlohmann::json CRoomItem::m_GetExportAttributes(int32_t, const std::map<int32_t, int32_t>&) const
{
    return nlohmann::json();
}

int32_t CRoomItem::m_GetEpcOpeningClass() const { return 0; }

std::string CRoomItem::m_GetTextForId(const std::map<int32_t, int32_t>&) const { return {}; }

int32_t CRoomItem::m_GetOtherInset(const CRoomItem&) const { return -1; }

int32_t CRoomItem::m_GetWallInset() const { return -1; }

int32_t CRoomItem::m_GetMinWidth() const { return 0; }

bool CRoomItem::m_HasCorners() const { return false; }

int32_t CRoomItem::m_GetItemTypeCode() const { return Tarvex::ToInt(Tarvex::ItemTypeCode::None); }

int32_t CRoomItem::m_GetDefaultHeight() const { return 0; }

// A stored height of 0 means that none is set, so the kind's default applies.
int32_t CRoomItem::m_GetActualHeight() const { return m_actualHeight != 0 ? m_actualHeight : m_GetDefaultHeight(); }

// Opening classes 2 and 3 report 0 whatever value is stored, which keeps them out of the draught
// proofing counters in m_AddToEpcCounts.
int32_t CRoomItem::m_GetDraftProofing() const
{
    int32_t openingClass = m_GetEpcOpeningClass();
    if (openingClass == 2 || openingClass == 3)
        return 0;
    return m_draftProofing;
}

// The -1 for an unset number is turned into 0 here; added as it is, it would lower the total in
// m_AddToEpcCounts by one.
int32_t CRoomItem::m_GetOpeningsForEpc() const { return m_openingsForEPCActual == -1 ? 0 : m_openingsForEPCActual; }

int32_t CRoomItem::m_GetWallSectionInfo() const { return 0; }

std::string CRoomItem::m_GetScriptName() const { return m_scriptName; }

bool CRoomItem::m_IsSvgItem() const { return false; }

void CRoomItem::m_EmptyHookA() { }

void CRoomItem::m_EmptyHookB() { }

void CRoomItem::m_RebuildParts() { }

bool CRoomItem::m_IsWideOpening() const { return false; }

std::shared_ptr<Tarvex::DrawDataForItem> CRoomItem::m_CreateDrawData()
{
    // The record holds the item weakly; an item that is not owned by a
    // shared pointer cannot give one (std::bad_weak_ptr).
    return std::make_shared<Tarvex::DrawDataForItem>(m_GetShared());
}

bool CRoomItem::m_AlwaysTrueA() const { return true; }

int64_t CRoomItem::m_GetOpeningArea() const { return 0; }

std::string CRoomItem::m_GetShownTitle() const { return m_description; }

std::string CRoomItem::m_GetMeasureText() const { return m_GetCaption(); }

void CRoomItem::m_AddToDescriptionCounts(RoomDescriptionCounts&) const { }

// The wall does the counting, so an item that is free, or whose wall is gone, adds nothing.
void CRoomItem::m_AddToRoomCounts(RoomDescriptionCounts& counts)
{
    if (!m_IsWallItem())
        return;
    if (auto wall = m_GetWall())
        wall->m_AddItemToCounts(counts, *this);
}

void CRoomItem::m_AddToEpcCounts(ItemEpcCounts& totals, const Tarvex::FloorHeatLossQueries* heatLoss) const
{
    auto [category, count] = m_GetEpcOpeningCount(heatLoss);
    // The index operator creates a missing category at 0 before the sum. The test for a positive
    // count keeps the base answer {0, 0} from leaving an empty category in the map.
    if (count > 0)
        totals.openingsByCategory[category] = Saturate(int64_t(totals.openingsByCategory[category]) + count);
    int32_t draughtProofing = m_GetDraftProofing();
    // Values 1 to 3 go to counters 0 to 2, so a value of 2 raises the second one. The range test
    // also keeps an odd stored value from indexing outside the array.
    if (draughtProofing >= 1 && draughtProofing <= 3)
        ++totals.draughtProofing[draughtProofing - 1];
    totals.openings = Saturate(int64_t(totals.openings) + m_GetOpeningsForEpc());
}

int32_t CRoomItem::m_HasMixer() const { return 0; }

bool CRoomItem::m_IsHeatSource() const { return false; }

int32_t CRoomItem::m_HasWallFill() const { return 0; }

bool CRoomItem::m_IgnoresWallLimits() const { return false; }

// The distance from m_onSide back to the left edge. With a recorded left edge of 700 and m_onSide
// 1000 it is 300, whatever the width; it is negative when the edge lies beyond m_onSide.
int32_t CRoomItem::m_GetSpaceBefore(int32_t width, int32_t, Tarvex::ItemContext*) const
{
    return Saturate(int64_t(m_onSide) - m_GetMeasureLeft(width));
}

// The counterpart of m_GetSpaceBefore: unless a sum is clamped, the two add up to the measured
// size. For m_onSide 1000, width 901 and nothing recorded, they give 450 and 550 + 901 - 1000 =
// 451.
int32_t CRoomItem::m_GetSpaceAfter(int32_t width, int32_t, Tarvex::ItemContext*) const
{
    return Saturate(int64_t(m_GetMeasureLeft(width)) + m_GetMeasureSize(width) - m_onSide);
}

bool CRoomItem::m_IsStairs() const { return false; }

int32_t CRoomItem::m_IsWindow() const { return 0; }

bool CRoomItem::m_HitTestPolygon(Tarvex::ItemContext*, const CMPoint&) const { return false; }

void CRoomItem::m_DropPolygonDrawing() { }

bool CRoomItem::m_IsBayWindow() const { return false; }

CRoomItemWindowNormal* CRoomItem::m_AsNormalWindow() { return nullptr; }

void CRoomItem::m_CollectSnappedPolygon(Tarvex::ItemContext*, std::vector<CMPolygon>&) const { }

void CRoomItem::m_AddToDescriptionText(std::string&) const { }

int32_t CRoomItem::m_GetAddedWallLength() const { return 0; }

int32_t CRoomItem::m_GetBayExtraLength(int32_t /*heatLossType*/) const
{
    return m_IsBayWindow() ? m_GetAddedWallLength() : 0;
}

int64_t CRoomItem::m_GetAddedFloorArea() const { return 0; }

// Kinds that stand free in the room must override this: the answer decides whether
// m_AddToRoomCounts looks for a wall and whether m_GetDrawTransform uses a wall thickness.
bool CRoomItem::m_IsWallItem() const { return true; }

// The stored type works as a pair of choices: 1 is the marketing plan, 2 the energy plan, 3 both.
// With other values the item counts as shown on neither.
bool CRoomItem::m_IsShownOnMarketingPlan() const { return m_showOnPlanType == 1 || m_showOnPlanType == 3; }

bool CRoomItem::m_IsShownOnEpcPlan() const { return m_showOnPlanType == 2 || m_showOnPlanType == 3; }

void CRoomItem::m_SetCaption(const std::string& caption) { m_caption = caption; }

std::string CRoomItem::m_GetCaption() const { return m_caption; }

std::shared_ptr<CRoom> CRoomItem::m_GetRoom() const { return m_room.lock(); }

int32_t CRoomItem::m_GetCountFlag(bool) const { return 0; }

int32_t CRoomItem::m_GetGlazingType() const { return 0; }

void CRoomItem::m_GetPlanPolygon(Tarvex::ItemContext*, CMPolygon&) const { }

int32_t CRoomItem::m_HasFeature(const std::string&) const { return 0; }

// Maps the stored bounds as they stand and does not work them out; m_EnsureDrawingAndBounds does
// that.
CMRect CRoomItem::m_GetDeviceRect(const CQVRMapping& mapping) const { return mapping.m_PlanToScreenRect(m_bounds); }

bool CRoomItem::m_AcceptsMainWallLink(bool) const { return false; }

void CRoomItem::m_GetLeadsToText(std::string&, const CRoom*, bool) const { }

bool CRoomItem::m_IsWallOpening() const { return false; }

int32_t CRoomItem::m_GetOwnMeasureLeft() const { return m_GetMeasureLeft(m_size); }

// Left edge plus measured size, both taken for the item's own m_size: m_onSide 1000 and m_size 900
// with nothing recorded give 550 + 900 = 1450.
int32_t CRoomItem::m_GetOwnMeasureRight() const
{
    return Saturate(int64_t(m_GetMeasureLeft(m_size)) + m_GetMeasureSize(m_size));
}

int32_t CRoomItem::m_IsRectangular() const { return 1; }

// Both values lie below the 200 that m_DrawSmallItemOutline tests for, so an item left at this
// size gets the enlarged click area.
void CRoomItem::m_SetDefaultSize()
{
    m_size = 100;
    m_depth = 100;
}

CMPolygon CRoomItem::m_GetBayOutline() const { return CMPolygon(); }

int32_t CRoomItem::m_GetWidth() const { return m_size; }

int32_t CRoomItem::m_GetDepth() const { return m_depth; }

void CRoomItem::m_CreateMetaDraw(Tarvex::ItemContext*, CMetaDraw&, Tarvex::RecreateItemMetaDraw*) { }

void CRoomItem::m_CreateExtraMetaDraw(Tarvex::ItemContext*, CMetaDraw&) { }

void CRoomItem::m_DrawFurther(Tarvex::ItemContext* app, const CQVRMapping& /*mapping*/, CMetaDraw& drawing)
{
    m_CreateExtraMetaDraw(app, drawing);
}

bool CRoomItem::m_IsOpeningOrTitle() const { return false; }

bool CRoomItem::m_IsCupboardWithWalls() const { return false; }

// The bounds stay as they were, but the next m_EnsureDrawingAndBounds finds no list and so
// measures them anew even when they are not empty.
void CRoomItem::m_ClearCachedDrawing()
{
    m_metaDraw.reset();
    m_secondMetaDraw.reset();
}

bool CRoomItem::m_AlwaysTrueB(const CQVRMapping&, Tarvex::RecreateItemMetaDraw*) { return true; }

int32_t CRoomItem::m_GetSpecial() const { return m_special; }

int32_t CRoomItem::m_GetSubType() const { return m_subType; }

bool CRoomItem::m_CreateAttachedWalls(Tarvex::ItemContext*, Tarvex::ItemFactory&) { return false; }

void CRoomItem::m_SetPositionAndWidth(int32_t, int32_t) { }

// Takes the allowance off at both ends: a gap of 1000 with an allowance of 50 leaves 900, and a
// gap of 80 leaves 0 rather than a negative width. The upper limit matters for a negative
// allowance, which widens the result.
int32_t CRoomItem::m_GetWidthToFit(int32_t gap, int32_t, int32_t allowance) const
{
    int64_t width = int64_t(gap) - 2 * int64_t(allowance);
    if (width < 0)
        return 0;
    return width > INT32_MAX ? INT32_MAX : static_cast<int32_t>(width);
}

bool CRoomItem::m_UpdateAttachedWalls() { return false; }

void CRoomItem::m_CentreOnWall(int32_t) { }

int32_t CRoomItem::m_GetMenuKind() const { return 0; }

void CRoomItem::m_PrepareForMapping(Tarvex::ItemContext*, const CQVRMapping&) { }

int32_t CRoomItem::m_GetDrawLayer() const { return 52; }

void CRoomItem::m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader) { loader.m_ReadItem(*this); }

bool CRoomItem::m_HasHeight() const { return false; }

bool CRoomItem::m_HasSizeLabel() const { return false; }

CRealPoint CRoomItem::m_AdjustLabelPoint(const CQVRMapping&, const CRealPoint& point) const { return point; }

int32_t CRoomItem::m_GetBayProjection() const { return 0; }

std::string CRoomItem::m_GetAspectText() const { return {}; }

bool CRoomItem::m_IsInsulated() const { return false; }

std::string CRoomItem::m_GetGlazingText(int32_t) const { return {}; }

bool CRoomItem::m_IsMultipleGlazed() const { return false; }

bool CRoomItem::m_IsOpening() const { return false; }

std::string CRoomItem::m_GetCompassPoint(double) const { return {}; }

// ---- identity ----------------------------------------------------------------

std::string CRoomItem::m_GetTypeName(const Tarvex::ItemContext* app) const
{
    // A key found for this very item goes before the name of its kind.
    if (app) {
        if (auto key = app->m_GetItemSectionKey(*this))
            return *key;
        if (auto name = app->m_GetItemKindName(m_GetItemType()))
            return *name;
    }
    return "Unknown";
}

// Without a "[" the search gives npos and substr returns the whole text; "a[b]" gives "a", and a
// text that starts with "[" gives an empty one.
std::string CRoomItem::m_GetMainTag() const { return m_tags.substr(0, m_tags.find('[')); }

// Any flag other than 0 is taken as the energy plan, and the second number is not used. An item of
// show type 1 is therefore dimmed for flag 1 but not for flag 0.
bool CRoomItem::m_IsDimmedOnPlan(int planKindFlag, int) const
{
    // On an ordinary plan an item kept off the marketing plan shows grey, on
    // the energy plan an item kept off that plan.
    if (planKindFlag == 0)
        return !m_IsShownOnMarketingPlan();
    return !m_IsShownOnEpcPlan();
}

// ---- drawings ----------------------------------------------------------------

void CRoomItem::m_SetMetaDraw(std::unique_ptr<CMetaDraw> drawing) { m_metaDraw = std::move(drawing); }

void CRoomItem::m_SetSecondMetaDraw(std::unique_ptr<CMetaDraw> drawing) { m_secondMetaDraw = std::move(drawing); }

// Replaces a second drawing that is already there. The new one is complete before it is assigned,
// so if making it throws, the old one stays.
void CRoomItem::m_NewSecondDrawing(Tarvex::ItemContext* app)
{
    std::shared_ptr<CRoomItem> self = m_GetShared();
    m_secondMetaDraw = std::make_unique<CMetaDraw>(app, self, std::make_unique<ItemDrawTransform>());
}

// Returns the number of entries in the display list, or 0 when no list could be made or it is
// empty; in those cases the bounds are left untouched.
int32_t CRoomItem::m_EnsureDrawingAndBounds(Tarvex::RecreateItemMetaDraw& recreator, Tarvex::ItemContext* context)
{
    bool existed = m_metaDraw != nullptr;
    if (!existed) {
        // The context's plan data goes first and the room's is the fallback; with neither, the
        // recreator is called with null data.
        CQVRData* data = context ? context->m_GetData() : nullptr;
        if (!data) {
            if (auto room = m_GetRoom())
                data = room->m_GetData();
        }
        // The recreator returns nothing that is used here: it has to put the list into m_metaDraw
        // itself, so the field is tested again afterwards.
        recreator.m_RecreateForItem(data, context, m_GetShared());
        if (!m_metaDraw)
            return 0;
    }
    int32_t count = static_cast<int32_t>(m_metaDraw->m_GetCount());
    if (count == 0)
        return 0;
    // Bounds are reused only with a list that was there before the call; after a rebuild the old
    // ones could belong to the dropped list.
    if (existed && !m_bounds.m_IsEmpty())
        return count;
    m_PlaceBounds(m_metaDraw->m_CalculateBounds(context ? context->m_GetTextMeasurer() : nullptr));
    return count;
}

// Unlike m_EnsureDrawingAndBounds, this works out no bounds and does not report whether a drawing
// was made.
void CRoomItem::m_EnsureSecondDrawing(Tarvex::RecreateItemMetaDraw& recreator, Tarvex::ItemContext* context)
{
    if (!m_secondMetaDraw)
        recreator.m_NewMetaDraw(context, m_GetShared(), context);
}

void CRoomItem::m_DrawSmallItemOutline(CMetaDraw& drawing, const ItemDrawTransform& transform) const
{
    if (drawing.m_GetCount() == 0)
        return;
    int32_t width = m_GetWidth();
    int32_t depth = m_GetDepth();
    // One short side is enough to go on: 600 by 150 gets a click area of 600 by 200, while 200 by
    // 200 needs none.
    if (width >= 200 && depth >= 200)
        return;
    // Small items answer to clicks over at least 200 by 200.
    int32_t w = std::max(width, 200);
    int32_t d = std::max(depth, 200);
    // The outline is in the item's own coordinates, centred across its width and running from 0 to
    // the depth. A width of 80 and depth of 300 give x from -100 to 100 and y from 0 to 300.
    int32_t half = w >> 1;
    CMPolygon outline(std::vector<CMPoint>{{-half, 0}, {half, 0}, {half, d}, {-half, d}});
    drawing.m_AddHitPolygon(transform, outline);
}

// Builds the transform from the item's current placement, so one kept by a caller does not follow
// later changes to the position, wall or mirror state. A free item gets a wall thickness of 0.
ItemDrawTransform CRoomItem::m_GetDrawTransform(Tarvex::ItemContext* context) const
{
    bool wallItem = m_IsWallItem();
    ItemDrawTransform transform(m_id, wallItem, m_isOuter != 0, m_isMirrorImage != 0, m_GetWallAngle(),
                                wallItem ? m_GetWallThickness(context) : 0, m_position);
    // The limit is the float machine epsilon, so a rotation that is only rounding noise counts as
    // none and both angles stay as the constructor set them. Otherwise the rotation is added to
    // the first angle alone; the second is just normalised.
    if (std::fabs(m_rotate) > 1.1920928955078125e-7) {
        transform.m_angle1 = NormaliseAngle(transform.m_angle1 + m_rotate);
        transform.m_angle2 = NormaliseAngle(transform.m_angle2);
    }
    return transform;
}
