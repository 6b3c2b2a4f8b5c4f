#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CMLine.h"
#include "core/CMPolygon.h"
#include "core/CMRect.h"
#include "core/CQVRObject.h"
#include "core/ListedWeakLink.h"
#include "model/ModelForward.h"
#include "model/StandardThicknesses.h"

// The sections whose other-wall link names the wall (the wall's own list).
std::vector<CWallSection*>& SectionsNamingWall(CWall& wall);

// A span of a wall, from m_start to m_end along it, with what lies on its
// other side: another room's wall (an internal span) or nothing (exterior).
class CWallSection : public CQVRObject {
public:
    CWallSection(const std::shared_ptr<CWall>& wall, int32_t index);
    CWallSection(const CWallSection&) = delete;
    CWallSection& operator=(const CWallSection&) = delete;

    std::weak_ptr<CWall> m_wall;
    int32_t m_index = 0;
    int32_t m_start = 0;
    int32_t m_end = 0;
    // 0 = follows the plan's standard thickness.
    int32_t m_customThickness = 0;
    // The wall on the other side; the wall lists the sections naming it.
    ListedWeakLink<CWallSection, CWall> m_otherWall{this, &SectionsNamingWall};
    // The span on the wall line: origin at m_start, direction to m_end.
    CMLine m_line;
    std::weak_ptr<CWallSection> m_previous;
    std::weak_ptr<CWallSection> m_next;
    std::weak_ptr<CWallSection> m_opposite;
    // The next exterior section along the room outline (for the last section
    // of a wall, the first of the next wall).
    std::weak_ptr<CWallSection> m_nextExterior;
    int32_t m_wallType = 0;
    // The span may bound the building (set when the sections are built).
    bool m_isPerimeterCandidate = true;
    int32_t m_outside = 0;
    // Start of the span on the wall line and start of its far edge.
    CMPoint m_startPoint;
    CMPoint m_farStartPoint;
    // Rectangle around the span's thickness band (plan units).
    CMRect m_rect;

    // The wall's owning room, or empty.
    std::shared_ptr<CRoom> m_GetRoom() const;
    // Custom thickness when set, else internal when a wall adjoins, else external.
    int32_t m_GetThickness(StandardThicknesses thicknesses) const;
    bool m_HasNoWallOnOtherSide() const;
    bool m_IsExterior() const;
    // The section bounds the heated envelope: it is exterior, or the room on
    // its other side is excluded from heat loss.
    bool m_IsPerimeterSection() const;
    // The other wall's section at the projection of the middle of this span.
    std::shared_ptr<CWallSection> m_GetOppositeSection() const;
    // Sets the custom thickness, drops the wall's cached thickness and
    // carries the value to the section on the other side.
    void m_SetCustomThickness(int32_t thickness);
    // The span's thickness band (plan units) on the outer side of the wall.
    CMPolygon m_GetHighlightPolygon(const CQVRMapping& mapping) const;
    // Recomputes m_line, m_startPoint, m_farStartPoint and m_rect.
    void m_UpdateGeometry(StandardThicknesses thicknesses);
};

// Makes a section of the wall for the span (the other wall taken as a shared
// reference from its room's wall list) and appends it to the wall's sections.
std::shared_ptr<CWallSection> AppendWallSection(const std::shared_ptr<CWall>& wall,
                                                const std::shared_ptr<CWall>& otherWall, int32_t start, int32_t end);
