#pragma once

// A plan whose walls make the real fitting classes, for the fittings tests:
// one floor with one 4000 x 3000 room (walls 1 to 4 clockwise from (0, 0)),
// items made through the room as the editor makes them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ItemDrawTransform.h"
#include "drawing/CMetaDraw.h"
#include "model/CFloor.h"
#include "model/CNormalWall.h"
#include "model/CQVRData.h"
#include "model/CRoom.h"
#include "model/FloorHeatLossQueries.h"
#include "tests/support/FixedHeatLoss.h"
#include "model/items/CRoomItem.h"
#include "model/items/ItemContext.h"
#include "model/items/ItemFactory.h"
#include "model/items/PlanItemFactoryForItems.h"
#include "model/items/fittings/CRoomItemCompass.h"
#include "tests/support/DisplayListText.h"
#include "tests/support/RealItemCreator.h"
#include "tests/support/WallItemsOnlyFactory.h"

namespace fittingstest {

// The editor's factory as far as these tests need it: free walls are left to
// the room, the compass is the real one.
using Factory = tarvex_test::WallItemsAndCompassFactory;

class Context : public Tarvex::ItemContext {
public:
    explicit Context(CQVRData* data) : m_data(data) { }
    CQVRData* m_GetData() const override { return m_data; }
    bool m_IsEpcViewOn() const override { return m_epcView; }
    CQVRData* m_data;
    bool m_epcView = false;
};

// No heat-loss runs: the shared fake with nothing set.
using NoHeatLoss = tarvex_test::FixedHeatLoss;

template <class Host = tarvex_test::RealItemHost>
struct BasicRealPlan {
    Host host;
    Factory itemFactory;
    Tarvex::PlanItemFactoryForItems planFactory{&itemFactory, nullptr};
    std::shared_ptr<CQVRData> plan;
    std::shared_ptr<CFloor> floor;
    std::shared_ptr<CRoom> room;
    Context context{nullptr};

    BasicRealPlan()
    {
        Tarvex::ModelServices services;
        services.host = &host;
        services.itemFactory = &planFactory;
        plan = std::make_shared<CQVRData>(services);
        plan->m_documentOpen = 1;
        context.m_data = plan.get();
        floor = plan->m_AddFloor(0);
        room = floor->m_NewRoom();
        for (const CMPoint& corner : {CMPoint(0, 0), CMPoint(4000, 0), CMPoint(4000, 3000), CMPoint(0, 3000)})
            room->m_AppendWall(&planFactory, room)->m_start = corner;
        room->m_mainWall = room->m_walls.front();
        room->m_RecalculateAll(plan.get(), plan->m_mapping);
    }

    std::shared_ptr<CNormalWall> Wall(std::size_t index) const { return room->m_walls.at(index); }

    // An item of the saved type made through the room on the wall at the
    // distance along it, with its kind's default size.
    template <class Item = CRoomItem>
    std::shared_ptr<Item> Add(int32_t itemType, int32_t subType, int32_t onSide = 1000, std::size_t wall = 0,
                              const std::string& name = std::string())
    {
        auto target = Wall(wall);
        auto item = room->m_CreateItem(&planFactory, itemType, subType, name, target, target->m_GetPointAt(onSide));
        if (item)
            item->m_RecalculatePosition();
        return std::dynamic_pointer_cast<Item>(item);
    }

    // The item's main drawing, made afresh.
    std::vector<std::string> Draw(CRoomItem& item, bool second = false)
    {
        CMetaDraw drawing(nullptr, item.m_GetShared(), std::make_unique<ItemDrawTransform>());
        if (second)
            item.m_CreateExtraMetaDraw(&context, drawing);
        else
            item.m_CreateMetaDraw(&context, drawing, nullptr);
        return tarvex_test::Describe(drawing);
    }
};

using RealPlan = BasicRealPlan<>;

// The records a list of item-local shapes gives through the item's transform,
// for comparing an item's drawing with what its shapes should be.
class Expected {
public:
    Expected(CRoomItem& item, Tarvex::ItemContext* context)
        : m_transform(item.m_GetDrawTransform(context)),
          m_drawing(nullptr, item.m_GetShared(), std::make_unique<ItemDrawTransform>())
    {
    }
    Expected& Pen(int32_t colour, int32_t style = 0)
    {
        m_drawing.m_AddPen(colour, style);
        return *this;
    }
    Expected& Fill(int32_t colour)
    {
        m_drawing.m_SetFill(1, colour);
        return *this;
    }
    Expected& Rect(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        m_drawing.m_AddRect(m_transform, CMRect(left, top, right, bottom));
        return *this;
    }
    Expected& Circle(int32_t x, int32_t y, int32_t radius)
    {
        m_drawing.m_AddCircle(m_transform, CMRect(x - radius, y - radius, x + radius, y + radius));
        return *this;
    }
    Expected& Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        m_drawing.m_AddEllipse(m_transform, CMRect(left, top, right, bottom));
        return *this;
    }
    Expected& Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        m_drawing.m_Append(MakeMetaItemLine(m_transform, CMPoint(x1, y1), CMPoint(x2, y2)));
        return *this;
    }
    // An open run of lines through the points.
    Expected& Lines(const std::vector<CMPoint>& points)
    {
        m_drawing.m_SetCurrentPoint(points.front());
        for (std::size_t i = 1; i < points.size(); ++i)
            m_drawing.m_LineTo(m_transform, points[i]);
        return *this;
    }
    // A closed polygon through the points.
    Expected& Polygon(std::vector<CMPoint> points)
    {
        points.push_back(points.front());
        m_drawing.m_AddPolygon(m_transform, points);
        return *this;
    }
    std::vector<std::string> Get() const { return tarvex_test::Describe(m_drawing); }

private:
    ItemDrawTransform m_transform;
    CMetaDraw m_drawing;
};

} // namespace fittingstest
