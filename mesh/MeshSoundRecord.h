#pragma once

// The faces of a mesh as the last validity check that passed found them, so
// that the next check looks again only at what changed since.
//
// The face part of the check (Mesh::m_CheckFacesAreSound) is two tests: each
// face's ring (MeshFace::m_CheckEdgeRing) and the faces' overlap (see
// FaceOverlap.h). For a face whose walk from its first edge comes back to
// that edge, both depend on nothing but the points of its ring in walk
// order, the points of the faces whose boxes share an area with its box,
// their order in the face list, and the mesh's first vertex (the overlap
// test's origin): the ring test on the points alone; the overlap test takes
// each face as a subject with the later of those faces, in list order. The
// record keeps, for every face of the mesh as that check left it, its ring's
// points (the face itself only as a hint for finding its record again), in
// list order, with a grid of their boxes.
//
// The next check walks every face's ring and compares its points with the
// face's record, bit for bit. A face whose points are the same and whose
// place among the faces that stayed the same keeps the order it had is
// unchanged. The faces to test again are the changed or new faces, and every
// unchanged face whose list of later faces now differs: a changed or new face
// after it, or a face gone (removed or changed) that lay after it, shares an
// area with its box. Every other face would be tested, by the check of every
// face, on the same points with the same later faces in the same order from
// the same origin as when it passed: the test is the same computation and
// passes again. The faces found so are tested as that check tests them, and
// the changed or new faces' rings too; when all pass the record is brought up
// to date. Whenever this cannot be told so (the origin moved, a ring that
// does not close, unchanged faces out of their order, too many changes, a
// face reaching over many grid cells) or a test fails, the caller checks
// every face, which gives the answer.
//
// Nothing in the record depends on how the mesh got to its state: no edit
// needs to tell it anything, and a record may be handed to a mesh built anew
// for the same floor, whose faces are compared with it as any others.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/CRealPoint.h"
#include "mesh/FaceOverlap.h"

namespace Tarvex::mesh {

class Mesh;
class MeshFace;

// The points of the face's ring from its first edge, as
// MeshFace::m_GetVertexPoints gives them, into points; true when the walk
// comes back to the first edge within as many steps as the mesh has edges,
// the first edge belonging to the mesh (a ring the walks of the ring test
// and of m_GetVertexPoints go round whole), false otherwise.
bool CollectClosedRingPoints(const MeshFace& face, const Mesh& mesh, std::vector<CRealPoint>& points);

class MeshSoundRecord {
public:
    // The record of the mesh whose faces, with these points (each face's
    // closed ring, in list order), were just found sound by the check of
    // every face; null when such a record would not serve (fewer than two
    // faces). Its grid is made at its first look.
    static std::shared_ptr<MeshSoundRecord> Make(const Mesh& mesh, std::vector<std::vector<CRealPoint>>&& polygons);

    // True when the check of every face would find the mesh's faces sound
    // (no overlap, every ring sound), found by testing only the faces that
    // differ from the record and the faces near them; the record then holds
    // the mesh as it is. False when that could not be told so: the record
    // stays as it was and the caller checks every face.
    bool m_FindSound(const Mesh& mesh);

    // What the last m_FindSound did, for tests and measurements: whether it
    // answered, and how many faces it found changed or new, and tested as
    // overlap subjects.
    struct LastLook {
        bool answered = false;
        std::size_t changedFaces = 0;
        std::size_t goneFaces = 0;
        std::size_t subjects = 0;
    };
    const LastLook& m_GetLastLook() const { return m_lastLook; }

private:
    struct Slot {
        const MeshFace* face = nullptr;
        std::vector<CRealPoint> polygon;
        FaceArea area;
        // Place in the face list when the record was last brought up to date.
        std::size_t position = 0;
        // The grid cells of the box widened by a unit; a wide slot is in no
        // cell and is compared with every box.
        int64_t cellLeft = 0, cellTop = 0, cellRight = 0, cellBottom = 0;
        bool wide = false;
        bool live = false;
    };
    struct Cells {
        int64_t left = 0, top = 0, right = 0, bottom = 0;
        bool wide = false;
    };

    Cells m_CellsOf(const FaceArea& area) const;
    void m_Place(uint32_t slot);
    void m_Unplace(uint32_t slot);
    // Calls visit with each live slot whose cells or wideness may let its box
    // share an area with a box of these cells, each once.
    template <typename Visit> void m_ForSlotsNear(const Cells& cells, Visit&& visit);

    CRealPoint m_origin;
    double m_cell = 1.0;
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_freeSlots;
    // The slot of each face, in list order.
    std::vector<uint32_t> m_order;
    std::unordered_map<uint64_t, std::vector<uint32_t>> m_grid;
    std::vector<uint32_t> m_wide;
    // False until the slots are put in the grid (at the first look).
    bool m_placed = false;
    // Scratch of the searches: the search that last visited each slot.
    std::vector<uint32_t> m_visited;
    uint32_t m_search = 0;
    LastLook m_lastLook;
};

} // namespace Tarvex::mesh
