#pragma once

// The editor's draw data: the root with the editor's heat-loss labels and
// leader records, and the floor and room records that carry the editor's
// overlays.

#include <memory>
#include <vector>

#include "core/CRealPoint.h"
#include "drawing/TextLabel.h"
#include "render/DrawData.h"

namespace Tarvex::editor {

// The label of one heat-loss section: its laid-out text label and the
// colours it is drawn in.
struct HeatLossSectionLabel {
    TextLabel label;
    LabelColours colours;
};

// A leader drawn from a point: the point and two further values.
struct LeaderRecord {
    CRealPoint point;
    double first = 0.0;
    double second = 0.0;
};

// A floor record of the editor; its overlay lists are filled while the
// frame is prepared.
class DrawDataForFloorInEditor : public DrawDataForFloor {
public:
    using DrawDataForFloor::DrawDataForFloor;

    std::shared_ptr<DrawDataForRoom> CreateDrawDataForRoom(const std::shared_ptr<CRoom>& room) override;
};

// A room record of the editor.
class DrawDataForRoomInEditor : public DrawDataForRoom {
public:
    using DrawDataForRoom::DrawDataForRoom;
};

class DrawDataInEditor : public DrawData {
public:
    using DrawData::DrawData;

    std::shared_ptr<DrawDataForFloor> CreateDrawDataForFloor(const std::shared_ptr<CFloor>& floor) override;

    std::vector<HeatLossSectionLabel> m_heatLossLengthLabels;
    std::vector<HeatLossSectionLabel> m_heatLossHeightLabels;
    std::vector<LeaderRecord> m_leaders;
};

} // namespace Tarvex::editor
