#pragma once

// The perimeter of a floor in the older plan format: the chain of outside
// walls of the heated rooms, each perimeter wall with the heat-loss stretches
// stored for it. Plans read from an archive get a perimeter built from the
// floor's current walls; files written before the heat-loss values moved
// onto the walls carry their stored values over to it and to the walls'
// WallPerimeterInfo lists.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CMPoint.h"
#include "core/CQVRObject.h"
#include "model/ModelForward.h"

class CPerimeter;
struct WallPerimeterInfo;
class CWallSection;

// One stretch of a perimeter wall: start and end along it (0 at either end
// means "from the start" and "to the end") and its heat-loss type.
class CHeatLossInfo {
public:
    CHeatLossInfo() = default;
    CHeatLossInfo(int32_t start, int32_t end, int32_t heatLossType)
        : m_start(start), m_end(end), m_heatLossType(heatLossType)
    {
    }
    int32_t GetFirstValue() const { return m_start; }
    int32_t GetSecondValue() const { return m_end; }
    int32_t GetThirdValue() const { return m_heatLossType; }

    int32_t m_start = 0;
    int32_t m_end = 0;
    int32_t m_heatLossType = 0;
};

// A wall section that a perimeter wall runs along: the room wall and the
// index of the section in that wall's section list.
class CPerimeterSection {
public:
    CPerimeterSection(const std::weak_ptr<CNormalWall>& wall, int32_t sectionIndex)
        : m_wall(wall), m_sectionIndex(sectionIndex)
    {
    }
    std::weak_ptr<CNormalWall> m_wall;
    int32_t m_sectionIndex = 0;
};

class CPerimeterWall : public CQVRObject {
public:
    explicit CPerimeterWall(CPerimeter* perimeter) : m_perimeter(perimeter) { }

    std::vector<std::shared_ptr<CHeatLossInfo>> m_heatLossInfos;
    std::vector<CPerimeterSection> m_sections;
    CPerimeter* m_perimeter = nullptr;
    CMPoint m_startPoint;
    CMPoint m_direction;
    CMPoint m_outerStartPoint;

    // The start of the first section on its wall; (0, 0) without sections.
    CMPoint m_GetStartPoint() const;
    // Start point, direction and the start point moved outwards by thickness.
    void m_CalcGeometry(int32_t thickness);
    // Takes the source's stretches, made contiguous, and writes the matching
    // entries into this wall's WallPerimeterInfo on its first section's wall;
    // true when the source held anything but one default stretch.
    bool m_TakeHeatLossInfos(const CPerimeterWall& source, int32_t thickness);
    // The WallPerimeterInfo of the wall that belongs to this perimeter wall,
    // or null.
    WallPerimeterInfo* m_FindWallPerimeterInfo(CNormalWall& wall) const;
};

class CPerimeter {
public:
    explicit CPerimeter(CFloor* floor) : m_floor(floor) { }
    CPerimeter(const CPerimeter&) = delete;
    CPerimeter& operator=(const CPerimeter&) = delete;

    // Sections of one perimeter wall at most; a longer run starts a new one.
    static constexpr std::size_t s_sectionsPerWall = 100;

    std::vector<std::shared_ptr<CPerimeterWall>> m_walls;
    CFloor* m_floor = nullptr;
    int32_t m_madeByLoader = 0;

    std::shared_ptr<CPerimeterWall> m_AddWall();
    // The perimeter wall holding the section (wall by identity and index).
    std::shared_ptr<CPerimeterWall> m_FindWallForSection(const CWall* wall, int32_t sectionIndex) const;
    // Builds one perimeter wall along the run of exterior sections from the
    // start section (and the walls after it when the run is cut at the
    // section limit); true when the run passed the last section of the start
    // section's wall.
    bool m_BuildWallFrom(const std::shared_ptr<CWallSection>& start);
    // The perimeter walls whose first section lies on the wall, by distance
    // along it.
    std::vector<std::shared_ptr<CPerimeterWall>> m_GetWallsAlong(const CWall& wall) const;
    // Carries the stretches of a loaded perimeter over to this one (by
    // position when both have as many walls, else by start point).
    void m_TakeHeatLossFrom(const CPerimeter& loaded, int32_t thickness);
};

// A room whose walls make up the perimeter: counted in the building, not
// outside, not a house side, not external.
bool IsPlainRoomForPerimeter(const CRoom& room);
