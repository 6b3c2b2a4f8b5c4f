#pragma once

// An item of a plan that this program could not make: a newer file's item
// type, or a type the item factory refuses. It keeps the item's JSON so that
// the next save writes it back as it was read, stands in the room's item list
// at the item's place, draws nothing and counts for nothing. Its "wallId" is
// a link like any item's: the item holds that wall of its room, follows it
// where the room's walls are joined or removed as other items do, and is
// written with the id of the wall it holds.

#include <cstdint>
#include <memory>
#include <string>

#include "model/items/CRoomItem.h"

class UnreadRoomItem : public CRoomItem {
public:
    // Made empty; m_ReadJson (once the item is held by a shared pointer)
    // takes the item's object and registers its "id" with the plan being
    // loaded so that no other item takes it.
    UnreadRoomItem(const std::shared_ptr<CRoom>& room, CQVRData* plan);

    // No kind of the editor's registry.
    int32_t m_GetItemType() const override { return 0; }
    int32_t m_GetItemTypeCode() const override { return m_savedItemType; }
    bool m_IsWallItem() const override { return false; }
    bool m_IsShownOnMarketingPlan() const override { return false; }
    bool m_IsShownOnEpcPlan() const override { return false; }
    // The JSON as read with "id" set to the item's id, which differs from
    // the stored one when the plan gave that id to another item first or the
    // item was stored without one; while the item holds a wall of its room,
    // "wallId" is that wall's id and a numeric "onSide" its place on it, and
    // a "wallId" read whose wall the item no longer holds is left out.
    bool m_WriteOwnJson(nlohmann::json& object) const override;
    // Replaces the kept JSON (and registers its id). A numeric "wallId" (of
    // zero or more) links the item to the room's wall with that id; one that
    // names no wall of the room is left out of the kept JSON, with a load
    // issue.
    void m_ReadJson(CQVRData* loadContext, const nlohmann::json& json) override;

    // The kept JSON as compact text.
    std::string m_keptJson;
    int32_t m_savedItemType = 49;
    // Whether the kept JSON's "wallId" linked the item to a wall, and its
    // "onSide" was read as the item's place on it.
    bool m_wallLinkRead = false;
    bool m_onSideRead = false;
};
