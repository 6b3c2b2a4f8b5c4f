// The service's replies to a "ReceivePlan" post and offline files given a
// failure record. The first byte picks the status (200 most of the time,
// else one of the others the service gives); the input up to its first NUL
// after that is the reply's text ("$T" standing for a genuine token), the
// rest an offline file's text.
//  - A reply counts as a save only with status 200, no error text, an empty
//    "strFailed" and a token that names an account and a plan id above 0
//    and can go into a request path; its ids are the token's.
//  - A failure record goes into a file only when the file is a JSON object
//    whose "failures" is missing, null or an array; then every other key
//    stays as it was, one record is added at the end, and the new text reads
//    back as the offline file it was (valid stays valid) with the record's
//    ticks as the last failure.

#include "api/AccessToken.h"
#include "api/cloud/OfflineFiles.h"
#include "api/cloud/SaveToServer.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace SaveToServer = Tarvex::editor::SaveToServer;
using Tarvex::editor::cloud::OfflineFileInfo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static constexpr int32_t statuses[] = {200, 200, 200, 200, 0, 400, 401, 404, 500, 502};
    const int32_t status = statuses[data[0] % (sizeof(statuses) / sizeof(statuses[0]))];
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t cut = input.find('\0');
    // "$T" in the reply stands for a genuine token (account 5, plan 77), which
    // the fuzzer could not find on its own.
    std::string replyText = input.substr(0, cut);
    for (size_t at = replyText.find("$T"); at != std::string::npos; at = replyText.find("$T", at))
        replyText.replace(at, 2, CreateQIRT(5, 77, 3));
    const std::string fileText = cut == std::string::npos ? std::string() : input.substr(cut + 1);

    SaveToServer::SaveAndContinueResult result;
    result.m_statusCode = status;
    result.m_jsonReply = nlohmann::json::parse(replyText, nullptr, false);
    if (result.m_jsonReply.is_discarded())
        result.m_jsonReply = nullptr;
    result.m_textReply = replyText;
    if (data[0] & 0x80)
        result.m_errorText = "the request failed";

    const SaveToServer::SavedPlan saved = SaveToServer::ReadSaveReply(result);
    if (saved.saved) {
        const nlohmann::json& reply = result.m_jsonReply;
        if (status != 200 || !result.m_errorText.empty() || !reply.is_object())
            __builtin_trap();
        if (reply.contains("strFailed") && reply["strFailed"] != "")
            __builtin_trap();
        if (!reply.contains("strNewQIRT") || !reply["strNewQIRT"].is_string() || reply["strNewQIRT"] != saved.token)
            __builtin_trap();
        const QIRTIds ids = CheckQIRT(saved.token);
        if (saved.accountId <= 0 || saved.planId <= 0 || ids.accountId != saved.accountId || ids.planId != saved.planId
            || !IsPathSafeQIRT(saved.token))
            __builtin_trap();
    }

    const uint32_t ticks = 123456789u + static_cast<uint32_t>(size);
    const SaveToServer::FailureRecorded recorded
        = SaveToServer::AddFailureRecord(fileText, result, int64_t(1772366400) * 10000000, ticks);
    const nlohmann::json before = nlohmann::json::parse(fileText, nullptr, false);
    const bool takes = !before.is_discarded() && before.is_object()
        && (!before.contains("failures") || before["failures"].is_null() || before["failures"].is_array());
    if (takes != !recorded.text.empty())
        __builtin_trap();
    if (!takes)
        return 0;
    const nlohmann::json after = nlohmann::json::parse(recorded.text, nullptr, false);
    if (after.is_discarded() || !after.is_object() || !after["failures"].is_array())
        __builtin_trap();
    const size_t earlier = before.contains("failures") && before["failures"].is_array() ? before["failures"].size() : 0;
    if (after["failures"].size() != earlier + 1 || recorded.failures != earlier + 1)
        __builtin_trap();
    const nlohmann::json& record = after["failures"].back();
    if (record["ticks"] != ticks || record["m_status"] != static_cast<uint32_t>(status < 0 ? 0 : status))
        __builtin_trap();
    // Only "failures" changed: the text held valid UTF-8 (else the dump
    // replaced what was not), so compare the keys when it reads back whole.
    nlohmann::json rest = after;
    rest.erase("failures");
    nlohmann::json restBefore = before;
    restBefore.erase("failures");
    if (rest.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
        != restBefore.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
        __builtin_trap();
    // Texts that are not valid UTF-8 are written with replacements: the
    // file then reads back with those.
    bool validUtf8 = true;
    try {
        (void)before.dump();
    } catch (const nlohmann::json::exception&) {
        validUtf8 = false;
    }
    const OfflineFileInfo read = OfflineFileInfo::m_FromText("a.offline-json", fileText);
    const OfflineFileInfo reread = OfflineFileInfo::m_FromText("a.offline-json", recorded.text);
    if (read.valid && (!reread.valid || reread.lastFailureTicks != ticks))
        __builtin_trap();
    if (read.valid && validUtf8 && reread.planText != read.planText)
        __builtin_trap();
    return 0;
}
