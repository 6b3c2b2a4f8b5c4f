#pragma once

#include <cstdint>
#include <memory>

#include "core/CMPoint.h"
#include "core/CQVRObject.h"
#include "model/ModelForward.h"

// One end of a measure line: the measured point, the position of its handle
// and the wall it is attached to.
class CMeasurePoint : public CQVRObject {
public:
    CMPoint m_measurePoint;
    CMPoint m_labelPosition;
    int32_t m_isModified = 0;
    int32_t m_type = 0;
    std::weak_ptr<CWall> m_wall;

    // The attached wall, null when unattached or gone.
    CWall* m_GetWall() const;
};
