#pragma once

// Floor-wide fills the plan painter and the mesh editor share: the grey
// footprint of a floor (the reference floor under the current one), the
// green of a floor's inside faces, and the compass on the main floor.

class CFloor;
class CQVRData;
class CQVRObject;

namespace Tarvex {

class Drawing;
class ItemPainter;

// Fills each connected block of the floor's mesh, in the mesh's order, in
// 0xBEBEBE: its outer corners with its inner loops as holes. Plan units: the
// caller applies the plan transform. A floor without a mesh fills nothing.
void FillFloorMeshFaces(const CFloor& floor, Drawing& drawing);

// With the plan transform applied: each block whose first face's room is not
// external, filled as above in 0x00FF00 at opacity 0.1.
void FillInternalFacesGreen(const CFloor& floor, Drawing& drawing);

// The grey footprint of the floor next to the current one toward the main
// floor (none on the main floor itself), with the plan transform applied.
void DrawReferenceFloor(Drawing& drawing, const CQVRData& plan, const CFloor* currentFloor);

// The compass through the item painter (energy-view form as asked), when
// the floor is the plan's main floor (the first marked main, else the last
// floor), the plan has a compass and the compass is not the dragged object.
void DrawCompassOnMainFloor(Drawing& drawing, const CQVRData& plan, const CFloor& floor,
                            const CQVRObject* trackedObject, bool energyView, ItemPainter& painter);

} // namespace Tarvex
