#pragma once

// Small plans, rooms, items and an application context for the room item
// tests.

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/items/CRoomItem.h"
#include "model/items/ItemContext.h"

namespace itemtest {

// A concrete item of the base class with a kind number of its own; counts
// the rebuilds of its parts.
class TestItem : public CRoomItem {
public:
    TestItem(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType = 0, bool wallItem = true)
        : CRoomItem(room, document, subType), m_wallItem(wallItem)
    {
    }
    int32_t m_GetItemType() const override { return 14; }
    int32_t m_GetItemTypeCode() const override { return m_typeCode; }
    bool m_IsWallItem() const override { return m_wallItem; }
    void m_RebuildParts() override { ++m_rebuilds; }

    bool m_wallItem = true;
    int32_t m_typeCode = 4;
    int m_rebuilds = 0;
};

// A straight wall whose angle can be fixed for the size label.
class AngledWall : public CNormalWall {
public:
    using CNormalWall::CNormalWall;
    double m_GetAngleAt(int32_t position) const override
    {
        return m_fixedAngle ? *m_fixedAngle : CNormalWall::m_GetAngleAt(position);
    }
    std::optional<double> m_fixedAngle;
};

class TestContext : public Tarvex::ItemContext {
public:
    explicit TestContext(CQVRData* data) : m_data(data) {}
    CQVRData* m_GetData() const override { return m_data; }
    std::optional<std::string> m_GetItemKindName(int32_t kind) const override
    {
        auto found = m_names.find(kind);
        if (found == m_names.end())
            return std::nullopt;
        return found->second;
    }
    std::vector<Tarvex::FloorTitleLine> m_GetFloorTitleLines(const CFloor&) const override { return m_floorLines; }

    CQVRData* m_data;
    std::map<int32_t, std::string> m_names;
    std::vector<Tarvex::FloorTitleLine> m_floorLines;
};

// A plan with one floor and one rectangular room (walls 1 to 4 from (0, 0)
// clockwise in plan coordinates: 4000 along x, 3000 along y).
struct RoomFixture {
    std::shared_ptr<CQVRData> plan = std::make_shared<CQVRData>();
    std::shared_ptr<CFloor> floor;
    std::shared_ptr<CRoom> room;

    explicit RoomFixture(bool withWalls = true)
    {
        floor = std::make_shared<CFloor>(*plan);
        plan->m_floors.push_back(floor);
        room = std::make_shared<CRoom>(floor, &floor->m_rooms, nullptr, 0);
        floor->m_rooms.push_back(room);
        if (withWalls) {
            const CMPoint corners[] = {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
            int32_t id = 1;
            for (const CMPoint& corner : corners) {
                auto wall = std::make_shared<AngledWall>(room);
                wall->m_id = id++;
                wall->m_start = corner;
                room->m_walls.push_back(wall);
            }
            room->m_LinkWalls();
            room->m_CalcWallVectors();
        }
    }

    std::shared_ptr<CNormalWall> Wall(std::size_t index) const { return room->m_walls.at(index); }

    std::shared_ptr<TestItem> Item(bool wallItem = true)
    {
        auto item = std::make_shared<TestItem>(room, plan.get(), 0, wallItem);
        item->m_SetDefaultSize();
        if (wallItem && !room->m_walls.empty())
            item->m_SetWall(room->m_walls.front());
        room->m_items.push_back(item);
        return item;
    }
};

// Bytes of an older archive: little-endian integers, short texts with a
// one-byte length, doubles.
class ArchiveBytes {
public:
    ArchiveBytes& Int(int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes += static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
        return *this;
    }
    ArchiveBytes& Byte(uint8_t value)
    {
        m_bytes += static_cast<char>(value);
        return *this;
    }
    ArchiveBytes& Text(const std::string& text)
    {
        m_bytes += static_cast<char>(text.size());
        m_bytes += text;
        return *this;
    }
    ArchiveBytes& Double(double value)
    {
        char raw[8];
        std::memcpy(raw, &value, 8);
        m_bytes.append(raw, 8);
        return *this;
    }
    const std::string& Get() const { return m_bytes; }

private:
    std::string m_bytes;
};

} // namespace itemtest
