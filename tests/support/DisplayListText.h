#pragma once

// Readable forms of points, rectangles and display lists, for comparing what
// a list holds with what a test expects.

#include <string>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "drawing/CMetaDraw.h"

namespace tarvex_test {

// "(x,y)" of a point given as two numbers.
std::string PointText(double x, double y);
// "(x,y)" of a plan point.
std::string P(const CMPoint& p);
// "(left,top,right,bottom)" of a plan rectangle.
std::string R(const CMRect& r);

// One line per record, a polygon (start, lines, end) collapsed to one line
// with its vertices.
std::vector<std::string> Describe(const CMetaDraw& list);

} // namespace tarvex_test
