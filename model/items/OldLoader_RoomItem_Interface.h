#pragma once

// The older archive-format loader's per-class item readers.
//
// An item read from an archive plan hands itself to the reader of its class
// (CRoomItem::m_LoadFromArchive), which fills its values from the archive the
// loader holds. The archive loader implements this interface; the items only
// know it.

class CRoomItem;
class CRoomItemWorktop;
class CRoomItemWindow;
class CRoomItemStairsSpiral;
class CRoomItemStairsCurved;
class CRoomItemRadiator;
class CRoomItemFireplace;
class CRoomItemDoor;
class CRoomItemCustom;
class CRoomItemCupboard;
class CRoomItemBath;
class RoomItemNote;
class RoomItemDoorBifold;
class RoomItemASHP;

namespace Tarvex {

class RoomItemStairsNormal;
class RoomItemLine;

class OldLoader_RoomItem_Interface {
public:
    virtual ~OldLoader_RoomItem_Interface() = default;

    virtual void m_ReadWorktop(CRoomItemWorktop& item) = 0;
    virtual void m_ReadWindow(CRoomItemWindow& item) = 0;
    virtual void m_ReadStairsSpiral(CRoomItemStairsSpiral& item) = 0;
    virtual void m_ReadStairsNormal(RoomItemStairsNormal& item) = 0;
    virtual void m_ReadStairsCurved(CRoomItemStairsCurved& item) = 0;
    virtual void m_ReadRadiator(CRoomItemRadiator& item) = 0;
    // A reader no item class calls any more; kept in its place.
    virtual void m_ReadReserved(CRoomItem& item) = 0;
    virtual void m_ReadNote(RoomItemNote& item) = 0;
    virtual void m_ReadLine(RoomItemLine& item) = 0;
    virtual void m_ReadFireplace(CRoomItemFireplace& item) = 0;
    virtual void m_ReadDoorBifold(RoomItemDoorBifold& item) = 0;
    virtual void m_ReadDoor(CRoomItemDoor& item) = 0;
    // Custom items and the water cylinder.
    virtual void m_ReadCustom(CRoomItemCustom& item) = 0;
    virtual void m_ReadCupboard(CRoomItemCupboard& item) = 0;
    virtual void m_ReadBath(CRoomItemBath& item) = 0;
    virtual void m_ReadASHP(RoomItemASHP& item) = 0;
    // Every other item: the common item record only.
    virtual void m_ReadItem(CRoomItem& item) = 0;
};

} // namespace Tarvex
