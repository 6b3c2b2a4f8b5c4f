/*
 * Makes a new room item on a given wall and gives it the starting values of its catalogue entry.
 * Every m_CreateItem here goes through MakeOnWall, which runs one call on the model's creator, and
 * then adjusts the result: sizes, captions, door options, plan visibility. The room and point
 * parameters are ignored throughout; where a room matters, it is taken from the wall. An empty
 * pointer is a normal result, meaning no wall or an unsuitable one, so callers have to check for
 * it. Stairs and worktops made with final set are also entered in lists of the floor or room;
 * without it those lists stay untouched.
 */
#include "editor/catalogue/ItemCreators.h"

#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "model/CFloor.h"
#include "model/CRoom.h"
#include "model/CWall.h"
#include "model/items/CRoomItem.h"
#include "model/items/RealItemCreator.h"
#include "model/items/fittings/CRoomItemCupboard.h"
#include "model/items/fittings/CRoomItemFireplace.h"
#include "model/items/openings/CRoomItemDoor.h"
#include "model/items/openings/CRoomItemDoorKinds.h"
#include "strings/Strings.h"

namespace Tarvex::editor {

namespace {

using Item = std::shared_ptr<CRoomItem>;

// Makes the item through the model's creator of the wall's items; nothing
// without a wall.
template <typename Make>
Item MakeOnWall(const std::shared_ptr<CWall>& wall, Make make)
{
    // This check is what the other functions here lean on: an item that is not empty proves that
    // the wall was not null, so they dereference the wall after testing only the item.
    if (!wall)
        return {};
    // The model's creator lives only for this call. The callable runs before the function returns,
    // which is why lambdas passed in may capture parameters and locals by reference.
    Tarvex::RealItemCreator creator(wall);
    return make(creator);
}

// The frame a new single or double door gets: the setting on a room's
// outline wall, none on a free wall. Every new door has a step.
void SetFrameAndStep(CQVRBaseApp_Edit& editor, const std::shared_ptr<CWall>& wall, CRoomItem& item)
{
    // Items that are not a CRoomItemDoor pass through unchanged. The wall is dereferenced without
    // a check, so call this only with an item that MakeOnWall made on that same wall.
    if (auto* door = dynamic_cast<CRoomItemDoor*>(&item)) {
        // Both conditions must hold. With the frames setting on, a door on a free wall still gets
        // no frame; with it off, no new door gets one. The value is assigned either way, so it
        // replaces whatever the model's creator set.
        door->m_hasDoorFrame = wall->m_IsNormalWall() && editor.m_GetDoorFramesSetting();
        door->m_hasDoorStep = true;
    }
}

// New stairs stand on the wall they were made on (their placement pulls them
// onto its line), and the kept ones join the stairs list of their room's
// floor.
void RegisterStairs(const std::shared_ptr<CWall>& wall, const Item& stairs, bool final)
{
    // The wall is set for stairs that are not final too, since their placement needs it as much as
    // that of the kept ones.
    if (stairs)
        stairs->m_SetWall(wall);
    // This return must come before the wall is used below: the spiral creator calls in with a null
    // wall and empty stairs. It also keeps stairs that are not final out of the floor's list.
    if (!final || !stairs)
        return;
    // A wall without a room, or a room without a floor, leaves the stairs unlisted, but the caller
    // still returns them. Nothing here looks for an earlier entry, so calling twice with final set
    // for the same stairs would list them twice.
    if (const std::shared_ptr<CRoom> room = wall->m_GetRoom())
        if (CFloor* floor = room->m_GetFloor())
            floor->m_stairs.push_back(stairs);
}

} // namespace

// ---- doors and windows ------------------------------------------------------------------------

Item RoomItemDoorSingleEditorCreator::m_CreateItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& /*room*/,
                                                   const std::shared_ptr<CWall>& wall, const CMPoint& /*point*/,
                                                   int32_t /*subType*/, bool /*final*/, const std::string& /*scriptName*/)
{
    // The door literals passed to the model differ per kind: 0 here, 1 for double, 2 patio, 3
    // opening, 4 sliding, 5 folding and 6 bi-fold.
    Item item = MakeOnWall(wall, [](Tarvex::RealItemCreator& c) { return c.m_CreateDoorSingle(0); });
    if (!item)
        return item;
    SetFrameAndStep(editor, wall, *item);
    // Zero means that the editor has no width of its own; any other value is taken as it is. A
    // default of 0 gives a door of 762 by 762, a default of 900 one of 900 by 900.
    int32_t width = editor.m_state->m_singleDoorDefaultWidth;
    if (width == 0)
        width = s_singleDoorStandardWidth;
    item->m_size = width;
    item->m_depth = width;
    return item;
}

// Shares the frame and step rule with the single door but not its sizing: the editor's default
// width is not read, so changing that setting leaves double doors at their fixed size.
Item RoomItemDoorDoubleEditorCreator::m_CreateItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& /*room*/,
                                                   const std::shared_ptr<CWall>& wall, const CMPoint& /*point*/,
                                                   int32_t /*subType*/, bool /*final*/, const std::string& /*scriptName*/)
{
    Item item = MakeOnWall(wall, [](Tarvex::RealItemCreator& c) { return c.m_CreateDoorDouble(1); });
    if (!item)
        return item;
    SetFrameAndStep(editor, wall, *item);
    // The width is twice the standard single width, 2 x 762 = 1524, and the depth is half the
    // width. A change to s_singleDoorStandardWidth does not reach these literals.
    item->m_size = 1524;
    item->m_depth = 762;
    return item;
}

// Defines m_CreateItem for creators that return the model's item as it was made. The call argument
// is an expression pasted into the lambda, where c is the model's creator and subType the entry's
// sub-type. The cast to void keeps the capture used when the expression does not mention subType.
// A creator that has to read its own members or adjust the item needs a written-out definition
// instead.
#define TARVEX_CREATOR_CALL(Name, call)                                                                          \
    Item Name::m_CreateItem(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoom>& /*room*/,                \
                            const std::shared_ptr<CWall>& wall, const CMPoint& /*point*/, int32_t subType,       \
                            bool /*final*/, const std::string& /*scriptName*/)                                   \
    {                                                                                                             \
        return MakeOnWall(wall, [subType](Tarvex::RealItemCreator& c) {                                          \
            (void)subType;                                                                                        \
            return call;                                                                                          \
        });                                                                                                       \
    }

// The order of this list is not the order of the door numbers: sliding is 4 and comes before
// opening, which is 3. Among these creators only the bath passes the entry's sub-type on; for the
// others it has no effect.
TARVEX_CREATOR_CALL(RoomItemDoorPatioEditorCreator, c.m_CreateDoorPatio(2))
TARVEX_CREATOR_CALL(RoomItemDoorSlidingEditorCreator, c.m_CreateDoorSliding(4))
TARVEX_CREATOR_CALL(RoomItemDoorOpeningEditorCreator, c.m_CreateDoorOpening(3))
TARVEX_CREATOR_CALL(RoomItemDoorFoldingEditorCreator, c.m_CreateDoorFolding(5))
TARVEX_CREATOR_CALL(RoomItemGarageEditorCreator, c.m_CreateGarageDoor())
TARVEX_CREATOR_CALL(RoomItemWindowNormalEditorCreator, c.m_CreateWindowNormal())
TARVEX_CREATOR_CALL(RoomItemWindowSquareBayEditorCreator, c.m_CreateWindowSquareBay())
TARVEX_CREATOR_CALL(RoomItemAngledBayEditorCreator, c.m_CreateWindowAngledBay())
TARVEX_CREATOR_CALL(RoomItemWindowBowEditorCreator, c.m_CreateWindowBow())
TARVEX_CREATOR_CALL(RoomItemWindowSkylightEditorCreator, c.m_CreateWindowSkylight())
TARVEX_CREATOR_CALL(RoomItemToiletEditorCreator, c.m_CreateToilet(-1))
TARVEX_CREATOR_CALL(RoomItemShowerEditorCreator, c.m_CreateShower(-1))
TARVEX_CREATOR_CALL(RoomItemBathEditorCreator, c.m_CreateBath(subType))
TARVEX_CREATOR_CALL(RoomItemSpaceEditorCreator, c.m_CreateSpace(-1))
TARVEX_CREATOR_CALL(RoomItemAddTitleEditorCreator, c.m_CreateAddTitle(-1))
TARVEX_CREATOR_CALL(RoomItemNoteEditorCreator, c.m_CreateNote())
TARVEX_CREATOR_CALL(RoomItemLineEditorCreator, c.m_CreateLine())
TARVEX_CREATOR_CALL(RoomItemWallEditorCreator, c.m_CreateWall())

#undef TARVEX_CREATOR_CALL

Item RoomItemDoorBifoldEditorCreator::m_CreateItem(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoom>& /*room*/,
                                                   const std::shared_ptr<CWall>& wall, const CMPoint& /*point*/,
                                                   int32_t /*subType*/, bool /*final*/, const std::string& /*scriptName*/)
{
    Item item = MakeOnWall(wall, [](Tarvex::RealItemCreator& c) { return c.m_CreateDoorBifold(6); });
    // A dynamic_cast of a null pointer gives null, so an empty item from a missing wall skips this
    // block and is returned empty.
    if (auto* door = dynamic_cast<RoomItemDoorBifold*>(item.get())) {
        // The model keeps the panel counts unsigned, so the creator must be given values of zero
        // or more; -1 would turn into 4294967295.
        door->m_leftPanels = static_cast<uint32_t>(m_leftPanels);
        door->m_rightPanels = static_cast<uint32_t>(m_rightPanels);
    }
    return item;
}

// ---- stairs -----------------------------------------------------------------------------------

Item RoomItemStairsNormalEditorCreator::m_CreateItem(CQVRBaseApp_Edit& /*editor*/,
                                                     const std::shared_ptr<CRoom>& /*room*/,
                                                     const std::shared_ptr<CWall>& wall, const CMPoint& /*point*/,
                                                     int32_t /*subType*/, bool final,
                                                     const std::string& /*scriptName*/)
{
    // The wall is tested here, ahead of MakeOnWall, because m_IsNormalWall needs it. Both refusals
    // come before anything is made or listed, so there is nothing to undo.
    if (!wall || !wall->m_IsNormalWall())
        return {};
    const std::shared_ptr<CRoom> wallRoom = wall->m_GetRoom();
    // Only a room marked as a cupboard is refused. A wall that reports no room passes, and
    // RegisterStairs then finds no floor to list the stairs on.
    if (wallRoom && wallRoom->m_isCupboard != 0)
        return {};
    Item item = MakeOnWall(wall, [](Tarvex::RealItemCreator& c) { return c.m_CreateStairsNormal(0); });
    RegisterStairs(wall, item, final);
    return item;
}

// Unlike the normal stairs, a spiral is accepted on a free wall and in a cupboard; the only thing
// it requires is a wall.
Item RoomItemStairsSpiralEditorCreator::m_CreateItem(CQVRBaseApp_Edit& /*editor*/,
                                                     const std::shared_ptr<CRoom>& /*room*/,
                                                     const std::shared_ptr<CWall>& wall, const CMPoint& /*point*/,
                                                     int32_t /*subType*/, bool final,
                                                     const std::string& /*scriptName*/)
{
    Item item = MakeOnWall(wall, [](Tarvex::RealItemCreator& c) { return c.m_CreateStairsSpiral(0); });
    RegisterStairs(wall, item, final);
    return item;
}

// ---- fittings ---------------------------------------------------------------------------------

Item RoomItemCupboardNormalEditorCreator::m_CreateItem(CQVRBaseApp_Edit& /*editor*/,
                                                       const std::shared_ptr<CRoom>& /*room*/,
                                                       const std::shared_ptr<CWall>& wall, const CMPoint& /*point*/,
                                                       int32_t /*subType*/, bool /*final*/,
                                                       const std::string& /*scriptName*/)
{
    Item item = MakeOnWall(wall, [](Tarvex::RealItemCreator& c) { return c.m_CreateCupboardNormal(-1); });
    // The kind is stored as given, without a range check. A cupboard entry built with 4, for
    // example, gets sliding doors.
    if (auto* cupboard = dynamic_cast<CRoomItemCupboard*>(item.get()))
        cupboard->m_doorSubType = m_doorKind;
    return item;
}

// The kind given at construction decides which parts are switched on; the size is the same for all
// kinds.
Item RoomItemFireplaceEditorCreator::m_CreateItem(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoom>& /*room*/,
                                                  const std::shared_ptr<CWall>& wall, const CMPoint& /*point*/,
                                                  int32_t /*subType*/, bool /*final*/, const std::string& /*scriptName*/)
{
    Item item = MakeOnWall(wall, [](Tarvex::RealItemCreator& c) { return c.m_CreateFireplace(0); });
    auto* fireplace = dynamic_cast<CRoomItemFireplace*>(item.get());
    // Covers both an empty item and one of another class; the latter is returned without the
    // settings below.
    if (!fireplace)
        return item;
    fireplace->m_size = 200;
    fireplace->m_depth = 500;
    // The two tests overlap on purpose at kind 2. Kind 0 sets only the chimney, kind 1 only the
    // hearth, and kind 2 passes both tests. The fields are only ever switched on, so a part that
    // is not chosen keeps the value the model's creator gave it.
    if (m_kind == 0 || m_kind == 2)
        fireplace->m_chimney = 1;
    if (m_kind == 1 || m_kind == 2)
        fireplace->m_hasHearth = 1;
    return item;
}

// Values come from two places: the script name arrives with the call, while the caption and plan
// type were fixed when the creator was built.
Item RoomItemCustomEditorCreator::m_CreateItem(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoom>& /*room*/,
                                               const std::shared_ptr<CWall>& wall, const CMPoint& /*point*/,
                                               int32_t /*subType*/, bool /*final*/, const std::string& scriptName)
{
    Item item = MakeOnWall(wall, [](Tarvex::RealItemCreator& c) { return c.m_CreateCustom(-1); });
    if (!item)
        return item;
    item->m_scriptName = scriptName;
    item->m_caption = m_caption;
    item->m_showOnPlanType = m_showOnPlanType;
    return item;
}

Item RoomItemWaterCylinderEditorCreator::m_CreateItem(CQVRBaseApp_Edit& /*editor*/,
                                                      const std::shared_ptr<CRoom>& /*room*/,
                                                      const std::shared_ptr<CWall>& wall, const CMPoint& /*point*/,
                                                      int32_t /*subType*/, bool /*final*/,
                                                      const std::string& /*scriptName*/)
{
    Item item = MakeOnWall(wall, [](Tarvex::RealItemCreator& c) { return c.m_CreateWaterCylinder(); });
    // The literal overrides the plan type given to the inherited constructor: an entry built with
    // 3 still yields 2 here.
    if (item)
        item->m_showOnPlanType = 2;
    return item;
}

Item RoomItemStairsRadiatorEditorCreator::m_CreateItem(CQVRBaseApp_Edit& /*editor*/,
                                                       const std::shared_ptr<CRoom>& /*room*/,
                                                       const std::shared_ptr<CWall>& wall, const CMPoint& /*point*/,
                                                       int32_t subType, bool /*final*/,
                                                       const std::string& /*scriptName*/)
{
    // The sub-type goes to the model first and the size is written afterwards, so every sub-type
    // ends up at 500 by 70, whatever size the model gave it.
    Item item = MakeOnWall(wall, [subType](Tarvex::RealItemCreator& c) { return c.m_CreateRadiator(subType); });
    if (item) {
        item->m_size = 500;
        item->m_depth = 70;
    }
    return item;
}

Item RoomItemBasinEditorCreator::m_CreateItem(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoom>& /*room*/,
                                              const std::shared_ptr<CWall>& wall, const CMPoint& /*point*/,
                                              int32_t /*subType*/, bool /*final*/, const std::string& /*scriptName*/)
{
    // Both arguments are fixed, so the entry's sub-type has no influence on a basin.
    return MakeOnWall(wall, [](Tarvex::RealItemCreator& c) { return c.m_CreateBasin(1, true); });
}

Item RoomItemSinkEditorCreator::m_CreateItem(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoom>& /*room*/,
                                             const std::shared_ptr<CWall>& wall, const CMPoint& /*point*/,
                                             int32_t /*subType*/, bool /*final*/, const std::string& /*scriptName*/)
{
    // The scriptName parameter is ignored here, whereas the butler sink below hands it to the
    // model and stores it on the item.
    Item item = MakeOnWall(wall, [](Tarvex::RealItemCreator& c) { return c.m_CreateSink(-1, std::string()); });
    if (item)
        item->m_special = 1;
    return item;
}

Item RoomItemSinkButlerEditorCreator::m_CreateItem(CQVRBaseApp_Edit& /*editor*/,
                                                   const std::shared_ptr<CRoom>& /*room*/,
                                                   const std::shared_ptr<CWall>& wall, const CMPoint& /*point*/,
                                                   int32_t /*subType*/, bool /*final*/, const std::string& scriptName)
{
    // Capturing the script name by reference is enough because MakeOnWall runs the lambda before
    // it returns. The name is used twice: as an argument to the model's creator and then as the
    // item's own field.
    Item item = MakeOnWall(wall, [&scriptName](Tarvex::RealItemCreator& c) { return c.m_CreateSink(-1, scriptName); });
    if (item) {
        item->m_scriptName = scriptName;
        item->m_special = 1;
    }
    return item;
}

Item RoomItemWorktop2EditorCreator::m_CreateItem(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoom>& /*room*/,
                                                 const std::shared_ptr<CWall>& wall, const CMPoint& /*point*/,
                                                 int32_t /*subType*/, bool final, const std::string& /*scriptName*/)
{
    // The same outline-wall rule as for normal stairs, but without their cupboard test, so a
    // worktop may be made in a cupboard.
    if (!wall || !wall->m_IsNormalWall())
        return {};
    Item item = MakeOnWall(wall, [](Tarvex::RealItemCreator& c) { return c.m_CreateWorktop2(); });
    // An item that is not final is returned without touching the room. Each kept one is added by
    // its own call, and a wall without a room just skips the step.
    if (item && final)
        if (const std::shared_ptr<CRoom> wallRoom = wall->m_GetRoom())
            wallRoom->m_AddListEntry(item);
    return item;
}

Item RoomItemHobEditorCreator::m_CreateItem(CQVRBaseApp_Edit& /*editor*/, const std::shared_ptr<CRoom>& /*room*/,
                                            const std::shared_ptr<CWall>& wall, const CMPoint& /*point*/,
                                            int32_t subType, bool /*final*/, const std::string& /*scriptName*/)
{
    Item item = MakeOnWall(wall, [subType](Tarvex::RealItemCreator& c) { return c.m_CreateHob(subType); });
    // The sub-type picks the hob in the model, while the caption comes from the creator, so the
    // entry has to supply a pair that belongs together.
    if (item)
        item->m_caption = m_caption;
    return item;
}

Item RoomItemSvgEditorCreator::m_CreateItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& /*room*/,
                                            const std::shared_ptr<CWall>& wall, const CMPoint& /*point*/,
                                            int32_t /*subType*/, bool /*final*/, const std::string& /*scriptName*/)
{
    // The context is fetched from the editor on every call, even without a wall, and handed to the
    // model unchecked. The lambda's reference capture covers this local as well as the creator's
    // own m_symbolName.
    Tarvex::ItemContext* context = editor.m_GetItemContext();
    Item item = MakeOnWall(wall, [&](Tarvex::RealItemCreator& c) { return c.m_CreateSvg(context, m_symbolName); });
    if (item)
        item->m_caption = m_caption;
    return item;
}

// The caption is read from the editor's strings table at each call, unlike the hob's and the SVG
// item's, which are fixed when their creators are built. That lets this creator do without values
// of its own.
Item RoomItemGSHPEditorCreator::m_CreateItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& /*room*/,
                                             const std::shared_ptr<CWall>& wall, const CMPoint& /*point*/,
                                             int32_t /*subType*/, bool /*final*/, const std::string& /*scriptName*/)
{
    Item item = MakeOnWall(wall, [](Tarvex::RealItemCreator& c) { return c.m_CreateGSHP(); });
    if (item) {
        item->m_caption = editor.m_GetStringsTable().m_GroundSourceHeatPump();
        item->m_showOnPlanType = 2;
    }
    return item;
}

// Follows the same steps as the ground source pump with its own model call and text; a change to
// how one is captioned or shown on plans has to be made in both.
Item RoomItemASHPEditorCreator::m_CreateItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& /*room*/,
                                             const std::shared_ptr<CWall>& wall, const CMPoint& /*point*/,
                                             int32_t /*subType*/, bool /*final*/, const std::string& /*scriptName*/)
{
    Item item = MakeOnWall(wall, [](Tarvex::RealItemCreator& c) { return c.m_CreateASHP(); });
    if (item) {
        item->m_caption = editor.m_GetStringsTable().m_AirSourceHeatPump();
        item->m_showOnPlanType = 2;
    }
    return item;
}

} // namespace Tarvex::editor
