#pragma once

// The creators of the catalogue's entries: each makes one item class on the
// wall it is given and sets what a new item of its entry starts with. A
// creator is made once, with the values its entry gives, and never changed;
// only the stairs and free-worktop creators register their item anywhere,
// and only the item that is kept (final set).

#include <cstdint>
#include <memory>
#include <string>

#include "editor/ItemDragServices.h"

namespace Tarvex::editor {

// The width of a new single door when the editor keeps none of its own.
inline constexpr int32_t s_singleDoorStandardWidth = 762;

// Declares a creator class without values of its own.
#define TARVEX_PLAIN_CREATOR(Name)                                                                                \
    class Name : public Tarvex::IEditorRoomItemCreator {                                                         \
    public:                                                                                                       \
        std::shared_ptr<CRoomItem> m_CreateItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,    \
                                                const std::shared_ptr<CWall>& wall, const CMPoint& point,        \
                                                int32_t subType, bool final, const std::string& scriptName)      \
            override;                                                                                             \
    };

// A frame on a room's outline wall as the "DoorFrames" setting says, none on
// a free wall; a step; as wide and deep as the editor's single-door default
// width (762 when that is 0).
TARVEX_PLAIN_CREATOR(RoomItemDoorSingleEditorCreator)
// Frame and step as a single door; 1524 wide, 762 deep.
TARVEX_PLAIN_CREATOR(RoomItemDoorDoubleEditorCreator)
TARVEX_PLAIN_CREATOR(RoomItemDoorPatioEditorCreator)
TARVEX_PLAIN_CREATOR(RoomItemDoorSlidingEditorCreator)
TARVEX_PLAIN_CREATOR(RoomItemDoorOpeningEditorCreator)
TARVEX_PLAIN_CREATOR(RoomItemDoorFoldingEditorCreator)
TARVEX_PLAIN_CREATOR(RoomItemGarageEditorCreator)
TARVEX_PLAIN_CREATOR(RoomItemWindowNormalEditorCreator)
TARVEX_PLAIN_CREATOR(RoomItemWindowSquareBayEditorCreator)
TARVEX_PLAIN_CREATOR(RoomItemAngledBayEditorCreator)
TARVEX_PLAIN_CREATOR(RoomItemWindowBowEditorCreator)
TARVEX_PLAIN_CREATOR(RoomItemWindowSkylightEditorCreator)
// The entry's sub-type; 500 wide, 70 deep.
TARVEX_PLAIN_CREATOR(RoomItemStairsRadiatorEditorCreator)
TARVEX_PLAIN_CREATOR(RoomItemToiletEditorCreator)
TARVEX_PLAIN_CREATOR(RoomItemBasinEditorCreator)
TARVEX_PLAIN_CREATOR(RoomItemShowerEditorCreator)
TARVEX_PLAIN_CREATOR(RoomItemBathEditorCreator)
// Special 1; the script name comes later from the entry.
TARVEX_PLAIN_CREATOR(RoomItemSinkEditorCreator)
// The entry's script name and special 1.
TARVEX_PLAIN_CREATOR(RoomItemSinkButlerEditorCreator)
// Only on a room's outline wall; the kept one joins its room's list.
TARVEX_PLAIN_CREATOR(RoomItemWorktop2EditorCreator)
TARVEX_PLAIN_CREATOR(RoomItemSpaceEditorCreator)
TARVEX_PLAIN_CREATOR(RoomItemAddTitleEditorCreator)
TARVEX_PLAIN_CREATOR(RoomItemNoteEditorCreator)
TARVEX_PLAIN_CREATOR(RoomItemLineEditorCreator)
TARVEX_PLAIN_CREATOR(RoomItemWallEditorCreator)
// Captioned with the localised name of the pump; shown on the EPC plan.
TARVEX_PLAIN_CREATOR(RoomItemGSHPEditorCreator)
TARVEX_PLAIN_CREATOR(RoomItemASHPEditorCreator)

#undef TARVEX_PLAIN_CREATOR

// Panels of a bi-fold door, left and right.
class RoomItemDoorBifoldEditorCreator : public Tarvex::IEditorRoomItemCreator {
public:
    RoomItemDoorBifoldEditorCreator(int32_t leftPanels, int32_t rightPanels)
        : m_leftPanels(leftPanels), m_rightPanels(rightPanels)
    {
    }
    std::shared_ptr<CRoomItem> m_CreateItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                                            const std::shared_ptr<CWall>& wall, const CMPoint& point, int32_t subType,
                                            bool final, const std::string& scriptName) override;

    const int32_t m_leftPanels;
    const int32_t m_rightPanels;
};

// Straight and turning stairs, only on a room's outline wall of a room that
// is no cupboard; the kept stairs join their floor's stairs list. The four
// values lay the stairs out when they are placed: the side they start from
// (0 front, 1 rear, 2 left, 3 right), the turn (0 or 1), T-shaped (0 or 1)
// and the layout (1 straight, 2 one turn, 3 two turns).
class RoomItemStairsNormalEditorCreator : public Tarvex::IEditorRoomItemCreator {
public:
    RoomItemStairsNormalEditorCreator(int32_t side, int32_t turn, int32_t tShape, int32_t layout)
        : m_side(side), m_turn(turn), m_tShape(tShape), m_layout(layout)
    {
    }
    std::shared_ptr<CRoomItem> m_CreateItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                                            const std::shared_ptr<CWall>& wall, const CMPoint& point, int32_t subType,
                                            bool final, const std::string& scriptName) override;

    const int32_t m_side;
    const int32_t m_turn;
    const int32_t m_tShape;
    const int32_t m_layout;
};

// Spiral stairs; the kept ones join their floor's stairs list. The two
// values (0 clockwise, 1 anticlockwise; 3 full, 1 half, 0 quarter turn) are
// kept, but every spiral is made with the default turn: the spiral item has
// no field for them.
class RoomItemStairsSpiralEditorCreator : public Tarvex::IEditorRoomItemCreator {
public:
    RoomItemStairsSpiralEditorCreator(int32_t direction, int32_t turns) : m_direction(direction), m_turns(turns) { }
    std::shared_ptr<CRoomItem> m_CreateItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                                            const std::shared_ptr<CWall>& wall, const CMPoint& point, int32_t subType,
                                            bool final, const std::string& scriptName) override;

    const int32_t m_direction;
    const int32_t m_turns;
};

// A cupboard with doors of the kind (0 single, 1 double, 3 opening,
// 4 sliding, 5 folding).
class RoomItemCupboardNormalEditorCreator : public Tarvex::IEditorRoomItemCreator {
public:
    explicit RoomItemCupboardNormalEditorCreator(int32_t doorKind) : m_doorKind(doorKind) { }
    std::shared_ptr<CRoomItem> m_CreateItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                                            const std::shared_ptr<CWall>& wall, const CMPoint& point, int32_t subType,
                                            bool final, const std::string& scriptName) override;

    const int32_t m_doorKind;
};

// A fireplace of the kind: 0 chimney only, 1 hearth only, 2 both; 200 wide,
// 500 deep.
class RoomItemFireplaceEditorCreator : public Tarvex::IEditorRoomItemCreator {
public:
    explicit RoomItemFireplaceEditorCreator(int32_t kind) : m_kind(kind) { }
    std::shared_ptr<CRoomItem> m_CreateItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                                            const std::shared_ptr<CWall>& wall, const CMPoint& point, int32_t subType,
                                            bool final, const std::string& scriptName) override;

    const int32_t m_kind;
};

// A symbol drawn from its script name, with the caption and the plans it
// shows on (1 marketing, 2 EPC, 3 both).
class RoomItemCustomEditorCreator : public Tarvex::IEditorRoomItemCreator {
public:
    RoomItemCustomEditorCreator(std::string caption, int32_t showOnPlanType)
        : m_caption(std::move(caption)), m_showOnPlanType(showOnPlanType)
    {
    }
    std::shared_ptr<CRoomItem> m_CreateItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                                            const std::shared_ptr<CWall>& wall, const CMPoint& point, int32_t subType,
                                            bool final, const std::string& scriptName) override;

    const std::string m_caption;
    const int32_t m_showOnPlanType;
};

// The water cylinder: shown on the EPC plan; its caption and plan type as a
// custom symbol's are not read.
class RoomItemWaterCylinderEditorCreator : public RoomItemCustomEditorCreator {
public:
    using RoomItemCustomEditorCreator::RoomItemCustomEditorCreator;
    std::shared_ptr<CRoomItem> m_CreateItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                                            const std::shared_ptr<CWall>& wall, const CMPoint& point, int32_t subType,
                                            bool final, const std::string& scriptName) override;
};

// A hob or range cooker of the entry's sub-type, with the caption.
class RoomItemHobEditorCreator : public Tarvex::IEditorRoomItemCreator {
public:
    explicit RoomItemHobEditorCreator(std::string caption) : m_caption(std::move(caption)) { }
    std::shared_ptr<CRoomItem> m_CreateItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                                            const std::shared_ptr<CWall>& wall, const CMPoint& point, int32_t subType,
                                            bool final, const std::string& scriptName) override;

    const std::string m_caption;
};

// An item drawn from the built-in SVG symbol of the name, with the caption.
class RoomItemSvgEditorCreator : public Tarvex::IEditorRoomItemCreator {
public:
    RoomItemSvgEditorCreator(std::string caption, std::string symbolName)
        : m_caption(std::move(caption)), m_symbolName(std::move(symbolName))
    {
    }
    std::shared_ptr<CRoomItem> m_CreateItem(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoom>& room,
                                            const std::shared_ptr<CWall>& wall, const CMPoint& point, int32_t subType,
                                            bool final, const std::string& scriptName) override;

    const std::string m_caption;
    const std::string m_symbolName;
};

} // namespace Tarvex::editor
