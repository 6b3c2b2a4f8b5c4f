#pragma once

// What the mesh's geometry and outline passes leave in it (the faces'
// polygons, the edges' outline and curve points, the blocks' outlines and the
// square-area groups), to check that a pass over part of the mesh left what
// the whole passes give.

#include <gtest/gtest.h>

#include <vector>

#include "core/CRealPoint.h"
#include "mesh/Mesh.h"

namespace tarvex_test {

inline void AddPoints(std::vector<double>& values, const std::vector<CRealPoint>& points)
{
    values.push_back(static_cast<double>(points.size()));
    for (const CRealPoint& point : points) {
        values.push_back(point.m_x);
        values.push_back(point.m_y);
    }
}

// What the geometry and outline passes leave in the mesh, field by field,
// in the mesh's list order; objects by their addresses.
struct DerivedData {
    std::vector<double> facePolygons;
    std::vector<bool> faceCurveFlags;
    std::vector<double> edgeOutlines;
    std::vector<double> edgeCurves;
    std::vector<const void*> outlineFaces;
    std::vector<double> outlinePoints;
    std::vector<const void*> outlineEdges;
    std::vector<double> squareAreaGroups;

    explicit DerivedData(const Tarvex::mesh::Mesh& mesh)
    {
        for (const auto& face : mesh.m_faces) {
            AddPoints(facePolygons, face->m_polygon);
            faceCurveFlags.insert(faceCurveFlags.end(), face->m_polygonCurveFlags.begin(),
                                  face->m_polygonCurveFlags.end());
        }
        for (const auto& edge : mesh.m_edges) {
            AddPoints(edgeOutlines, edge->m_outlinePoints);
            AddPoints(edgeCurves, edge->m_curvePoints);
        }
        for (const auto& outline : mesh.m_outlines) {
            outlineFaces.push_back(nullptr);
            outlineFaces.insert(outlineFaces.end(), outline.m_faces.begin(), outline.m_faces.end());
            for (const auto& polygon : outline.m_polygons)
                AddPoints(outlinePoints, polygon);
            AddPoints(outlinePoints, outline.m_innerPoints);
            AddPoints(outlinePoints, outline.m_outerCorners);
            AddPoints(outlinePoints, outline.m_boundaryLoopPoints);
            for (const auto& loop : outline.m_holeEdgeLoops) {
                outlineEdges.push_back(nullptr);
                for (const auto& edge : loop)
                    outlineEdges.push_back(edge.get());
            }
            outlineEdges.push_back(nullptr);
            for (const auto& edge : outline.m_innerPointEdges)
                outlineEdges.push_back(edge.lock().get());
        }
        for (const auto& [group, outline] : mesh.m_squareAreaGroups) {
            squareAreaGroups.push_back(group);
            squareAreaGroups.push_back(outline.m_area);
            for (const auto& polygon : outline.m_polygons)
                AddPoints(squareAreaGroups, polygon);
        }
    }
};

// The mesh's derived data as the create left it equals what the whole
// passes give on the same mesh.
inline void ExpectAsTheWholePassGives(Tarvex::mesh::Mesh& mesh)
{
    const DerivedData local(mesh);
    mesh.m_CalculateGeometry(mesh.m_GetThicknesses());
    mesh.m_CalculateOutlines();
    mesh.m_RebuildSquareAreaGroupOutlines();
    const DerivedData whole(mesh);
    EXPECT_EQ(local.facePolygons, whole.facePolygons);
    EXPECT_EQ(local.faceCurveFlags, whole.faceCurveFlags);
    EXPECT_EQ(local.edgeOutlines, whole.edgeOutlines);
    EXPECT_EQ(local.edgeCurves, whole.edgeCurves);
    EXPECT_EQ(local.outlineFaces, whole.outlineFaces);
    EXPECT_EQ(local.outlinePoints, whole.outlinePoints);
    EXPECT_EQ(local.outlineEdges, whole.outlineEdges);
    EXPECT_EQ(local.squareAreaGroups, whole.squareAreaGroups);
}

} // namespace tarvex_test
