#pragma once

// A small plan for the description texts: one floor, rooms of four walls
// each with named areas and titles, and helpers that put items, description
// texts and doors into them.

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "core/Angles.h"
#include "model/CFloor.h"
#include "model/CNamedArea.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItemHyper.h"
#include "model/items/CRoomItemTitleRoom.h"
#include "model/items/openings/CRoomItemDoor.h"

namespace tarvex_test::descriptions {

// A wall whose direction the test fixes.
class FixedAngleWall : public CNormalWall {
public:
    using CNormalWall::CNormalWall;
    double m_GetAngleAt(int32_t position) const override
    {
        return m_angle ? *m_angle : CNormalWall::m_GetAngleAt(position);
    }
    std::optional<double> m_angle;
};

class DescriptionPlan {
public:
    std::shared_ptr<CQVRData> plan = std::make_shared<CQVRData>();
    std::shared_ptr<CFloor> floor;

    DescriptionPlan()
    {
        floor = std::make_shared<CFloor>(*plan);
        plan->m_floors.push_back(floor);
    }

    // A room with four walls (angles 0, pi/2, pi, 3pi/2) and one named area
    // titled with the name, appended to the floor's list.
    std::shared_ptr<CRoom> Room(const std::string& name, int32_t roomType = 0)
    {
        auto room = std::make_shared<CRoom>(floor, &floor->m_rooms, nullptr, 0);
        room->m_id = ++m_nextRoomId;
        floor->m_rooms.push_back(room);
        const CMPoint corners[] = {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
        for (std::size_t i = 0; i < 4; ++i) {
            auto wall = std::make_shared<FixedAngleWall>(room);
            wall->m_id = static_cast<int32_t>(i + 1);
            wall->m_start = corners[i];
            wall->m_angle = static_cast<double>(i) * kPi / 2;
            room->m_walls.push_back(wall);
        }
        room->m_LinkWalls();
        room->m_CalcWallVectors();
        Area(room, name, roomType);
        return room;
    }

    // Adds a named area with its title.
    std::shared_ptr<CNamedArea> Area(const std::shared_ptr<CRoom>& room, const std::string& name, int32_t roomType = 0)
    {
        auto area = std::make_shared<CNamedArea>(room);
        area->m_roomType = roomType;
        auto title = std::make_shared<CRoomItemTitleRoom>(area.get(), room, plan.get());
        title->m_description = name;
        area->m_titleItem = title;
        room->m_namedAreas.push_back(area);
        return area;
    }

    // An item made on the room's wall (0 to 3), appended to its items and
    // described in the area with the index.
    template <class Item, class... Args>
    std::shared_ptr<Item> Add(const std::shared_ptr<CRoom>& room, std::size_t wall = 0, int32_t area = 0,
                              Args&&... args)
    {
        auto item = std::make_shared<Item>(room->m_walls.at(wall), std::forward<Args>(args)...);
        item->m_room = room;
        item->m_describeInArea = area;
        room->m_items.push_back(item);
        return item;
    }

    // A description text of the section number written for the area.
    std::shared_ptr<CRoomItemHyperRoom> Text(const std::shared_ptr<CRoom>& room, std::size_t area, int32_t section,
                                             const std::string& text, const std::string& marked = {})
    {
        auto hyper = std::make_shared<CRoomItemHyperRoom>(room, plan.get(), section);
        hyper->m_description = text;
        hyper->m_contentsMarked = marked;
        room->m_namedAreas.at(area)->m_hypers.push_back(hyper);
        return hyper;
    }

    static void Lead(CRoomItemDoor& door, const std::shared_ptr<CRoom>& to) { door.m_leadsToRoom = to; }

private:
    int32_t m_nextRoomId = 0;
};

} // namespace tarvex_test::descriptions
