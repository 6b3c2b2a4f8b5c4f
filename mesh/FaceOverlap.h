#pragma once

// The pieces of the test that no two faces of a mesh overlap, shared by the
// test over every face (Mesh::m_CheckFacesDoNotOverlap) and the one that
// looks again only at faces changed since a test passed (MeshSoundRecord).
//
// The test takes each face, in the order of the face list, as a subject and
// intersects it with the non-zero fill of the later faces whose boxes share
// an area with its own, adding them one by one in list order; the faces
// overlap when an intersection is not empty. Coordinates are taken relative
// to the origin (the mesh's first vertex) in the integer paths.

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "core/ClipperBridge.h"
#include "core/CRealPoint.h"

namespace Tarvex::mesh {

class Mesh;

// The point the test takes coordinates relative to: the mesh's first vertex
// (the plan's origin without vertices).
CRealPoint OverlapTestOrigin(const Mesh& mesh);

// The box of a face's points; a face with a coordinate that is no finite
// number has a box that meets every other, and a face without points has an
// empty box, which meets none.
struct FaceArea {
    double m_left = 0.0;
    double m_top = 0.0;
    double m_right = 0.0;
    double m_bottom = 0.0;
    bool m_empty = true;
    bool m_finite = true;

    static FaceArea Of(const std::vector<CRealPoint>& polygon);
    // True when the two boxes share an area (not only a line or a point).
    bool m_SharesAreaWith(const FaceArea& other) const
    {
        return !m_empty && !other.m_empty && m_left < other.m_right && other.m_left < m_right
            && m_top < other.m_bottom && other.m_top < m_bottom;
    }
};

// True when the subject meets the non-zero fill of the first `count` later
// faces (`later(k)` gives the k-th, in list order) in an area, as the test
// over every face finds it for the subject: a subject without later faces
// is only taken to the integer paths. Throws std::out_of_range when a point
// is beyond their range.
template <typename Later>
bool SubjectMeetsLaterFaces(const std::vector<CRealPoint>& subject, std::size_t count, Later&& later,
                            const CRealPoint& origin)
{
    if (count == 0) {
        if (!RealPolygonFitsClipperFrom(subject, origin))
            throw std::out_of_range("Clipper conversion out of range");
        return false;
    }
    ClipperAccumulatingIntersection intersection(subject, origin);
    for (std::size_t k = 0; k < count; ++k)
        if (intersection.m_AddClipAndIntersect(later(k)))
            return true;
    return false;
}

// The test over every face, on the faces' points in list order; a mesh too
// wide for the integer paths is reported on the standard error stream and
// counts as overlapping.
bool PolygonsDoNotOverlap(const std::vector<std::vector<CRealPoint>>& polygons, const CRealPoint& origin);

} // namespace Tarvex::mesh
