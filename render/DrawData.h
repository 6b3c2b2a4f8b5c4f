#pragma once

// The draw data tree of one preparation and painting of the plan: a root, a
// record per floor, per room and per room item. Records hold their model
// objects weakly and keep only what the renderer needs between the steps of
// one pass; they are made lazily by the lookups, in whatever order the pass
// asks for them, and disappear with the root.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "mesh/Mesh.h"
#include "model/ModelForward.h"
#include "model/items/DrawDataForItem.h"
#include "model/items/ItemSizeLabel.h"
#include "render/WindowLabels.h"

class CQVRData;
class CQVRDrawTextMeasurer;

namespace Tarvex {

class FloorHeatLossQueries;
class DrawData;
class DrawDataForFloor;

// An item's size label on its wall, with the mesh edge it stands on (found
// when the labels are laid out; empty until then and when none carries the
// wall there).
struct ItemLabel : ItemSizeLabel {
    ItemLabel() = default;
    explicit ItemLabel(const ItemSizeLabel& label) : ItemSizeLabel(label) { }

    std::weak_ptr<mesh::MeshEdge> edge;
};

class DrawDataForRoom : public std::enable_shared_from_this<DrawDataForRoom> {
public:
    DrawDataForRoom(const std::shared_ptr<CRoom>& room, DrawDataForFloor* parent);
    DrawDataForRoom(const DrawDataForRoom&) = delete;
    DrawDataForRoom& operator=(const DrawDataForRoom&) = delete;
    virtual ~DrawDataForRoom();

    // The item's record: the one made before, else a new one made by the
    // item. A named area's title item gets a new record on every request
    // (it is not kept). Empty when the room is gone. The record does not
    // check that the item stands in its room.
    std::shared_ptr<DrawDataForItem> m_GetDrawDataForItem(const std::shared_ptr<CRoomItem>& item);

    std::weak_ptr<CRoom> m_room;
    DrawDataForFloor* m_parent = nullptr;
    std::vector<std::shared_ptr<DrawDataForItem>> m_items;
};

class DrawDataForFloor {
public:
    // Makes the record of the floor's own title item at once.
    DrawDataForFloor(DrawData* parent, const std::shared_ptr<CFloor>& floor);
    DrawDataForFloor(const DrawDataForFloor&) = delete;
    DrawDataForFloor& operator=(const DrawDataForFloor&) = delete;
    virtual ~DrawDataForFloor();

    // A new room record with this record as parent (the caller keeps it).
    virtual std::shared_ptr<DrawDataForRoom> CreateDrawDataForRoom(const std::shared_ptr<CRoom>& room);

    // The room's record, made and kept when there is none yet.
    std::shared_ptr<DrawDataForRoom> m_GetDrawDataForRoom(const std::shared_ptr<CRoom>& room);
    // The record of an item of this floor: the floor's title item, else the
    // answer of the first live room record (the first room's, made with its
    // room record, while there are none), else, for stairs of a neighbouring
    // floor that reach this one, a record under their own room. Empty when
    // the floor is gone or nothing answers.
    std::shared_ptr<DrawDataForItem> m_FindDrawDataForItem(const std::shared_ptr<CRoomItem>& item);

    DrawData* m_parent = nullptr;
    std::weak_ptr<CFloor> m_floor;
    std::vector<std::shared_ptr<DrawDataForRoom>> m_rooms;
    std::shared_ptr<DrawDataForItem> m_floorItem;

private:
    // Where each room's record was last found in m_rooms, so that a frame's
    // look-ups of every room do not each scan the whole list; a position is
    // used only after its record is checked to be the room's.
    std::unordered_map<const CRoom*, std::size_t> m_roomIndex;
    // Records this floor record made and indexed itself; while that is the
    // whole list, a room missing from the index has no record and the list
    // need not be scanned.
    std::size_t m_indexedRecords = 0;
};

class DrawData {
public:
    // Empty lists, for the plan's items.
    explicit DrawData(const CQVRData& plan);
    DrawData(const DrawData&) = delete;
    DrawData& operator=(const DrawData&) = delete;
    virtual ~DrawData();

    // Makes the floor's record, appends it to the floors and returns it.
    virtual std::shared_ptr<DrawDataForFloor> CreateDrawDataForFloor(const std::shared_ptr<CFloor>& floor);

    // The floor's record, made when there is none yet; empty for no floor.
    std::shared_ptr<DrawDataForFloor> m_GetDrawDataForFloor(const std::shared_ptr<CFloor>& floor);
    // The first record the floor records already made find for the item.
    std::shared_ptr<DrawDataForItem> m_FindDrawDataForItem(const std::shared_ptr<CRoomItem>& item);

    std::vector<ItemLabel> m_itemLabels;
    std::vector<WindowLabel> m_windowLabels;
    std::vector<mesh::MeshOutline> m_meshOutlines;
    // Item id to running number (NumberPlanItems), numbered the first time
    // it is asked for: only the energy view's labels ask, so a plan-mode
    // frame does not walk every item of the plan for them. Asked while the
    // plan the record was made for is open (in the frame's preparation).
    const std::map<std::int32_t, std::int32_t>& m_GetItemNumbers() const;
    std::vector<std::shared_ptr<DrawDataForFloor>> m_floors;
    // The record of an item that belongs to no floor, set by the preparation.
    std::shared_ptr<DrawDataForItem> m_extraItem;
    // Something the preparation keeps alive for as long as this pass lasts.
    std::shared_ptr<void> m_keptForPass;

private:
    const CQVRData* m_numberedPlan = nullptr;
    mutable std::optional<std::map<std::int32_t, std::int32_t>> m_itemNumbers;
};

// The order in which item labels are laid out: labels on live edges first,
// by mesh (the label's floor mesh, then its heat-loss mesh, then others),
// by edge (the mesh's edge order) and by distance along the edge; labels
// without a live edge after them. A strict weak order that does not depend
// on addresses, so the labels can be sorted with it and lie the same way on
// every run.
bool ItemLabelComesFirst(const ItemLabel& a, const ItemLabel& b);

// Finds each label's mesh edge (the first heat-loss run on its wall, else
// the edge carrying the wall at the label's anchor), sorts the labels
// (stably, with ItemLabelComesFirst) and moves the second of two labels that
// overlap on one edge outwards along its leader. The heat-loss information
// may be null (no runs).
void LayOutItemLabels(CQVRDrawTextMeasurer& measurer, const FloorHeatLossQueries* heatLoss,
                      std::vector<ItemLabel>& labels);

} // namespace Tarvex
