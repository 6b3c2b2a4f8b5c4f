#pragma once

// What the stand-in holds for the accounts and plans a person runs it with
// (the tarvex-standin program), so that every step from the log-in to the
// images answers as the service would; a test that walks the same road can
// set up its stand-in the same way.
//
//   GiveAccountItsOwnStyle(state, accountId)
//       the account's own entry in its customer and style list
//       (AccountInfoStore::m_customers, sent as "aCustomers"): one with
//       neither name nor e-mail, id kOwnStyleIdBase + the account id. The
//       editor sends a plan's styles under that id.
//   HoldPlan(state, accountId, planId, text, timeStamp)
//       the plan of the text (any form the program saves or opens) is the
//       account's: listed in its plan list and Fennlock (its address,
//       postcode and client reference read from the text; created and
//       modified at the time stamp, "YYYYMMDDhhmmss"), downloaded
//       (PlanStore), drawn by the render host (m_planTexts), and given an
//       image set of its own: set id and request id are the plan id, its
//       GetPlanInfo names the set, the set answers GetImageRequestID with
//       the plan's first address line, and the replies that name a set for
//       the plan (SetStyle, SetCustomerOrStyleFor3d,
//       SetCustomerOrStyleForPlan) name it too. Held again (a later save),
//       the plan keeps its set and creation time.
//   HoldReceivedPlans(state)
//       every plan received from the program from then on (ReceivePlan) is
//       held as HoldPlan holds it, at the time it arrived.

#include <cstdint>
#include <string>

namespace tarvex_test::standin {

class ServiceState;

constexpr std::int32_t kOwnStyleIdBase = 600000;

void GiveAccountItsOwnStyle(ServiceState& state, std::int32_t accountId);
void HoldPlan(ServiceState& state, std::int32_t accountId, std::int32_t planId, const std::string& text,
              const std::string& timeStamp);
void HoldReceivedPlans(ServiceState& state);

// The time now in UTC as "YYYYMMDDhhmmss".
std::string TimeStampNow();

// The address, postcode and client reference of a plan text: the keys
// "address", "postCode" and "theirReference" of a plan's JSON, or the tags
// ADDRESS, POSTCODE and EXTERNALREF of the description XML the program
// saves (lines of the address joined by " | " there); empty when absent.
struct PlanAddress {
    std::string m_address;
    std::string m_postcode;
    std::string m_theirRef;
};
PlanAddress ReadPlanAddress(const std::string& text);

} // namespace tarvex_test::standin
