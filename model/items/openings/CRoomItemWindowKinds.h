/*
 * Splits window behaviour into one subclass per kind, each answering the virtual queries of
 * CRoomItemWindow, so that code for walls, areas and drawing can work through the base class. The
 * bays read their outline back from stored corners through a base helper that takes no context, so
 * m_UpdateBayCorners, which does take one, has to run before the outline is current. Attached
 * walls go through a similar pair, created once with a factory and afterwards only moved.
 */
#pragma once

// The five window kinds. Each fixes its kind number and item kind and draws
// its own plan symbol in two passes from a window layout; the three bays
// also keep their corners, add the three extra walls of their outline to the
// room, and report the floor area and wall length they add.

#include <cstdint>
#include <memory>

#include "core/CMPolygon.h"
#include "model/items/openings/CRoomItemWindow.h"
#include "model/items/openings/LayoutWindow.h"

// Overrides none of the bay queries, so whether it is a bay and what it adds to the room are left
// to the answers of CRoomItemWindow.
class CRoomItemWindowNormal : public CRoomItemWindow {
public:
    explicit CRoomItemWindowNormal(const std::shared_ptr<CWall>& wall);
    int32_t m_GetItemType() const override;
    int32_t m_GetDefaultWidth() const override { return 1000; }
    // Gives a holder of the base type access to members such as m_editorValue without a cast. The
    // pointer does not own the window and must not outlive it.
    CRoomItemWindowNormal* m_AsNormalWindow() override { return this; }
    int32_t m_GetOwnMeasureLeft() const override;
    int32_t m_GetOwnMeasureRight() const override;
    bool m_HasHeight() const override;
    void m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                          Tarvex::RecreateItemMetaDraw* recreator) override;
    void m_CreateExtraMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing) override;

    // Kept for the window's editor.
    int32_t m_editorValue = 0;
};

// Holds no data of its own: added length, added area and outline are asked of the base helpers on
// each call, so they follow the base's bay state without a cache to refresh here.
class CRoomItemWindowSquareBay : public CRoomItemWindow {
public:
    explicit CRoomItemWindowSquareBay(const std::shared_ptr<CWall>& wall);
    int32_t m_GetItemType() const override;
    int32_t m_GetDefaultWidth() const override { return 2000; }
    bool m_IsBayWindow() const override { return true; }
    int32_t m_GetAddedWallLength() const override { return m_GetBayWallsExtent(); }
    int64_t m_GetAddedFloorArea() const override { return m_GetBayWallsArea(); }
    CMPolygon m_GetBayOutline() const override { return m_GetBayOutlineFromCorners(); }
    bool m_CreateAttachedWalls(Tarvex::ItemContext* app, Tarvex::ItemFactory& factory) override;
    // Gets neither context nor factory, so it can only move walls that m_CreateAttachedWalls has
    // made earlier.
    bool m_UpdateAttachedWalls() override { return m_MoveBayWalls(); }
    void m_UpdateBayCorners(Tarvex::ItemContext* context) override;
    void m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                          Tarvex::RecreateItemMetaDraw* recreator) override;
    void m_CreateExtraMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing) override;
    // Takes a finished layout and is virtual, so a subclass can replace the drawing and keep the
    // way the layout is worked out.
    virtual void m_DrawBayFromLayout(CMetaDraw& list, const ItemDrawTransform& transform,
                                     const Tarvex::LayoutWindowSquareBay& layout, Tarvex::ItemContext* context);
};

// Wired to the same base helpers as the square bay; a change to one of those helpers affects both
// kinds. Only the kind numbers, corners, wall creation and drawing are its own.
class CRoomItemWindowAngledBay : public CRoomItemWindow {
public:
    explicit CRoomItemWindowAngledBay(const std::shared_ptr<CWall>& wall);
    int32_t m_GetItemType() const override;
    int32_t m_GetDefaultWidth() const override { return 2000; }
    bool m_IsBayWindow() const override { return true; }
    int32_t m_GetAddedWallLength() const override { return m_GetBayWallsExtent(); }
    int64_t m_GetAddedFloorArea() const override { return m_GetBayWallsArea(); }
    CMPolygon m_GetBayOutline() const override { return m_GetBayOutlineFromCorners(); }
    bool m_CreateAttachedWalls(Tarvex::ItemContext* app, Tarvex::ItemFactory& factory) override;
    bool m_UpdateAttachedWalls() override { return m_MoveBayWalls(); }
    void m_UpdateBayCorners(Tarvex::ItemContext* context) override;
    void m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                          Tarvex::RecreateItemMetaDraw* recreator) override;
    void m_CreateExtraMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing) override;
};

// Shares the outline and the moving of walls with the other bays but works out its own added
// length and area. A change to its shape therefore has to be carried into those two methods as
// well as into the corners.
class CRoomItemWindowBow : public CRoomItemWindow {
public:
    explicit CRoomItemWindowBow(const std::shared_ptr<CWall>& wall);
    int32_t m_GetItemType() const override;
    int32_t m_GetDefaultWidth() const override { return 2000; }
    bool m_IsBayWindow() const override { return true; }
    int32_t m_GetAddedWallLength() const override;
    int64_t m_GetAddedFloorArea() const override;
    CMPolygon m_GetBayOutline() const override { return m_GetBayOutlineFromCorners(); }
    bool m_CreateAttachedWalls(Tarvex::ItemContext* app, Tarvex::ItemFactory& factory) override;
    bool m_UpdateAttachedWalls() override { return m_MoveBayWalls(); }
    void m_UpdateBayCorners(Tarvex::ItemContext* context) override;
    void m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                          Tarvex::RecreateItemMetaDraw* recreator) override;
    void m_CreateExtraMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing) override;
    virtual void m_DrawBowFromLayout(CMetaDraw& list, const ItemDrawTransform& transform,
                                     const Tarvex::LayoutWindowBow& layout);

private:
    // Const and returned by value: building a layout leaves the window unchanged, and the caller
    // owns the result.
    Tarvex::LayoutWindowBow m_MakeLayout(Tarvex::ItemContext* context) const;
};

// Built with a wall like the other kinds, yet it answers no to being a wall opening or a wide
// opening, so code that cuts walls must ask those queries and not infer an opening from the wall.
class CRoomItemWindowSkylight : public CRoomItemWindow {
public:
    explicit CRoomItemWindowSkylight(const std::shared_ptr<CWall>& wall);
    int32_t m_GetItemType() const override;
    int32_t m_GetDefaultWidth() const override { return 1000; }
    int32_t m_HasAspect() const override { return 0; }
    bool m_IsWideOpening() const override { return false; }
    bool m_IsWallOpening() const override { return false; }
    bool m_HasHeight() const override { return true; }
    int32_t m_GetActualHeight() const override;
    CRealPoint m_AdjustLabelPoint(const CQVRMapping& mapping, const CRealPoint& point) const override;
    void m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                          Tarvex::RecreateItemMetaDraw* recreator) override;
    void m_CreateExtraMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing) override;
};
