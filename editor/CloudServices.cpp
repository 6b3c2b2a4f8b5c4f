// The cloud role's neutral answers, the editor's hooks that ask the role, and
// the file-name form of plan GUIDs.

#include "editor/CloudServices.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/Compression.h"
#include "editor/EditorRoles.h"
#include "model/CQVRData.h"
#include "model/json/PlanJson.h"

namespace Tarvex::editor {

CloudServices::CloudServices() = default;
CloudServices::~CloudServices() = default;

CQVRBaseApp_Edit::FoundAutoSave CloudServices::m_CheckAutoSaves(CQVRBaseApp_Edit& /*editor*/) { return {}; }

// Replaces the contents of the editor's current plan, which must exist, with the saved one. The
// first character tells the two forms apart: an opening brace means plain JSON, and anything else
// is inflated first.
void CloudServices::m_OpenAutoSave(CQVRBaseApp_Edit& editor, const std::string& /*name*/, const std::string& data)
{
    // An auto-save holds compressed plan JSON; an older one plain JSON.
    const std::string text = !data.empty() && data.front() == '{' ? data : InflateString(data);
    // A refused load becomes an exception, so the caller learns of it in the same way as of an
    // error thrown while inflating or parsing.
    if (!editor.m_LoadDataFromJson(*editor.m_GetData(), Tarvex::plan_json::ParsePlanText(text)))
        throw std::runtime_error("the auto-save is not a plan that can be opened");
}

// Logs the failure, then queues an account request that carries the start screen as its follow-up
// action. The saved data itself is not used.
void CloudServices::m_FailedAutoSave(CQVRBaseApp_Edit& editor, const std::string& name,
                                     const std::string& explanation, const std::string& /*data*/)
{
    editor.m_AddToErrorLog("AutoSave::m_FailedAutoSave - " + name + "\r\n" + explanation);
    editor.m_QueueActionWithSource(std::make_shared<CQVRBaseApp_Edit::GetAccountInfoAction>(
                                       std::make_shared<CQVRBaseApp_Edit::ShowStartScreen>(false)),
                                   "AutoSave::m_FailedAutoSave");
}

void CloudServices::m_ClearAutoSaves(CQVRBaseApp_Edit& /*editor*/) { }

// The null pointer means there is no upload to run, so a caller has to check the result before
// using it.
std::shared_ptr<CAction> CloudServices::m_MakeUploadJsonAutoSave(CQVRBaseApp_Edit& /*editor*/,
                                                                 std::string /*compressed*/)
{
    return {};
}

std::string CloudServices::m_SaveOffline(CQVRBaseApp_Edit& /*editor*/, int32_t /*saveType*/) { return {}; }

bool CloudServices::m_UploadNextOfflineFile(CurrentCycle& /*cycle*/) { return false; }

void CloudServices::m_UploadLocalDataFiles(CurrentCycle& /*cycle*/) { }

namespace {

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Checks only the layout, 36 characters with hyphens at 8, 13, 18 and 23 and hex digits elsewhere;
// the version digits are not looked at.
bool HasGuidShape(std::string_view text, bool lowerOnly)
{
    if (text.size() != 36)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-')
                return false;
        } else if (!IsLowerHex(c) && (lowerOnly || !(c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

// 64-bit FNV-1a over the bytes, from the given start value.
uint64_t Fnv1a(std::string_view text, uint64_t hash)
{
    // Bytes are read as unsigned: a signed char of 0x80 or above would be sign-extended and change
    // the upper bits of the hash, giving other names on other platforms.
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

} // namespace

// Upper-case digits are refused, so a GUID holding them must go through GuidForFileName before it
// passes here.
bool IsFileNameGuid(std::string_view text) { return HasGuidShape(text, true); }

// The same text gives the same name each time, and a result passed in again comes back unchanged.
// GUIDs that differ only in case share one name; a GUID in braces has 38 characters and is hashed
// like any other text.
std::string GuidForFileName(std::string_view guid)
{
    std::string result;
    if (HasGuidShape(guid, false)) {
        result.assign(guid);
        for (char& c : result)
            if (c >= 'A' && c <= 'F')
                c = static_cast<char>(c - 'A' + 'a');
        return result;
    }
    // Any other text: 128 bits of two hashes, written as a GUID. The length
    // goes into the second hash, so texts that differ only in trailing bytes
    // that the first hash folds alike still part.
    const std::array<uint64_t, 2> halves
        = {Fnv1a(guid, 14695981039346656037ULL), Fnv1a(guid, 0x9e3779b97f4a7c15ULL ^ guid.size())};
    static constexpr char kDigits[] = "0123456789abcdef";
    for (int half = 0; half < 2; ++half)
        for (int shift = 60; shift >= 0; shift -= 4) {
            // The length counts hyphens already written, so they land where HasGuidShape expects
            // them: eight digits, a hyphen at 8, then four digits bring the length to 13 for the
            // next. The 32 digits and 4 hyphens make 36 characters.
            const std::size_t at = result.size();
            if (at == 8 || at == 13 || at == 18 || at == 23)
                result += '-';
            result += kDigits[(halves[static_cast<std::size_t>(half)] >> shift) & 0xF];
        }
    return result;
}

} // namespace Tarvex::editor

namespace {

Tarvex::editor::CloudServices& CloudRoleIn(std::shared_ptr<Tarvex::editor::CloudServices>& slot)
{
    // The slot is taken by reference, so the default role made on first use is stored and later
    // calls get the same object.
    if (!slot)
        slot = std::make_shared<Tarvex::editor::CloudServices>();
    return *slot;
}

} // namespace

Tarvex::editor::CloudServices& CQVRBaseApp_Edit::m_GetCloudServices() { return CloudRoleIn(m_roles.cloud); }

void CQVRBaseApp_Edit::m_SetCloudServices(std::shared_ptr<Tarvex::editor::CloudServices> services)
{
    // An empty pointer is allowed: the next m_GetCloudServices then creates the default role.
    // References obtained earlier do not keep the replaced role alive.
    m_roles.cloud = std::move(services);
}

CQVRBaseApp_Edit::FoundAutoSave CQVRBaseApp_Edit::m_CheckAutoSaves() { return m_GetCloudServices().m_CheckAutoSaves(*this); }

void CQVRBaseApp_Edit::m_OpenAutoSave(const std::string& name, const std::string& data)
{
    m_GetCloudServices().m_OpenAutoSave(*this, name, data);
}

void CQVRBaseApp_Edit::m_FailedAutoSave(const std::string& name, const std::string& explanation,
                                        const std::string& data)
{
    m_GetCloudServices().m_FailedAutoSave(*this, name, explanation, data);
}

void CQVRBaseApp_Edit::m_ClearAutoSaves() { m_GetCloudServices().m_ClearAutoSaves(*this); }

std::shared_ptr<CAction> CQVRBaseApp_Edit::m_MakeUploadJsonAutoSave(std::string compressed)
{
    return m_GetCloudServices().m_MakeUploadJsonAutoSave(*this, std::move(compressed));
}
