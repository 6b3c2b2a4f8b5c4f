// The creator's fittings, fireplaces, radiators, heat pumps and water cylinders.

#include "RealItemCreator.h"

namespace tarvex_test {

// Returns an empty Item whatever the arguments, as the rest of this group does, so asking the
// creator for one of these kinds makes nothing, and a caller has to test the result before using
// it. The parameter names stay in comments because the values go unread, and a named but unused
// parameter can draw a compiler warning.
RealItemCreator::Item RealItemCreator::m_CreateBasin(int32_t /*subType*/, bool /*secondStyle*/) { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateBath(int32_t /*subType*/) { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateCupboardNormal(int32_t /*subType*/) { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateCupboardRoom(int32_t /*subType*/) { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateCustom(int32_t /*subType*/) { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateFireplace(int32_t /*subType*/) { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateGarageDoor() { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateHob(int32_t /*subType*/) { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateRadiator(int32_t /*subType*/) { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateShower(int32_t /*subType*/) { return {}; }
// The name is ignored along with the subtype, so a sink asked for by name gives the same empty
// result as one without.
RealItemCreator::Item RealItemCreator::m_CreateSink(int32_t /*subType*/, const std::string& /*name*/) { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateSpace(int32_t /*subType*/) { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateToilet(int32_t /*subType*/) { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateWall() { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateWorktop() { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateWorktop2() { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateASHP() { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateGSHP() { return {}; }
RealItemCreator::Item RealItemCreator::m_CreateWaterCylinder() { return {}; }

} // namespace tarvex_test
