#pragma once

// What the heat-loss section menu, its actions and its pads share: the
// label's edge and room, the user's splits of an edge or of a run, the
// run's length, and writing an edge's entries back as one undo step.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/epc/HeatLossEntries.h"
#include "render/DrawDataInEditor.h"

class CQVRBaseApp_Edit;
class CRoom;

namespace Tarvex::editor {

// The edge that holds the entries of the label's straight; null once gone.
std::shared_ptr<mesh::MeshEdge> LabelEdge(const HeatLossSectionLabel& label);

// The user's splits whose edge is the edge, in list order.
std::vector<std::shared_ptr<HeatLossInfoUserSplit>> SplitsOfEdge(CQVRBaseApp_Edit& editor,
                                                                  const mesh::MeshEdge& edge);

// Orders the editor's splits by edge, section start and position.
void OrderHeatLossSplits(std::vector<std::shared_ptr<HeatLossInfoUserSplit>>& splits);

// The labelled piece of its run, as distances from the run's start: where it
// begins (none for the first piece) and where it ends (none for the last);
// none at all when the label's split is no longer one of the run's splits.
struct RunPiece {
    std::optional<double> from;
    std::optional<double> to;
};
std::optional<RunPiece> LabelPiece(CQVRBaseApp_Edit& editor, const HeatLossSectionLabel& label);

// The run's length as its label shows it: 0 for an excluded run, else its
// stored length (a curved run) or its measured length, rounded.
int32_t CurrentRunLength(const mesh::MeshHeatLossInfo& run);

// From the first run's start to the last run's end of the wall of the
// label's edge on its floor, truncated; none when the wall has no run.
std::optional<int32_t> WallRunsLength(CQVRBaseApp_Edit& editor, const HeatLossSectionLabel& label);

// Replaces the edge's entries by the edited ones and marks the plan changed
// with the undo label.
void StoreEntries(CQVRBaseApp_Edit& editor, mesh::MeshEdge& edge, HeatLossEntries entries,
                  const std::string& undoLabel);

// Closes the item menu, brings the toolbars and hint up to date and redraws.
void CloseSectionMenu(CQVRBaseApp_Edit& editor);

} // namespace Tarvex::editor
