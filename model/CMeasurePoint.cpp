/*
 * Resolves the weak wall link to a pointer that owns nothing.
 */
#include "model/CMeasurePoint.h"

#include "model/CWall.h"

CWall* CMeasurePoint::m_GetWall() const
{
    auto wall = m_wall.lock();
    return wall.get();
}
