#pragma once

#include <cstdint>
#include <memory>

#include "core/CMPoint.h"
#include "core/CQVRObject.h"
#include "model/CMeasurePoint.h"

// A measured length between two points of a room.
class CMeasureLine : public CQVRObject {
public:
    CMeasureLine();

    int32_t m_size = 0;
    std::shared_ptr<CMeasurePoint> m_from;
    std::shared_ptr<CMeasurePoint> m_to;

    // Recomputes and stores the size: with both points on different walls,
    // the distance between those walls along the line; otherwise the
    // straight distance between the points.
    int32_t m_CalcSize();
};
