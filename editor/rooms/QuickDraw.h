#pragma once

// QuickDraw: a room dragged out with the pointer. A press fixes the first
// corner, the drag sizes a rectangle (or one turned to a slanted wall),
// snapped to the floor's corners, walls and alignments; the shape is cut
// free of the existing rooms (or cut into one of them) and the release
// makes the room. The state lives while the tool runs; the room tools hold
// it.
//
// The state keeps plain pointers into the floor's mesh. They stay good only
// while that mesh is the floor's: every entry point first asks
// m_IsStillCurrent, and the tool closes without touching them otherwise.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CRealLine.h"
#include "core/CRealPoint.h"
#include "core/ClipperBridge.h"
#include "mesh/MeshCopy.h"
#include "mesh/Snapping.h"
#include "model/StandardThicknesses.h"

class CFloor;
class CQVRBaseApp_Edit;
class CQVRData;

namespace Tarvex::mesh {
class Mesh;
class MeshEdge;
class MeshFace;
class MeshVertex;
} // namespace Tarvex::mesh

namespace Tarvex::editor {
struct KeyboardState;
}

namespace Tarvex::editor::quickdraw {

class QuickDrawSearch;

// Clipper's cleaning distance for QuickDraw's paths, in Clipper units.
inline constexpr double kQuickDrawCleanDistance = 1415.0;

// One snap: kind 2 at a vertex, 3 on the line of an edge, 7 x taken from a
// vertex, 8 y taken from a vertex.
using QuickDrawSnap = mesh::SnapCandidate;

// A distance guide: its start and its vector.
struct QuickDrawGuide {
    CRealPoint m_start;
    CRealPoint m_vector;
};

// The snap search: a vertex, x and y lined up with a vertex of the edges
// (then of the reference corners), and a wall line; the point may take the
// aligned coordinates. The snapped position is the last entry's.
std::vector<QuickDrawSnap> FindSnapPoints(const std::vector<std::shared_ptr<mesh::MeshEdge>>& edges,
                                          const std::vector<std::shared_ptr<mesh::MeshEdge>>& referenceCorners,
                                          CRealPoint& point, double tolerance, double secondTolerance);

// The piece of the shape outside the covered area (paths in Clipper units
// relative to the origin): one path as it is; of several the one with a
// corner at the start point, else the one with the corner nearest to it;
// none when a piece is a hole. Throws std::out_of_range for a shape too far
// from the origin.
std::vector<CRealPoint> ClipShapeByCoveredArea(const std::vector<CRealPoint>& shape,
                                               const std::vector<ClipperUnitsPath>& coveredArea,
                                               const CRealPoint& startPoint, const CRealPoint& origin);

// Whether the point belongs to the face: the first face of the searched
// mesh whose polygon holds it, or an edge near it.
bool IsPointInFace(const QuickDrawSearch& search, const mesh::MeshFace* face, const CRealPoint& point);
// The face of the searched mesh holding the shape with the opposite corners
// p and q; null when none does.
mesh::MeshFace* FindFaceForShape(const QuickDrawSearch& search, const CRealPoint& p, const CRealPoint& q);

// The ends of the straight run of outside edges the edge belongs to.
std::shared_ptr<mesh::MeshEdge> FindStraightRunStart(const mesh::Mesh& mesh, std::shared_ptr<mesh::MeshEdge> edge);
std::shared_ptr<mesh::MeshEdge> FindStraightRunEnd(const mesh::Mesh& mesh, std::shared_ptr<mesh::MeshEdge> edge);

// The plan point's pixel lies on the top or the bottom toolbar.
bool IsQuickDrawPointOverToolbar(CQVRBaseApp_Edit& editor, const CRealPoint& plan);

// The plan unit kind of FormatMeasurement for the plan.
int QuickDrawUnitKind(const CQVRData& plan);

class QuickDraw {
public:
    // Builds the state for the floor's mesh (both must be alive).
    QuickDraw(CQVRBaseApp_Edit& editor, const std::shared_ptr<CFloor>& floor,
              const std::shared_ptr<mesh::Mesh>& floorMesh);
    ~QuickDraw();
    QuickDraw(const QuickDraw&) = delete;
    QuickDraw& operator=(const QuickDraw&) = delete;

    // The floor the tool began on is still the plan's current floor, holds
    // the same mesh, and the reference floor's mesh is the one read.
    bool m_IsStillCurrent(const CQVRBaseApp_Edit& editor) const;

    // ---- the typed size and the toolbar ----------------------------------------
    static std::pair<double, double> ParseSizeText(const std::string& text, int unitType);
    std::string getToolbarHelpText(CQVRBaseApp_Edit& editor, const std::string& defaultText) const;
    bool OnKey(CQVRBaseApp_Edit& editor, const KeyboardState& key);

    // ---- snapping --------------------------------------------------------------
    std::vector<QuickDrawSnap> m_Snap(CRealPoint point, double secondTolerance) const;
    double m_SecondTolerance() const { return m_containingFace ? m_snapTolerance : m_alignTolerance; }
    void AddGuides(const std::vector<QuickDrawSnap>& snaps, const CRealPoint& point);
    void UpdateGuideX(CQVRBaseApp_Edit& editor, double minDistance, int32_t thickness);
    void UpdateGuideY(CQVRBaseApp_Edit& editor, double minDistance, int32_t thickness);
    void SnapShapeToVertices();

    // ---- the pointer -------------------------------------------------------------
    void OnMouseDown(CQVRBaseApp_Edit& editor, const CRealPoint& point);
    void OnMouseMove(CQVRBaseApp_Edit& editor, const CRealPoint& point);
    void OnMouseDrag(CQVRBaseApp_Edit& editor, const CRealPoint& point);
    // Creates the room and closes the tool (or keeps it on the plan's only,
    // empty floor); nothing over a toolbar.
    void OnMouseUp(CQVRBaseApp_Edit& editor, const CRealPoint& point);
    bool IsDragLongEnough(CQVRBaseApp_Edit& editor) const;

    // ---- a typed size and the suggestion along an outside wall ----------------
    // The pointer is the middle of a room of the typed inside size.
    void OnMouseDragForSpecificSize(CQVRBaseApp_Edit& editor, const CRealPoint& point);
    std::vector<CRealPoint> CalculateDragForSpecificSize(int32_t thickness);
    std::vector<CRealPoint> ShapeAlongEdgeForSpecificSize(const mesh::MeshEdge& edge) const;
    // With Shift held: true when the hover stops here.
    bool SuggestRoomAtPointer(CQVRBaseApp_Edit& editor);
    void SuggestRoomAlongWall(CQVRBaseApp_Edit& editor, const mesh::MeshVertex& a, const mesh::MeshVertex& b);

    std::vector<CRealPoint> RectangleShape() const;
    std::vector<CRealPoint> ShapeAlongEdge(const mesh::MeshEdge& edge);
    bool SetShapeThroughCorner(const CRealLine& a, const CRealLine& b, const CRealLine& edgeLine,
                               const CRealLine& startLine);
    mesh::MeshEdge* FindStartEdge() const;
    mesh::MeshEdge* ChooseStartEdge(mesh::MeshEdge& first, mesh::MeshEdge& second) const;
    bool DragFromEdge(CQVRBaseApp_Edit& editor, mesh::MeshEdge& edge, const std::vector<QuickDrawSnap>& snaps,
                      bool axisAligned);

    // ---- the outline -------------------------------------------------------------
    // The area covered by the floor's rooms, in Clipper units relative to
    // the origin.
    static std::vector<ClipperUnitsPath>
    ComputeCoveredArea(const std::vector<std::vector<std::shared_ptr<mesh::MeshEdge>>>& outerOutlines,
                       const std::vector<std::vector<std::shared_ptr<mesh::MeshEdge>>>& innerOutlines,
                       const CRealPoint& origin);
    void UpdateOutline(CQVRBaseApp_Edit& editor);
    void BuildWallFaces(StandardThicknesses thicknesses);
    void MarkTypedSides();

    // ---- state -------------------------------------------------------------------
    std::weak_ptr<CFloor> m_floor;
    std::weak_ptr<mesh::Mesh> m_heldMesh;
    std::weak_ptr<mesh::Mesh> m_heldReferenceMesh;
    mesh::Mesh* m_mesh = nullptr;
    mesh::Mesh* m_referenceMesh = nullptr;
    mesh::MeshCopy m_meshCopy;
    std::vector<std::vector<std::shared_ptr<mesh::MeshEdge>>> m_outerOutlines;
    // The point of the floor the Clipper paths are taken relative to.
    CRealPoint m_clipOrigin;
    std::vector<ClipperUnitsPath> m_coveredArea;
    bool m_pressed = false;
    bool m_suggesting = false;
    CRealPoint m_downPoint;
    CRealPoint m_startPoint;
    CRealPoint m_pointer;
    CRealPoint m_currentPoint;
    std::vector<CRealPoint> m_shape;
    std::vector<CRealPoint> m_outline;
    std::vector<CRealPoint> m_outerFace;
    std::vector<CRealPoint> m_innerFace;
    std::vector<CRealPoint> m_innerFaceDrawn;
    std::vector<std::pair<mesh::MeshEdge*, std::vector<CRealPoint>>> m_curvedWallPoints;
    // The mesh's internal faces and the corner points of each, in that
    // order, for the drawing of the floor on every frame.
    std::vector<mesh::MeshFace*> m_internalFaces;
    std::vector<std::vector<CRealPoint>> m_internalFacePoints;
    QuickDrawGuide m_guideX;
    QuickDrawGuide m_guideY;
    mesh::MeshFace* m_containingFace = nullptr;
    std::string m_sizeText;
    double m_typedWidth = 0.0;
    double m_typedHeight = 0.0;
    std::vector<int32_t> m_typedSides;
    double m_snapTolerance = 100.0;
    double m_alignTolerance = 300.0;
    std::vector<std::shared_ptr<mesh::MeshEdge>> m_meshEdges;
    std::vector<std::shared_ptr<mesh::MeshEdge>> m_referenceCorners;
    std::vector<std::pair<mesh::MeshVertex*, CRealPoint>> m_guides;
    StandardThicknesses m_thicknesses;
    // The look-ups of the searches made on every pointer move, made once
    // over the mesh and the reference corners.
    std::unique_ptr<QuickDrawSearch> m_search;

private:
    void m_CollectCurvedWallPoints(int32_t thickness);
};

// The sides p0-p1 and p1-p2 of the shape, less the internal thickness, are
// both longer than 250.
bool IsQuickDrawShapeLargeEnough(CQVRBaseApp_Edit& editor, const QuickDraw& quickDraw);

} // namespace Tarvex::editor::quickdraw
