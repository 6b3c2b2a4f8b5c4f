// The program's built-in SVG symbols.

#include "model/items/SvgSymbol.h"

namespace {

// Where both symbols sit: the middle of the picture's top edge on the wall,
// turning with the wall.
constexpr const char* kTopCentreWithWall = R"({"origin":{"x":"center","y":"top"},"rotation":"withWall"})";

// The fire door sign: a dark blue disc with FIRE above DOOR in white
// capitals, the counters of the letters cut out as holes.
constexpr const char* kFireDoor
    = R"(<?xml version="1.0" encoding="utf-8"?>
<svg version="1.1" xmlns="http://www.w3.org/2000/svg" viewBox="-129.957 -170.569 637.177 641.69">
<circle cx="187.917" cy="151.25" r="318" fill="#000D86"/>
<path fill="#FFFFFF" d="M33.917 -18.841L103.917 -18.841L103.917 3.159L55.917 3.159L55.917 24.705L88.917 24.705L88.917 46.705L55.917 46.705L55.917 90.25L33.917 90.25ZM123.917 -18.841L147.917 -18.841L147.917 90.25L123.917 90.25ZM167.917 -18.841L223.917 -18.841L247.917 3.159L247.917 19.159L225.917 41.159L189.917 41.159L189.917 90.25L167.917 90.25ZM189.917 3.159L189.917 19.159L217.917 19.159L225.917 11.159L225.917 11.159L217.917 3.159ZM203.917 31.159L227.917 31.159L251.917 90.25L225.917 90.25ZM271.917 -18.841L341.917 -18.841L341.917 3.159L293.917 3.159L293.917 24.705L331.917 24.705L331.917 46.705L293.917 46.705L293.917 68.25L341.917 68.25L341.917 90.25L271.917 90.25ZM-10.083 162L39.917 162L69.917 192L69.917 244L39.917 274L-10.083 274ZM11.917 184L11.917 252L31.917 252L47.917 236L47.917 200L31.917 184ZM117.917 162L147.917 162L175.917 190L175.917 246L147.917 274L117.917 274L89.917 246L89.917 190ZM123.917 184L111.917 196L111.917 240L123.917 252L141.917 252L153.917 240L153.917 196L141.917 184ZM223.917 162L253.917 162L281.917 190L281.917 246L253.917 274L223.917 274L195.917 246L195.917 190ZM229.917 184L217.917 196L217.917 240L229.917 252L247.917 252L259.917 240L259.917 196L247.917 184ZM301.917 162L357.917 162L381.917 184L381.917 201.6L361.917 223.6L385.917 274L359.917 274L337.917 223.6L323.917 223.6L323.917 274L301.917 274ZM323.917 184L323.917 201.6L351.917 201.6L359.917 193.6L359.917 192L351.917 184Z"/>
</svg>
)";

// A test drawing: a rounded rectangle, a circle and a curved blob.
constexpr const char* kSample
    = R"(<svg width="1060" height="536" viewBox="0 0 1060 536" fill="none" xmlns="http://www.w3.org/2000/svg">
<rect x="5" y="5" width="1050" height="526" rx="104" fill="#E1CACA" stroke="black" stroke-width="10"/>
<circle cx="213.5" cy="243.5" r="135" fill="white" stroke="#025694" stroke-width="5"/>
<path d="M774 90C774 90 627.391 96.7004 562.5 153.5C476.38 228.882 484.5 436 484.5 436C484.5 436 791.805 509.237 869 378.5C898.959 327.762 914.349 289.319 903 231.5C888.598 158.124 774 90 774 90Z" fill="#3363AC" stroke="black" stroke-width="10"/>
</svg>
)";

} // namespace

void AddBuiltInSvgSymbols(SvgSymbolTable& table)
{
    table.m_Add("fire-door", std::make_unique<SvgSymbol>(kFireDoor, kTopCentreWithWall));
    table.m_Add("sample", std::make_unique<SvgSymbol>(kSample, kTopCentreWithWall));
}
