#pragma once

// A partner app's plans on the stand-in service:
//   POST /integration/checkifplanexists  body {"AppName", "Email",
//        "SurveyId"} (texts, else 400); kept in m_lookUps. 200
//        {"strFailed": "", "planId"}: the highest id of the plans of the
//        account of that e-mail whose client reference is the survey id
//        (the Fennlock's "theirRef", FennlockRoutes.h), 0 when none;
//        {"strFailed": "WrongAccountForThisPlan"} when only another account
//        holds such a plan, {"strFailed": "No such account"} for an e-mail
//        of no account.
//   POST /extapp/saved/  a partner app's plan was saved: a JSON object
//        with an integer "PlanId" (else 400), kept in m_savedNotices; 200
//        {"strFailed": ""}.
// ("/extapp/finished/" is with the received plans, ReceivePlanRoutes.h.)

#include <vector>

#include <nlohmann/json.hpp>

namespace tarvex_test::standin {

struct PartnerStore {
    std::vector<nlohmann::json> m_lookUps;
    std::vector<nlohmann::json> m_savedNotices;
};

} // namespace tarvex_test::standin
