#pragma once

// CRoomItemWindow: the common class of the five window kinds (normal, square
// bay, angled bay, bow, skylight). A window carries the EPC values of a
// window (glazing, glazing depth, frame, shutters, draught proofing, age
// band), reports them as an EPC object, export attributes and description
// counts, writes the object "roomItemWindow" after the common item keys, and
// keeps the corner list bays use for their outline and extra walls.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMPolygon.h"
#include "core/CMQuad.h"
#include "model/items/CRoomItem.h"

class CExtraWall;

// What a bay's editor keeps of the bay as it last drew it, for telling a
// click on the window's frame from a click into the bay's floor. Points are
// offsets from the window's position in plan directions (the item's draw
// transform applied), so they stay true while the window moves with its
// room between drawings.
struct BayClickShape {
    // The bay's four outline corners.
    CMQuad quad;
    // The angled bay's outline over its opening (the polygon keeps its bounds).
    CMPolygon outline;
    // The bow's inner arc (run from start to end by increasing angle when the
    // direction is 0, the other way when 1) and the thickness of the frame
    // band beyond it.
    CMPoint arcStart;
    CMPoint arcEnd;
    CMPoint arcCentre;
    int32_t arcDirection = 0;
    int32_t bandThickness = 0;
    // False until the editor drew the bay.
    bool drawn = false;
};

// "PVCu", "Wood", "Metal" for frame types 1 to 3, otherwise "Unknown".
std::string WindowFrameTypeText(int32_t frameType);
// "Insulated", "Uninsulated" for shutter types 1 and 2, otherwise "None".
std::string WindowShutterTypeText(int32_t shutterType);
// The age band of a window's glazing by UK nation; "Any period" for 0 and
// any unknown code.
std::string WindowAgeBandText(int32_t age);

class CRoomItemWindow : public CRoomItem {
public:
    // The window kind numbers (subType).
    enum Kind : int32_t { Normal = 0, SquareBay = 1, AngledBay = 2, Bow = 3, Skylight = 4 };

    static constexpr int32_t s_defaultHeight = 600;
    // Export formats from this version on carry the window attributes and
    // split secondary glazing by emissivity.
    static constexpr int32_t s_attributesVersion = 2025052600;

    // ---- operations windows add -----------------------------------------

    // The span of a new window when the one worked out is longer than 2500.
    virtual int32_t m_GetDefaultWidth() const;
    virtual int32_t m_HasAspect() const;
    // Rebuilds a bay's corner list from its layout; nothing for the others.
    virtual void m_UpdateBayCorners(Tarvex::ItemContext* context);

    // ---- overrides --------------------------------------------------------

    std::pair<std::string, nlohmann::json> m_GetEpcJson() const override;
    std::pair<int32_t, int32_t> m_GetEpcOpeningCount(const Tarvex::FloorHeatLossQueries* heatLoss) const override;
    nlohmann::json m_GetExportAttributes(int32_t version,
                                         const std::map<int32_t, int32_t>& windowNumbers) const override;
    bool m_GetInstanceFlag() const override { return false; }
    std::string m_GetTextForId(const std::map<int32_t, int32_t>& windowNumbers) const override;
    int32_t m_GetOtherInset(const CRoomItem& other) const override { return other.m_GetWallInset(); }
    int32_t m_GetWallInset() const override { return 100; }
    int32_t m_GetItemTypeCode() const override;
    int32_t m_GetSizeGroup() const override { return 0; }
    int32_t m_GetDefaultHeight() const override { return s_defaultHeight; }
    bool m_IsWideOpening() const override { return true; }
    void m_AddJsonMembers(ItemJsonMembers& members) const override;
    void m_ReadJson(CQVRData* loadContext, const nlohmann::json& json) override;
    int64_t m_GetOpeningArea() const override;
    int32_t m_IsWindow() const override { return 1; }
    void m_AddToDescriptionCounts(RoomDescriptionCounts& counts) const override;
    bool m_IsShownOnEpcPlan() const override { return true; }
    int32_t m_GetGlazingType() const override { return m_glazed; }
    bool m_IsWallOpening() const override { return true; }
    void m_SetDefaultSize() override;
    bool m_IsOpeningOrTitle() const override { return true; }
    // A skylight always; a normal window with a width and a height; bays
    // never.
    bool m_HasSizeLabel() const override;
    void m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader) override;
    int32_t m_GetBayProjection() const override { return m_drawnBayProjection; }
    std::string m_GetAspectText() const override;
    std::string m_GetGlazingText(int32_t version) const override;
    bool m_IsMultipleGlazed() const override { return m_glazed == 5 || m_glazed == 6; }
    bool m_IsOpening() const override { return true; }
    std::string m_GetCompassPoint(double northAngle) const override;
    bool m_CreateAttachedWalls(Tarvex::ItemContext* app, Tarvex::ItemFactory& factory) override;

    // ---- helpers ----------------------------------------------------------

    // The window's far end reaches its wall's end (less 1), or lies against
    // the next wall of the room along the wall's chord.
    bool m_ReachesWallEnd() const;
    // The EPC glazing text of a window's glazing code for a format version.
    static std::string WindowGlazingText(int32_t glazed, int32_t version);

    // ---- fields -----------------------------------------------------------

    // A bay's corners in the wall's frame (x along the wall from its start,
    // y across it, negative on the wall's outer side).
    std::vector<CMPoint> m_corners{4};
    // How far the bay reaches beyond the wall line as last drawn (not saved).
    int32_t m_drawnBayProjection = 0;
    // Kept by a bay's editor when it draws the bay (not saved); unused by
    // the other kinds.
    BayClickShape m_bayClickShape;
    int32_t m_shutterType = 0;
    int32_t m_frameType = 0;
    int32_t m_age = 0;

protected:
    CRoomItemWindow(const std::shared_ptr<CWall>& wall, int32_t kind);

    // ---- what the bays share ------------------------------------------------

    // Corner k of the list as a plan point (turned by the wall's angle at its
    // start and added to the wall's start); (0, 0) beyond the list's end.
    CMPoint m_CornerOnPlan(std::size_t index) const;
    // The room's extra walls that belong to this window.
    std::vector<std::shared_ptr<CExtraWall>> m_GetOwnExtraWalls() const;
    // Rebuilds the corners and adds the three walls of the bay's outline.
    bool m_CreateBayWalls(Tarvex::ItemContext* app, Tarvex::ItemFactory& factory);
    bool m_MoveBayWalls();
    // The summed length of the bay's walls less the window's size.
    int32_t m_GetBayWallsExtent() const;
    // Half the shoelace sum over the bay's outline collected from its walls;
    // 0 without four points.
    int64_t m_GetBayWallsArea() const;
    // The outline collected from the first three walls: start of the first
    // and second, end of the second and of the third.
    std::vector<CMPoint> m_CollectBayOutline() const;
    CMPolygon m_GetBayOutlineFromCorners() const;

    // The drawing context's plan, or the window's own.
    CQVRData* m_GetPlan(Tarvex::ItemContext* context) const;
    int32_t m_GetExternalThickness(Tarvex::ItemContext* context) const;
};

// The glazing value of a window glazing code of older plans (their "glazing"
// key and their archives).
int32_t WindowGlazingFromOlderCode(int32_t code);
