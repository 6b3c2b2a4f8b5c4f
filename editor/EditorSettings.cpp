// The editor's settings file, its configuration and the small option
// questions other parts of the program ask of it.

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/ApiKeys.h"
#include "core/CCommonFile.h"
#include "core/NumberFormat.h"
#include "core/TextHelpers.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"

namespace {

// The whole file; "" when it does not exist. A path that holds something
// else than a readable file of sane size throws.
std::string ReadExistingFile(const std::string& path)
{
    using Status = CCommonFile::FileRead::Status;
    // The read reports its outcome as a status, which the switch turns into text, an empty string
    // or an exception. Callers therefore need to handle just two cases: a string or a throw.
    CCommonFile::FileRead file = CCommonFile::m_ReadFile(path, CCommonFile::s_textFileBytes);
    switch (file.status) {
    case Status::read:
        // The move is needed because a member of a local is not moved by itself on return; without
        // it the whole text would be copied.
        return std::move(file.bytes);
    case Status::cannotOpen: {
        // Only a file that is there and cannot be opened is an error.
        std::error_code ec;
        const auto status = std::filesystem::status(path, ec);
        // A path whose status cannot be queried is treated like a missing file and gives "", not
        // an error.
        if (ec || status.type() == std::filesystem::file_type::not_found)
            return std::string();
        throw std::runtime_error("the file cannot be opened");
    }
    case Status::notAFile:
        throw std::runtime_error(file.error == EISDIR ? "the path is a folder" : "the path is not a file");
    case Status::tooLarge:
        throw std::runtime_error("the file is too large");
    // Leaves the switch for the general error below, so the function ends in a return or a throw
    // on each path.
    case Status::readFailed:
        break;
    }
    throw std::runtime_error("the file cannot be read");
}

std::string UpperCase(std::string text)
{
    // std::toupper is undefined for negative values, which a plain char can hold for bytes above
    // 127, hence the cast to unsigned char first.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// ---- settings.txt ------------------------------------------------------------------

std::string CQVRBaseApp_Edit::m_GetSettingsPath() const
{
    return CCommonFile::m_CombinePath(m_dataFolder, "settings.txt");
}

void CQVRBaseApp_Edit::m_ReadBaseSettings()
{
    // Without a data folder the flag below stays false, so m_ApplyBaseSettings asks again on its
    // next call.
    if (m_dataFolder.empty())
        return;
    // Set before the attempt, so a failed read counts as done too and m_ApplyBaseSettings does not
    // repeat it along with its alert.
    m_settingsRead = true;
    const std::string path = m_GetSettingsPath();
    try {
        const std::string text = ReadExistingFile(path);
        Tarvex::editor::ForEachSettingsLine(text, [this](std::string key, std::string value) {
            // Values are merged into those in memory: a key that is already there is overwritten,
            // and keys the file does not mention stay.
            m_settings.m_values[std::move(key)] = std::move(value);
        });
    } catch (const std::exception& e) {
        m_ReportIssueToTechnicalSupport(
            "CQVRBaseApp_Edit", "m_ReadBaseSettings", "", std::string("Error reading settings.txt: ") + e.what(), "",
            "Tarvex couldn't read your settings file.\r\n\r\nPlease close and reopen Tarvex.");
        // The next start begins without settings.
        std::error_code ec;
        // The error_code form is used so that a failed removal does not throw out of this handler.
        std::filesystem::remove(path, ec);
    }
}

std::string CQVRBaseApp_Edit::m_GetSettingsAsText() const
{
    return Tarvex::editor::SettingsToText(m_settings.m_values);
}

void CQVRBaseApp_Edit::m_WriteBaseSettings(const std::string& text)
{
    if (m_dataFolder.empty())
        return;
    const std::string path = m_GetSettingsPath();
    std::string current;
    try {
        current = ReadExistingFile(path);
    } catch (const std::exception&) {
        current.clear();
        // The single zero byte makes the comparison below fail even when the new text is empty; a
        // cleared string would equal it and the unreadable file would stay.
        current.push_back('\0'); // unreadable: write it anew
    }
    // Saves a needless write. A missing file also reads as "", so empty text creates no file. With
    // text in hand, the existence check catches a file that vanished after it was read.
    if (current == text && (CCommonFile::m_FileExists(path) || text.empty()))
        return;
    // Replaced in one step (a temporary file renamed over the old one), so
    // a crash leaves the old settings or the new ones. The file holds the
    // access token and login hashes: the owner's alone.
    std::string error;
    // A failed write can show up as a returned message or as an exception; both end in the same
    // string, so there is one place that logs it.
    try {
        error = CCommonFile::m_AddToTextFileRetry(path, text, true, CCommonFile::NewFileMode::ownerOnly);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!error.empty()) {
        m_AddToErrorLog("CQVRBaseApp_Edit::m_WriteBaseSettings - settings.txt not written: " + error);
        // The next call compares with the file again, finds the difference and so tries the write
        // once more.
        return;
    }
    // A replaced file keeps the permissions of the old one, which an older
    // program or a copy may have left open to others.
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
    // Only logged, because the settings themselves have already been written.
    if (ec)
        m_AddToErrorLog("CQVRBaseApp_Edit::m_WriteBaseSettings - settings.txt not made the owner's alone: "
                        + ec.message());
}

void CQVRBaseApp_Edit::m_ApplyBaseSettings()
{
    if (!m_settingsRead)
        m_ReadBaseSettings();
    // The installation id, account id and third id are taken together. While the account id stays
    // 0 this repeats on each call; once both ids are known, later calls leave them as they are.
    if (m_installationId.empty() || m_installationId == "undefined" || m_state->m_accountId == 0) {
        m_installationId = m_settings.m_Get("ID");
        const TokenIds ids = m_CheckQIRT(m_settings.m_Get("InitialQIRT"));
        m_state->m_accountId = ids.accountId;
        m_state->m_tokenThirdId = ids.thirdId;
    }
    // Outside the condition above, so this width follows the settings on each call.
    m_state->m_singleDoorDefaultWidth = StringToInt(m_settings.m_Get("SingleDoorDefaultWidth"));
}

// ---- options ------------------------------------------------------------------------

int32_t CQVRBaseApp_Edit::m_GetCallingAppType(const std::string& key) const
{
    const std::string given = UpperCase(key);
    // The keys of types 4 and 7 are not recognised here.
    static constexpr int32_t types[] = {3, 5, 6, 1};
    // The first match wins, so if types 3 and 5 were configured with the same key the answer would
    // be 3.
    for (int32_t type : types) {
        const std::string configured
            = UpperCase(GetConfiguredSecret(*m_configuration, "CallingAppApiKey" + std::to_string(type)));
        // The empty test matters: without it an empty key would match the first type that has no
        // key configured. No match gives 0.
        if (!configured.empty() && configured == given)
            return type;
    }
    return 0;
}

bool CQVRBaseApp_Edit::m_GetDoorFramesSetting() const
{
    const std::string value = m_settings.m_Get("DoorFrames");
    // Frames are on unless something else was chosen: no value and "1" give true, any other text
    // such as "0" gives false.
    return value.empty() || value == "1";
}

int32_t CQVRBaseApp_Edit::m_GetFlooringTypeFor3dSetting() const
{
    const std::string value = m_settings.m_Get("FlooringTypeFor3d");
    if (value.empty())
        return 1;
    const uint32_t type = StringToUInt(value);
    // Accepts 0 to 6 and falls back to 1 otherwise: "4" gives 4, "9" gives 1, and no value gave 1
    // above. The conversion is unsigned, so the upper bound is the only one to test.
    return type > 6 ? 1 : static_cast<int32_t>(type);
}

std::map<std::string, std::string> CQVRBaseApp_Edit::m_GetAccountLoginHashes() const
{
    std::map<std::string, std::string> hashes;
    for (const std::string& piece : SplitString(m_settings.m_Get("accounts"), ",")) {
        // An entry reads "mail/hash" and entries are joined by ", ". From "m1/h1, m2/h2" the
        // second piece starts with a space, which Trim removes. Splitting at the first slash
        // leaves later slashes in the hash. If a mail occurs twice, the later entry wins.
        auto [email, hash] = SplitAtFirst(piece, "/");
        hashes[Trim(email)] = Trim(hash);
    }
    if (!m_email.empty())
        hashes[m_email] = m_settings.m_Get("lastloginhash");
    return hashes;
}

void CQVRBaseApp_Edit::m_RememberAccountLoginHash()
{
    std::map<std::string, std::string> hashes = m_GetAccountLoginHashes();
    hashes[m_email] = m_settings.m_Get("lastloginhash");
    std::string joined;
    for (const auto& [email, hash] : hashes) {
        // With no current mail the assignment above has made an entry under an empty name; it is
        // skipped here so that it does not reach the list. The map is sorted, so the entries come
        // out ordered by mail.
        if (email.empty())
            continue;
        if (!joined.empty())
            joined += ", ";
        joined += email;
        joined += '/';
        joined += hash;
    }
    m_settings.m_Set("accounts", joined);
}

bool CQVRBaseApp_Edit::m_CanEdit(const CQVRData& plan) const
{
    if (plan.m_loading != 0 || plan.m_editBlocked != 0)
        return false;
    if (m_state->m_addingItem)
        return false;
    // Only a drag blocks editing: the pointer must have moved while the button is still down. A
    // press without movement, or movement after the release, does not.
    if (m_pointerEvents.m_movedSincePress && m_pointerEvents.m_buttonDown)
        return false;
    // A tracker blocks editing from m_SetTracker until m_ClearTracker.
    if (m_state->m_tracker || m_state->m_roomHit)
        return false;
    return true;
}

bool CQVRBaseApp_Edit::m_CanFinishPlan() const
{
    if (m_state->m_3dFlooringOpen || m_IsQuickDrawRunning() || m_IsRoomCreatorRunning())
        return false;
    if (!m_data || m_data->m_documentOpen == 0)
        return false;
    const std::shared_ptr<CFloor> floor = m_data->m_GetCurrentFloor();
    // Finishing needs an open document whose current floor exists and has at least one room.
    return floor && !floor->m_rooms.empty();
}

void CQVRBaseApp_Edit::m_ReportIssue(const std::string& file, const std::string& method, const std::string& line,
                                     const std::string& explanation, const std::string& detailsJson,
                                     const std::string& message)
{
    // With a message the user is told as well; without one the issue is reported silently.
    if (!message.empty()) {
        m_ReportIssueToTechnicalSupport(file, method, line, explanation, detailsJson, message);
        return;
    }
    m_QueueActionWithSource(m_MakeSupportReportAction(file, method, line, explanation, detailsJson),
                            "CQVRBaseApp_Edit::m_ReportIssue");
    // Comes after the queueing, so the action is already in place when the editor wakes.
    m_WakeUp();
}

void CQVRBaseApp_Edit::m_ReportIssueToTechnicalSupport(const std::string& file, const std::string& method,
                                                       const std::string& line, const std::string& explanation,
                                                       const std::string& detailsJson, const std::string& message)
{
    m_QueueActionWithSource(m_MakeSupportReportAction(file, method, line, explanation, detailsJson),
                            "CQVRBaseApp_Edit::m_ReportIssueToTechnicalSupport");
    // The box has kind 0 and no actions, so CreateAlertBox treats it as plain and drops it while
    // the same text is shown or waiting. Three equal issues in a row give three reports but one
    // box.
    m_QueueActionWithSource(
        std::make_shared<CreateAlertBox>(
            message + "\r\n\r\nOur technical support team has been notified,\r\nplease bear with us.", 0),
        "CQVRBaseApp_Edit::m_ReportIssueToTechnicalSupport");
}

void CQVRBaseApp_Edit::m_ClearImagePreviews()
{
    auto& images = *m_state->m_imageSettings;
    // All three are cleared together, so no finished picture, pending render or open request is
    // left over from before.
    images.m_save3D.m_previewImage.clear();
    images.m_render3dPending.reset();
    images.m_preview3dRequested = false;
}

// ---- the interaction state's operations ---------------------------------------------

void CQVRBaseApp_Edit::m_SetTracker(std::shared_ptr<Tarvex::editor::Tracker> tracker)
{
    // The overlay is switched on together with the tracker: it has to be prepared and painted for
    // the new one, and it stays in use until m_ClearTracker.
    m_state->m_tracker = std::move(tracker);
    auto& overlay = m_layers->m_overlay;
    overlay.m_prepare = true;
    overlay.m_repaint = true;
    overlay.m_inUse = true;
}

void CQVRBaseApp_Edit::m_ClearTracker()
{
    m_state->m_tracker.reset();
    m_state->m_trackerDrawing.reset();
    auto& overlay = m_layers->m_overlay;
    overlay.m_inUse = false;
    // The overlay goes out of use but is still marked for one repaint, so the tracker's last
    // picture does not stay on it.
    overlay.m_repaint = true;
    Tarvex::editor::InvalidateWholeView(*this);
    // The main layers are rebuilt completely, click list included, because the drag may have
    // changed what they show and where it can be hit.
    for (auto& subLayer : m_layers->m_main.m_subLayers) {
        subLayer.prepare = true;
        subLayer.repaint = true;
        subLayer.clickList = true;
    }
}

void CQVRBaseApp_Edit::m_StartItemTracker(const std::shared_ptr<CRoomItem>& item, const CMPoint& point)
{
    std::shared_ptr<Tarvex::editor::Tracker> tracker = m_MakeItemTracker(item, point);
    // An item that yields no tracker changes nothing, and a tracker that is already active stays.
    if (!tracker)
        return;
    m_SetTracker(std::move(tracker));
    // From now on GetDraggedItem reports this item to the room painters, so the main layers must
    // be prepared again with it marked as dragged.
    for (auto& subLayer : m_layers->m_main.m_subLayers)
        subLayer.prepare = true;
}

namespace Tarvex::editor {

void CloseMenu(std::shared_ptr<ItemMenu>& menu, CQVRBaseApp_Edit& app)
{
    if (!menu)
        return;
    app.m_ClearClickList();
    app.m_state->m_ClearHover();
    // The menu is moved into a local first, so the caller's slot is already empty when the menu
    // can be destroyed at the end of the function.
    std::shared_ptr<ItemMenu> closing = std::move(menu);
    menu.reset();
}

} // namespace Tarvex::editor
