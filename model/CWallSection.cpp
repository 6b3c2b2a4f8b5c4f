/*
 * Describes a span of a wall and what lies behind it: thickness, exterior state, the matching
 * section across, and the stored outline. The weak link to the other wall drives this: while that
 * wall lives the section is internal, and once it is gone the section turns external without any
 * update call. AppendWallSection builds and chains sections; m_UpdateGeometry must run after a
 * change of span, wall or thickness, since the line, far start point and rectangle are stored.
 */
#include "model/CWallSection.h"

#include "core/CMQuad.h"
#include "model/CNormalWall.h"
#include "drawing/CQVRMapping.h"
#include "model/CRoom.h"
#include "model/ModelGeometry.h"

using namespace Tarvex::model_geometry;

// Gives the wall's own list, not a copy, so edits by the caller take effect on the wall. The
// entries are raw pointers and do not keep a section alive.
std::vector<CWallSection*>& SectionsNamingWall(CWall& wall) { return wall.m_sectionsNamingThis; }

CWallSection::CWallSection(const std::shared_ptr<CWall>& wall, int32_t index) : m_wall(wall), m_index(index) { }

std::shared_ptr<CRoom> CWallSection::m_GetRoom() const
{
    auto wall = m_wall.lock();
    return wall ? wall->m_GetRoom() : nullptr;
}

int32_t CWallSection::m_GetThickness(StandardThicknesses thicknesses) const
{
    // A custom thickness of 0 or less means none is set, and the standard for the section's kind
    // applies.
    if (m_customThickness > 0)
        return m_customThickness;
    return m_HasNoWallOnOtherSide() ? thicknesses.external : thicknesses.internal;
}

bool CWallSection::m_HasNoWallOnOtherSide() const { return m_otherWall.expired(); }

bool CWallSection::m_IsExterior() const { return m_isPerimeterCandidate && m_HasNoWallOnOtherSide(); }

bool CWallSection::m_IsPerimeterSection() const
{
    if (m_IsExterior())
        return true;
    auto other = m_otherWall.lock();
    if (!other)
        return false;
    auto otherRoom = other->m_GetRoom();
    auto ownRoom = m_GetRoom();
    if (!otherRoom || !ownRoom || ownRoom->m_IsExcluded())
        return false;
    // The test is one-sided: the section counts as perimeter when its own room is not excluded and
    // the room behind it is. Seen from the excluded room, the same wall does not count.
    return otherRoom->m_IsExcluded();
}

std::shared_ptr<CWallSection> CWallSection::m_GetOppositeSection() const
{
    auto other = m_otherWall.lock();
    auto wall = m_wall.lock();
    if (!other || !wall)
        return nullptr;
    const StandardThicknesses thicknesses = wall->m_GetPlanThicknesses();
    const int32_t middle = static_cast<int32_t>((int64_t(m_start) + m_end) / 2);
    // The middle of the span's band, half a thickness away from the wall line.
    const CMPoint onWall = wall->m_GetPointAt(middle);
    // For a span 200..600 and thickness 100, this is the point at 400 moved 50 outwards. It is
    // then projected onto the other wall's line, and m_GetSectionAt clamps the position, so a
    // point past that wall's end still finds its end section.
    const CMPoint centre = onWall + wall->m_GetOutwardNormal(m_GetThickness(thicknesses) / 2);
    const int32_t position = Clamp32(AlongReal(other->m_GetLine(), centre));
    return other->m_GetSectionAt(position);
}

void CWallSection::m_SetCustomThickness(int32_t thickness)
{
    // Set before the opposite section is looked up, because that search steps out by half the
    // current thickness.
    m_customThickness = thickness;
    if (auto wall = m_wall.lock())
        wall->m_cachedThickness = -1;
    auto opposite = m_opposite.lock();
    if (!opposite)
        opposite = m_GetOppositeSection();
    // Both sections describe one physical wall, so they must carry the same value, and both walls'
    // cached maxima are dropped. The stored rectangles are not refreshed here; that takes
    // m_UpdateGeometry.
    if (opposite && opposite.get() != this) {
        opposite->m_customThickness = thickness;
        if (auto otherWall = opposite->m_wall.lock())
            otherWall->m_cachedThickness = -1;
    }
}

void CWallSection::m_UpdateGeometry(StandardThicknesses thicknesses)
{
    auto wall = m_wall.lock();
    // Without its wall the section keeps the geometry it had.
    if (!wall)
        return;
    const CMPoint from = wall->m_GetPointAt(m_start);
    const CMPoint to = wall->m_GetPointAt(m_end);
    m_line = CMLine(from, to - from);
    m_startPoint = from;
    const CMPoint offset = wall->m_GetOutwardNormal(m_GetThickness(thicknesses));
    m_farStartPoint = from + offset;
    // No polygon is made for the box: every recalculation updates every
    // section several times.
    m_rect = BoundingRectOfCorners(std::array<CMPoint, 4>{from, to, to + offset, from + offset});
}

CMPolygon CWallSection::m_GetHighlightPolygon(const CQVRMapping& /*mapping*/) const
{
    CMPolygon polygon;
    auto wall = m_wall.lock();
    if (!wall)
        return polygon;
    // Worked out from the wall at each call, not from the stored line and rectangle, so it is
    // right even before m_UpdateGeometry has run. A section without a wall gives an empty polygon.
    const CMPoint from = wall->m_GetPointAt(m_start);
    const CMPoint to = wall->m_GetPointAt(m_end);
    const CMPoint offset = wall->m_GetOutwardNormal(m_GetThickness(wall->m_GetPlanThicknesses()));
    polygon.m_SetPoint(0, from);
    polygon.m_SetPoint(1, to);
    polygon.m_SetPoint(2, to + offset);
    polygon.m_SetPoint(3, from + offset);
    return polygon;
}

std::shared_ptr<CWallSection> AppendWallSection(const std::shared_ptr<CWall>& wall,
                                                const std::shared_ptr<CWall>& otherWall, int32_t start, int32_t end)
{
    if (!wall)
        return nullptr;
    std::shared_ptr<CWall> across = otherWall;
    if (otherWall) {
        // Keep the reference its own room holds, when the room still has it.
        if (auto otherRoom = otherWall->m_GetRoom())
            if (auto found = otherRoom->m_FindWall(otherWall.get()))
                across = found;
    }
    std::shared_ptr<CWallSection> section;
    // Outline walls make their own sections; other walls get a plain one, whose index is the list
    // size before appending and so its place in the list.
    if (auto normal = std::dynamic_pointer_cast<CNormalWall>(wall)) {
        section = normal->m_CreateSection(wall, across, start, end);
    } else {
        section = std::make_shared<CWallSection>(wall, static_cast<int32_t>(wall->m_sections.size()));
        section->m_start = start;
        section->m_end = end;
        section->m_otherWall = across;
    }
    // Linking must come before push_back, while back() is still the previous last section;
    // afterwards the new section would be linked to itself.
    if (!wall->m_sections.empty()) {
        section->m_previous = wall->m_sections.back();
        wall->m_sections.back()->m_next = section;
    }
    wall->m_sections.push_back(section);
    wall->m_cachedThickness = -1;
    return section;
}
