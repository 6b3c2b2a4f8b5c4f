#pragma once

// The 2D options dialog, beside the plan's 2D preview: e-mail or download
// the plan's 2D images (or, on devices without downloads, see the plan's
// integration ID), change their style, say whom the plan is for (the user or
// one of the account's customers) and, for a customer, move the plan into
// that customer's account. Each build reads the plan's customer afresh and
// picks one of two layouts from it.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "api/ApiCallAction.h"
#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"
#include "ui/export/ImageFileNames.h"

namespace Tarvex::editor::ui {

class CppUIRadioButtonSet;
class CppUIRowSet;

// The e-mail address, respectively the name, of the customer the plan's 2D
// (or 3D) images are for; "" when the format names no listed entry.
std::string GetPlanCustomerEmail(const CQVRBaseApp_Edit& app, bool is3d = false);
std::string GetPlanCustomerName(const CQVRBaseApp_Edit& app);
// Whether the plan's 2D (or 3D) images are for a customer: the format names
// a listed entry other than the account's own, and that entry has an e-mail
// address.
bool IsPlanForCustomer(const CQVRBaseApp_Edit& app, bool is3d = false);
// The customer's address for a customer's images, else the address last
// used to log in ("" when none is known).
std::string GetEmailAddressForOptions(const CQVRBaseApp_Edit& app, bool is3d = false);
// The "This plan is for:" block, 52 high (on green for a customer): "You"
// (0) and "A customer..." (1) as a radio set with the change action given,
// the customer's one selected for a customer.
std::shared_ptr<CppUIRadioButtonSet> AddThisPlanIsForBlock(CQVRBaseApp_Edit& app, CppUIRowSet& rows,
                                                           const CppUIStyle& style, bool forCustomer,
                                                           std::shared_ptr<CAction> onChange);

// The readers of the service's replies to the download and e-mail requests.
// "requestID" (a 32-bit integer) and "planShortAddress" (a text); false
// when either is missing or of another kind.
bool ReadImageRequestIdReply(const nlohmann::json& reply, int32_t& requestId, std::string& shortAddress);
// A non-empty text "BlobName" of a reply without a "strFailed" text (a
// "strFailed" of another kind counts as one).
bool ReadCreatedImageReply(const nlohmann::json& reply, std::string& blobName);
// The heading, then "\r\n" and each address of the reply's "emailedTo"
// (split at ",", blanks trimmed, empty pieces skipped).
std::string MakeEmailedToMessage(const std::string& heading, const nlohmann::json& reply);

class UIDlg2dOptions : public CppUIDialog2 {
public:
    static constexpr const char* kName = "UIDlg2dOptions";

    explicit UIDlg2dOptions(CQVRBaseApp_Edit& app);
    ~UIDlg2dOptions() override;

    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    void m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third) override;

    // The change action of "This plan is for:". It acts on the plan's
    // current customer, not on the value clicked: a customer's plan goes
    // back to the account's own entry (posted to the service), any other
    // plan opens the customer chooser.
    class OnChangeThisPlanIsFor : public CAction {
    public:
        explicit OnChangeThisPlanIsFor(bool is3d = false) : m_is3d(is3d) { }
        bool RunAction(CurrentCycle& cycle) override;
        // Whose customer: the 2D or the 3D images'.
        bool m_is3d = false;
    };
    // Opens the 2D style dialog through the styles role; disabled while
    // the account's style choice is locked (3) or no styles role is set.
    class ChangeStyle : public ClickableAction {
    public:
        explicit ChangeStyle(CQVRBaseApp_Edit& app) : m_app(&app) { }
        bool IsEnabled() override;
        bool RunAction(CurrentCycle& cycle) override;
        CQVRBaseApp_Edit* m_app;
    };
    // Asks whether to move the plan to the customer's account; Yes goes on
    // with the transfer.
    class TransferToCustomer : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // Asks the service for the image request id and short address of the
    // plan's image set, then opens the download dialog.
    class Download : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
        // 200 with both values: the download dialog. No reply at all (the
        // statuses the request layer gives a request that got none): the
        // editor goes offline and back to the start screen. Any other
        // answer keeps the plan and says the download failed.
        class DownloadGetRequestIdResult : public api::ApiCallAction {
        public:
            bool RunAction(CurrentCycle& cycle) override;
        };
    };
    // E-mails the plan's images of the 2D (or 3D) format: the render service
    // makes them one after another (CreateNextImage and its result), then the
    // service is asked to send them (SendImagesEmailResult reports it). The
    // format is read from the plan's image settings when each step runs.
    class Email : public ClickableAction {
    public:
        Email(bool is3d, uint64_t requestId) : m_is3d(is3d), m_requestId(requestId) { }
        bool RunAction(CurrentCycle& cycle) override;
        bool m_is3d = false;
        uint64_t m_requestId = 0;
        // The record of the latest run.
        std::shared_ptr<CreateImagesInfo> m_info;
    };
    // Shows the progress and asks the render service for the image at the
    // record's current index.
    class CreateNextImage : public CAction {
    public:
        CreateNextImage(bool is3d, std::shared_ptr<CreateImagesInfo> info) : m_is3d(is3d), m_info(std::move(info)) { }
        bool RunAction(CurrentCycle& cycle) override;
        bool m_is3d = false;
        std::shared_ptr<CreateImagesInfo> m_info;
    };
    // Keeps the made image's stored name and asks for the next image, or,
    // after the last, asks the service to send them. Any failure ends the
    // chain with an alert; nothing is sent.
    class CreateNextImageResult : public api::ApiCallAction {
    public:
        CreateNextImageResult(bool is3d, std::shared_ptr<CreateImagesInfo> info)
            : m_is3d(is3d), m_info(std::move(info))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        bool m_is3d = false;
        std::shared_ptr<CreateImagesInfo> m_info;
    };
    // Says to whom the images went, or that the e-mail failed.
    class SendImagesEmailResult : public api::ApiCallAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // Copies the integration ID (the text given) to the clipboard.
    class CopyIntegrationID : public ClickableAction {
    public:
        explicit CopyIntegrationID(std::string id) : m_id(std::move(id)) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::string m_id;
    };

    // Made anew by every build.
    std::shared_ptr<CppUIRadioButtonSet> m_planIsForSet;
    // Whether the last build showed the customer's layout.
    bool m_forCustomer = false;

private:
    void m_AddThisPlanIsForRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows, bool forCustomer);
    void m_AddEmailRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows, bool forCustomer);
    void m_AddDownloadRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows);
    void m_AddIntegrationIdRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows);
    void m_AddTransferRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows);
    void m_AddChangeStyleRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows, bool forCustomer);
};

} // namespace Tarvex::editor::ui
