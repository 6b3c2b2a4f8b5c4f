/*
 * Maps kind numbers to fixed English names and holds the list of area group names.
 */
#include "model/PlanNames.h"

std::string GetHyperKindName(int kind)
{
    switch (kind) {
    case 0:
        return "Units";
    case 1:
        return "Appliances";
    case 2:
        return "Floor";
    case 3:
        return "Walls";
    case 4:
        return "Ceiling";
    // Four kinds share this name, so a kind cannot be told from its name.
    case 5:
    case 6:
    case 7:
    case 8:
        return "Suite";
    case 9:
        return "Garage";
    case 10:
        return "Conservatory";
    case 11:
        return "Front";
    case 12:
        return "Left";
    case 13:
        return "Right";
    case 14:
        return "Rear";
    case 15:
        return "Other";
    case 16:
        return "Shape";
    default:
        return "n/a";
    }
}

const std::vector<std::string>& GetSquareAreaGroupNames()
{
    // Built on the first call and then shared by reference; group n stands at index n - 1.
    static const std::vector<std::string> names
        = {"Main", "Garages", "Outbuildings", "Annex", "Balconies", "Roof Terrace"};
    return names;
}
