/*
 * Turns a heat-loss type number into its fixed text key; numbers without one, such as 5, give an
 * empty string.
 */
#include "persistence/HeatLossKeys.h"

namespace Tarvex {

std::string HeatLossTypeToKey(std::int32_t type)
{
    switch (type) {
    case 0:
        return "heat_loss";
    case 1:
        return "party";
    case 2:
        return "alternative";
    case 3:
        return "heated_corridor";
    case 4:
        return "unheated_corridor";
    case 6:
        return "glazed";
    default:
        return std::string();
    }
}

} // namespace Tarvex
