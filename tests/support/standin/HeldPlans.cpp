#include "tests/support/standin/HeldPlans.h"

#include <algorithm>
#include <ctime>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/standin/AccountRoutes.h"
#include "tests/support/standin/FennlockRoutes.h"
#include "tests/support/standin/ImageExportRoutes.h"
#include "tests/support/standin/PlanRoutes.h"
#include "tests/support/standin/ReceivePlanRoutes.h"
#include "tests/support/standin/ServiceState.h"

namespace tarvex_test::standin {

namespace held_plans {

// Works in one pass over the input and never rescans what it wrote, so "&amp;lt;" becomes "&lt;"
// and not "<". An ampersand that starts none of the five entities is copied as it stands.
std::string Unescaped(std::string text) {
    static const std::pair<const char*, char> entities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}};
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool replaced = false;
        for (const auto& [entity, c] : entities) {
            const std::string_view name(entity);
            if (text.compare(i, name.size(), name) == 0) {
                out += c;
                // One less than the entity's length, because the loop's own ++i takes the last
                // step.
                i += name.size() - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            out += text[i];
        }
    }
    return out;
}

// The text of the first <TAG>...</TAG> of the XML; "" when there is none.
std::string TagText(const std::string& xml, const std::string& tag) {
    // Matches the bare tag, so an element written with attributes is not found.
    const std::string open = "<" + tag + ">";
    const std::size_t start = xml.find(open);
    if (start == std::string::npos) {
        return "";
    }
    const std::size_t end = xml.find("</" + tag + ">", start + open.size());
    return end == std::string::npos ? "" : Unescaped(xml.substr(start + open.size(), end - start - open.size()));
}

// The address's first line, as the set's short address.
std::string FirstLine(const std::string& address) {
    // find gives npos, the largest size_t, for an absent separator, so min ignores it. For "1 High
    // St | Leeds" the end drops from 17 to 9 and "1 High St" is left.
    std::size_t end = address.size();
    for (const char* separator : {"\r", "\n", " | "}) {
        end = std::min(end, address.find(separator));
    }
    return address.substr(0, end);
}

} // namespace held_plans

PlanAddress ReadPlanAddress(const std::string& text) {
    PlanAddress read;
    // With exceptions off, text that is not JSON gives a discarded value, which is no object, and
    // so falls through to the XML reading below.
    const nlohmann::json plan = nlohmann::json::parse(text, nullptr, false);
    if (plan.is_object()) {
        // A missing key and a value that is not a string both read as empty, so a null address
        // does not throw.
        const auto field = [&](const char* key) {
            const auto value = plan.find(key);
            return value != plan.end() && value->is_string() ? value->get<std::string>() : std::string();
        };
        read.m_address = field("address");
        read.m_postcode = field("postCode");
        read.m_theirRef = field("theirReference");
        return read;
    }
    read.m_address = held_plans::TagText(text, "ADDRESS");
    read.m_postcode = held_plans::TagText(text, "POSTCODE");
    read.m_theirRef = held_plans::TagText(text, "EXTERNALREF");
    return read;
}

std::string TimeStampNow() {
    const std::time_t now = std::time(nullptr);
    // tm counts years from 1900 and months from 0, hence the additions below; the padding keeps
    // each stamp 14 digits long, so March (2) gives "03".
    std::tm utc{};
    gmtime_r(&now, &utc);
    const auto digits = [](int value, std::size_t width) {
        std::string text = std::to_string(value);
        text.insert(0, text.size() < width ? width - text.size() : 0, '0');
        return text;
    };
    return digits(utc.tm_year + 1900, 4) + digits(utc.tm_mon + 1, 2) + digits(utc.tm_mday, 2) +
           digits(utc.tm_hour, 2) + digits(utc.tm_min, 2) + digits(utc.tm_sec, 2);
}

void GiveAccountItsOwnStyle(ServiceState& state, std::int32_t accountId) {
    nlohmann::json& list = state.m_Extension<AccountInfoStore>().m_customers[accountId];
    // An account without a list yet gets an empty array first, since the loop and push_back below
    // rely on one.
    if (!list.is_array()) {
        list = nlohmann::json::array();
    }
    const std::int32_t id = kOwnStyleIdBase + accountId;
    for (const auto& entry : list) {
        // Makes a repeated call harmless: account 42 gets id 600042 once, however often this runs.
        if (entry.value("nID", 0) == id) {
            return;
        }
    }
    list.push_back({{"nID", id}, {"strEmail", ""}, {"strName", ""}});
}

void HoldPlan(ServiceState& state, std::int32_t accountId, std::int32_t planId, const std::string& text,
              const std::string& timeStamp) {
    const PlanAddress address = ReadPlanAddress(text);
    std::vector<FennlockPlan>& listed = state.m_Extension<FennlockStore>().m_plans;
    const auto known = std::find_if(listed.begin(), listed.end(),
                                    [&](const FennlockPlan& plan) { return plan.m_planId == planId; });
    if (known == listed.end()) {
        listed.push_back(
            {accountId, planId, address.m_address, address.m_postcode, timeStamp, timeStamp, address.m_theirRef, 0});
    } else {
        // The creation stamp is left out here on purpose: a plan held again changes only its
        // modified time.
        known->m_accountId = accountId;
        known->m_address = address.m_address;
        known->m_postcode = address.m_postcode;
        known->m_theirRef = address.m_theirRef;
        known->m_modified = timeStamp;
    }

    ImageExportStore& sets = state.m_Extension<ImageExportStore>();
    // The plan id doubles as set id and request id, so no separate numbering is needed. Both
    // entries are overwritten on each call, which lets the short address follow a changed plan.
    sets.m_planSets[planId] = planId;
    sets.m_sets[planId] = {planId, held_plans::FirstLine(address.m_address)};

    StoredPlan& stored = state.m_Extension<PlanStore>().m_plans[planId];
    stored.m_accountId = accountId;
    stored.m_text = text;
    // Filled on the first hold only, so changes made to the plan's info since then survive a later
    // save.
    if (stored.m_info.is_null()) {
        stored.m_info = DefaultPlanInfo();
        stored.m_info["setId"] = planId;
    }
    state.m_planTexts[planId] = text;
}

void HoldReceivedPlans(ServiceState& state) {
    // The callback captures nothing and works on the state handed to it, so it holds no reference
    // to the state given here.
    state.m_Extension<ReceivedPlans>().m_onReceived = [](ServiceState& held, std::int32_t accountId,
                                                         std::int32_t planId, const std::string& text) {
        HoldPlan(held, accountId, planId, text, TimeStampNow());
    };
}

} // namespace tarvex_test::standin
