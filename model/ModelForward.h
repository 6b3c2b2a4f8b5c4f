#pragma once

// Forward declarations of the plan model's classes and of the types of later
// layers that the model only holds or hands on.

class CQVRData;
class CFloor;
class CRoom;
class CNamedArea;
class CWall;
class CNormalWall;
class CExtraWall;
class CWallSection;
class CMeasureLine;
class CMeasurePoint;
class CRoomItem;
class CMetaDraw;
class CQVRMapping;

namespace Tarvex {
class Measures;
class RoomCalculator;
class WallItemCreator;
class PlanHost;
class PlanItemFactory;
class FloorMeshService;
class RoomDescriber;
class RoomDrawingPreparer;
class RecreateItemMetaDraw;
namespace mesh {
class Mesh;
}
} // namespace Tarvex
