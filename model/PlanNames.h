#pragma once

#include <string>
#include <vector>

// Fixed English name of a hyper item's kind (section of a room description).
std::string GetHyperKindName(int kind);

// The six built-in square-area group names, groups 1..6 in order.
const std::vector<std::string>& GetSquareAreaGroupNames();
