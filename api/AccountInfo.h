#pragma once

// The account information: which installation, device and version asks, with
// which credential code; the reply says who is logged in, brings a fresh
// access token, the account's details and customer list, whether a new
// version may or must be installed and, now and then, a command from the
// service. Applying it decides whether the editor works online or offline,
// which ids the app state holds and what settings.txt keeps.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "api/ApiCallAction.h"
#include "persistence/CustomerAndStyleInfo.h"

class CQVRBaseApp_Edit;

namespace Tarvex::editor {
class CurrentCycle;
}

namespace Tarvex::editor::api {

// The account information of the last reply, kept by the request layer
// (ApiClient::m_accountInfo) for the rest of the editor.
struct AccountInfo {
    int32_t m_lockStyle = 0;             // "acctLockStyle"
    std::string m_uniqueAccountId;       // "acctUniqueID"
    std::string m_machineId;             // "strMachineID"
    std::string m_accountEmail;          // "strAccountEmail"
    std::string m_officeEmail;           // "strOfficeEmail"
    std::string m_appCommand;            // "strAppCommand"
    int32_t m_totalPlans = 0;            // "nTotalPlans"
    int32_t m_updateLevel = 0;           // "nUpdateLevel"
    std::string m_updateUrl;             // "strUpdateURL"
    bool m_mustUpdate = false;           // "bMustUpdate"
    bool m_loginHashOk = true;           // "bLoginHashOK"
    bool m_accountLocked = false;        // "bIsAccountLocked"
    std::string m_countryCode;           // "strCountryCode"
    std::string m_accountType;           // "strAccountType"
    CustomerAndStyleList m_customers;    // "aCustomers"
    std::string m_logText;               // "strLog"
    bool m_isMasterAccount = false;      // "isMasterAccount"
};

// What a readable reply holds beside the record.
struct AccountInfoReply {
    AccountInfo m_info;
    std::string m_token;       // "strQIRT"
    int32_t m_notLoggedInId = 0; // "NotLoggedInId"
};

// Reads a reply. Every required key must be there with its type (integers
// take any number, clamped to 32 bits, or a boolean); "aCustomers" must read
// whole. Never throws: false, with the reason in `problem`, for anything
// else.
bool ReadAccountInfoReply(const nlohmann::json& reply, AccountInfoReply& out, std::string& problem);

// The commands the service may send with the account information.
inline constexpr const char* kUploadLocalDataCommand = "upload-local-data";
inline constexpr const char* kDeleteLocalDataCommand = "delete-local-data";

// Posts "/qirt/<token>/AccountInfoWithPlatform" (never kept as a retry file,
// 5 s). The follow-up runs once the reply (or the failure) is handled;
// pendingUploads lets an online reply start the waiting uploads.
void RequestAccountInfo(CurrentCycle& cycle, const std::string& machineId, const std::string& token,
                        uint32_t deviceKind, const std::string& credentialCode, std::shared_ptr<CAction> followUp,
                        bool pendingUploads);
// RequestAccountInfo with the editor's installation id, a token of the app
// state's ids, the editor's device kind and "lastloginhash".
void RefreshAccountInfo(CurrentCycle& cycle, std::shared_ptr<CAction> followUp, bool pendingUploads);

class GetAccountInfoResult : public ApiCallAction {
public:
    GetAccountInfoResult(std::shared_ptr<CAction> followUp, bool pendingUploads)
        : m_followUp(std::move(followUp)), m_pendingUploads(pendingUploads)
    {
    }
    bool RunAction(CurrentCycle& cycle) override;

    std::shared_ptr<CAction> m_followUp;
    bool m_pendingUploads = false;

private:
    // A failed request, a refused ("strFailed") or an unreadable reply.
    void m_HandleFailure(CurrentCycle& cycle);
    // "bLoginHashOK" false or a locked account.
    void m_HandleBadLogin(CurrentCycle& cycle, const AccountInfo& info);
};

class ProcessAccountInfo {
public:
    struct Applied {
        std::string email;
        std::string token;
        std::string machineId;
        std::string countryCode;
        std::string forcedUpdateUrl;
        std::string updateUrl;
        CustomerAndStyleList customers;
        std::string appCommand;
        bool pendingUploads = false;
    };
    // Applies a readable reply: settings, the online or offline branch, the
    // pending uploads and the update prompts.
    static void m_Apply(CurrentCycle& cycle, const Applied& applied);
    // After a failed request: the offline branch, with no setting, e-mail or
    // installation id changed.
    static void m_ApplyFailure(CurrentCycle& cycle);
    // Asks Yes/No before a command of the service runs; anything but the two
    // commands does nothing.
    static void m_AskAppCommand(CurrentCycle& cycle, const std::string& command);
    // Deletes the data folder's plain files except "ApiCallsMade.json",
    // the preview picture file and the open plan's auto-save files, and the offline
    // folder's files except offline plans that wait for their upload. A file
    // that cannot be deleted stays.
    static void m_DeleteLocalData(CQVRBaseApp_Edit& app);
    // Whether an update address may be offered: https with a host, no blanks
    // or control characters.
    static bool m_IsUpdateAddress(const std::string& url);

    // Opens the download address of the new version, then quits without the
    // save question (the auto-save files stay for the next start).
    class UpdateNow : public CAction {
    public:
        explicit UpdateNow(std::string url) : m_url(std::move(url)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::string m_url;
    };
};

} // namespace Tarvex::editor::api
