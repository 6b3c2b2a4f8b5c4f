#pragma once

// The editor's item factory: rooms with their shape item and colour, outline
// and free walls, room and floor titles, hyper items, an area's measures and
// the compass. Items on walls come from the walls' creators through the
// base's dispatch by saved type; the room calculator is the base's, which
// the editor replaces through its room-tool role.

#include <memory>

#include "model/items/ItemFactory.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor {

class ItemFactoryForTarvex : public Tarvex::ItemFactory {
public:
    explicit ItemFactoryForTarvex(CQVRBaseApp_Edit& editor) : m_editor(editor) { }

    std::shared_ptr<CRoomItemTitleRoom> m_CreateRoomTitle(CNamedArea* namedArea) override;
    std::shared_ptr<CRoomItemHyperRoom> m_CreateHyperRoom(const std::shared_ptr<CRoom>& room, int32_t kind) override;
    // The width item, then the length item (two item ids, in that order).
    std::shared_ptr<Tarvex::Measures> m_CreateMeasures(CNamedArea* namedArea) override;
    std::shared_ptr<CNormalWall> m_CreateNormalWall(const std::shared_ptr<CRoom>& room) override;
    // The same with its start at the corner; its vector stays zero.
    std::shared_ptr<CNormalWall> m_CreateNormalWall(const std::shared_ptr<CRoom>& room,
                                                    const CMPoint& corner) override;
    std::shared_ptr<CExtraWall> m_CreateWall(const std::shared_ptr<CRoom>& room) override;
    // A room of the floor (not yet in its list), its colour index the number
    // of rooms the floor holds; its shape item is made first.
    std::shared_ptr<CRoom> m_CreateRoom(const std::shared_ptr<CFloor>& floor) override;
    std::shared_ptr<CRoomItemTitleFloor> m_CreateFloorTitle(CFloor* floor) override;
    std::shared_ptr<CRoomItem> m_CreateCompass(CQVRData* document) override;

    CQVRBaseApp_Edit& m_editor;
};

// The kind of room shapes and of measures' size items.
inline constexpr int32_t s_shapeAndSizeHyperKind = 18;

} // namespace Tarvex::editor
