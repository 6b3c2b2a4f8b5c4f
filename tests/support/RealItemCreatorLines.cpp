// The creator's lines, notes and SVG symbols.

#include "RealItemCreator.h"

namespace tarvex_test {

RealItemCreator::Item RealItemCreator::m_CreateSvg(Tarvex::ItemContext* /*app*/, const std::string& /*name*/)
{
    return {};
}
RealItemCreator::Item RealItemCreator::m_CreateNote() { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateLine() { return {}; }

} // namespace tarvex_test
