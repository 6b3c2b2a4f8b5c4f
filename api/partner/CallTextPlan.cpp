#include "api/partner/CallText.h"

#include "model/CQVRData.h"

namespace Tarvex::partner {

// The plan keeps no file-name form of its own: the auto-save names are made
// from the address text when they are written.
void IntegrationCallDetails::m_ApplyAddressToPlan(CQVRData& plan) const
{
    plan.m_postCode = postcode;
    plan.m_town = town;
    plan.m_SetAddress(address);
}

} // namespace Tarvex::partner
