#pragma once

// Deleting a split point: a click on a mesh vertex in the middle of a
// straight wall opens a small menu beside it with "Delete split", which
// removes the vertex, joins the edges on either side and rebuilds the walls
// of the rooms around it. The menu and its action hold the vertex weakly and
// do nothing once it has gone.

#include <memory>
#include <vector>

#include "editor/CAction.h"
#include "editor/menus/ItemMenuRows.h"

namespace Tarvex::mesh {
class MeshFace;
class MeshVertex;
} // namespace Tarvex::mesh

namespace Tarvex::editor {

class SplitEdgeMenu : public CItemMenu {
public:
    explicit SplitEdgeMenu(std::weak_ptr<mesh::MeshVertex> vertex) : m_vertex(std::move(vertex)) { }
    bool IsClickOnTarget(const ClickItem& /*target*/) const override { return false; }
    // The 20 by 20 pixel square centred on the vertex.
    CMRect GetItemRect(CQVRBaseApp_Edit& editor) override;
    bool IsValid() const override { return !m_vertex.expired(); }
    void BuildMenu(CQVRBaseApp_Edit& editor) override;

    std::weak_ptr<mesh::MeshVertex> m_vertex;
};

// Removes the vertex when the walls run straight through it; marks the plan
// changed with "Delete split" when the mesh changed.
class DeleteSplits : public CAction {
public:
    explicit DeleteSplits(std::weak_ptr<mesh::MeshVertex> vertex) : m_vertex(std::move(vertex)) { }
    bool RunAction(CurrentCycle& cycle) override;
    std::weak_ptr<mesh::MeshVertex> m_vertex;
};

// In every face, the edge ending at the vertex and the one leaving it point
// the same way within a degree (and so do their opposite edges when both
// have one); whole turns do not count.
bool IsStraightThroughVertex(const std::vector<mesh::MeshFace*>& faces, const mesh::MeshVertex& vertex);

// Opens the split menu for the vertex, closing the menu open before.
void OpenSplitEdgeMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<mesh::MeshVertex>& vertex);

} // namespace Tarvex::editor
