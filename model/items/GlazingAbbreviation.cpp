/*
 * Turns a glazing code into a fixed label by one stateless switch; code 4 has no case and gives
 * "Sgl".
 */
#include "model/items/GlazingAbbreviation.h"

std::string GlazingAbbreviation(int32_t glazingType)
{
    switch (glazingType) {
    case 1:
        return "None";
    case 2:
        return "Half";
    case 3:
        return "Part";
    case 5:
        return "Dbl";
    case 6:
        return "Trpl";
    case 7:
        return "Sec";
    case 8:
        return "SecLo";
    default:
        return "Sgl";
    }
}
