#pragma once

// Edits that say what they changed: they run inside the plan's change
// record's exact edit (PlanChangeRecord::ExactEdit) and mark the rooms they
// changed, so that the plan's "changed" note does not mark everything and
// the next frame prepares only those rooms again. An edit that touches more
// than it can name (the mesh, another floor, the room list) does not use
// these and stays an edit of everything.

#include <initializer_list>

class CQVRData;
class CRoom;

namespace Tarvex::editor {

// Marks each room's stored form changed (a room named twice once); a null
// room (an item that belongs to none) marks everything, as the record
// cannot tell what it touched.
void MarkRoomsChanged(CQVRData& plan, std::initializer_list<CRoom*> rooms);

} // namespace Tarvex::editor
