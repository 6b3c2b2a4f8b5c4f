/*
 * Builds the sign-up form, checks what was typed and creates the account through the service.
 * SignUp runs m_Check, which yields either a message for the form or the credential and country
 * codes that m_Body puts into the request. SignUpResult reads the reply: an existing account is
 * reported in the form, while a new one stores the e-mail under "lastemail", closes the form and
 * shows a notice. From that notice AfterVerified and then NoJsLogin lead to the log-in dialog,
 * which takes its e-mail from that same setting. SignInInstead goes to the log-in directly.
 */
#include "ui/account/UIDlgSignUp.h"

#include <regex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/ApiClient.h"
#include "api/ApiRequests.h"
#include "api/ApiRequestsAsync.h"
#include "core/Hashes.h"
#include "core/TextHelpers.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "strings/Strings.h"
#include "ui/CQVRIfcUI.h"
#include "ui/CUIGroupDialogs.h"
#include "ui/CppUIButtons.h"
#include "ui/CppUIElement2.h"
#include "ui/CppUIStyle.h"
#include "ui/CppUIWidgets.h"
#include "ui/UIEltPlatformControl.h"
#include "ui/account/CustomerReplies.h"
#include "ui/account/AccountDialogs.h"
#include "ui/account/UIDlgLogin2.h"

namespace Tarvex::editor::ui {

namespace sign_up {

// Returns a filled style by value so that the constructor can hand it to the base class before the
// body runs.
CppUIStyle SignUpStyle()
{
    CppUIStyle style;
    GetDialogStyle(style);
    return style;
}

// Takes a pointer to a Strings getter, so the getter is called only when there is a table; with a
// null table the English fallback is used.
std::string SignUpText(const Strings* strings, std::string (Strings::*get)() const, const char* fallback)
{
    return strings ? (strings->*get)() : std::string(fallback);
}

// Pairs each queued action with a wake-up, so callers cannot forget the second step. Actions that
// depend on each other must be queued in the order they should run.
void SignUpQueue(CQVRBaseApp_Edit& app, std::shared_ptr<CAction> action, const char* source)
{
    app.m_QueueActionWithSource(std::move(action), source);
    app.m_WakeUp();
}

// Blank, tab, line feed, vertical tab, form feed and carriage return.
std::string TrimWhiteSpace(const std::string& text)
{
    const char* const blanks = " \t\n\v\f\r";
    // Nothing but blanks, or no text at all, gives npos here and an empty result.
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    // For "\tab \n" the first kept character is at 1 and the last at 2, so the length is 2 - 1 + 1
    // = 2 and "ab" remains. The second search cannot fail, because the first one found a
    // character.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Display name and two-letter country code. The name serves as the key in GetCountryTable, so it
// has to be unique, and it is also the text shown in the drop-down. "United Kingdom" must stay
// spelled as it is, since m_Make preselects it by name.
const std::pair<const char*, const char*> kCountries[] = {
        {"Afghanistan", "AF"},
        {"Åland Islands", "AX"},
        {"Albania", "AL"},
        {"Algeria", "DZ"},
        {"American Samoa", "AS"},
        {"Andorra", "AD"},
        {"Angola", "AO"},
        {"Anguilla", "AI"},
        {"Antarctica", "AQ"},
        {"Antigua and Barbuda", "AG"},
        {"Argentina", "AR"},
        {"Armenia", "AM"},
        {"Aruba", "AW"},
        {"Australia", "AU"},
        {"Austria", "AT"},
        {"Azerbaijan", "AZ"},
        {"Bahamas", "BS"},
        {"Bahrain", "BH"},
        {"Bangladesh", "BD"},
        {"Barbados", "BB"},
        {"Belarus", "BY"},
        {"Belgium", "BE"},
        {"Belize", "BZ"},
        {"Benin", "BJ"},
        {"Bermuda", "BM"},
        {"Bhutan", "BT"},
        {"Bolivia, Plurinational State of", "BO"},
        {"Bonaire, Sint Eustatius and Saba", "BQ"},
        {"Bosnia and Herzegovina", "BA"},
        {"Botswana", "BW"},
        {"Bouvet Island", "BV"},
        {"Brazil", "BR"},
        {"British Indian Ocean Territory", "IO"},
        {"Brunei Darussalam", "BN"},
        {"Bulgaria", "BG"},
        {"Burkina Faso", "BF"},
        {"Burundi", "BI"},
        {"Cambodia", "KH"},
        {"Cameroon", "CM"},
        {"Canada", "CA"},
        {"Cape Verde", "CV"},
        {"Cayman Islands", "KY"},
        {"Central African Republic", "CF"},
        {"Chad", "TD"},
        {"Chile", "CL"},
        {"China", "CN"},
        {"Christmas Island", "CX"},
        {"Cocos (Keeling) Islands", "CC"},
        {"Colombia", "CO"},
        {"Comoros", "KM"},
        {"Congo", "CG"},
        {"Congo, the Democratic Republic of the", "CD"},
        {"Cook Islands", "CK"},
        {"Costa Rica", "CR"},
        {"Côte d'Ivoire", "CI"},
        {"Croatia", "HR"},
        {"Cuba", "CU"},
        {"Curaçao", "CW"},
        {"Cyprus", "CY"},
        {"Czech Republic", "CZ"},
        {"Denmark", "DK"},
        {"Djibouti", "DJ"},
        {"Dominica", "DM"},
        {"Dominican Republic", "DO"},
        {"Ecuador", "EC"},
        {"Egypt", "EG"},
        {"El Salvador", "SV"},
        {"Equatorial Guinea", "GQ"},
        {"Eritrea", "ER"},
        {"Estonia", "EE"},
        {"Ethiopia", "ET"},
        {"Falkland Islands (Malvinas)", "FK"},
        {"Faroe Islands", "FO"},
        {"Fiji", "FJ"},
        {"Finland", "FI"},
        {"France", "FR"},
        {"French Guiana", "GF"},
        {"French Polynesia", "PF"},
        {"French Southern Territories", "TF"},
        {"Gabon", "GA"},
        {"Gambia", "GM"},
        {"Georgia", "GE"},
        {"Germany", "DE"},
        {"Ghana", "GH"},
        {"Gibraltar", "GI"},
        {"Greece", "GR"},
        {"Greenland", "GL"},
        {"Grenada", "GD"},
        {"Guadeloupe", "GP"},
        {"Guam", "GU"},
        {"Guatemala", "GT"},
        {"Guernsey", "GG"},
        {"Guinea", "GN"},
        {"Guinea-Bissau", "GW"},
        {"Guyana", "GY"},
        {"Haiti", "HT"},
        {"Heard Island and McDonald Islands", "HM"},
        {"Holy See (Vatican City State)", "VA"},
        {"Honduras", "HN"},
        {"Hong Kong", "HK"},
        {"Hungary", "HU"},
        {"Iceland", "IS"},
        {"India", "IN"},
        {"Indonesia", "ID"},
        {"Iran, Islamic Republic of", "IR"},
        {"Iraq", "IQ"},
        {"Ireland", "IE"},
        {"Isle of Man", "IM"},
        {"Israel", "IL"},
        {"Italy", "IT"},
        {"Jamaica", "JM"},
        {"Japan", "JP"},
        {"Jersey", "JE"},
        {"Jordan", "JO"},
        {"Kazakhstan", "KZ"},
        {"Kenya", "KE"},
        {"Kiribati", "KI"},
        {"Korea, Democratic People's Republic of", "KP"},
        {"Korea, Republic of", "KR"},
        {"Kuwait", "KW"},
        {"Kyrgyzstan", "KG"},
        {"Lao People's Democratic Republic", "LA"},
        {"Latvia", "LV"},
        {"Lebanon", "LB"},
        {"Lesotho", "LS"},
        {"Liberia", "LR"},
        {"Libya", "LY"},
        {"Liechtenstein", "LI"},
        {"Lithuania", "LT"},
        {"Luxembourg", "LU"},
        {"Macao", "MO"},
        {"Macedonia, the Former Yugoslav Republic of", "MK"},
        {"Madagascar", "MG"},
        {"Malawi", "MW"},
        {"Malaysia", "MY"},
        {"Maldives", "MV"},
        {"Mali", "ML"},
        {"Malta", "MT"},
        {"Marshall Islands", "MH"},
        {"Martinique", "MQ"},
        {"Mauritania", "MR"},
        {"Mauritius", "MU"},
        {"Mayotte", "YT"},
        {"Mexico", "MX"},
        {"Micronesia, Federated States of", "FM"},
        {"Moldova, Republic of", "MD"},
        {"Monaco", "MC"},
        {"Mongolia", "MN"},
        {"Montenegro", "ME"},
        {"Montserrat", "MS"},
        {"Morocco", "MA"},
        {"Mozambique", "MZ"},
        {"Myanmar", "MM"},
        {"Namibia", "NA"},
        {"Nauru", "NR"},
        {"Nepal", "NP"},
        {"Netherlands", "NL"},
        {"New Caledonia", "NC"},
        {"New Zealand", "NZ"},
        {"Nicaragua", "NI"},
        {"Niger", "NE"},
        {"Nigeria", "NG"},
        {"Niue", "NU"},
        {"Norfolk Island", "NF"},
        {"Northern Mariana Islands", "MP"},
        {"Norway", "NO"},
        {"Oman", "OM"},
        {"Pakistan", "PK"},
        {"Palau", "PW"},
        {"Palestine, State of", "PS"},
        {"Panama", "PA"},
        {"Papua New Guinea", "PG"},
        {"Paraguay", "PY"},
        {"Peru", "PE"},
        {"Philippines", "PH"},
        {"Pitcairn", "PN"},
        {"Poland", "PL"},
        {"Portugal", "PT"},
        {"Puerto Rico", "PR"},
        {"Qatar", "QA"},
        {"Réunion", "RE"},
        {"Romania", "RO"},
        {"Russian Federation", "RU"},
        {"Rwanda", "RW"},
        {"Saint Barthélemy", "BL"},
        {"Saint Helena, Ascension and Tristan da Cunha", "SH"},
        {"Saint Kitts and Nevis", "KN"},
        {"Saint Lucia", "LC"},
        {"Saint Martin (French part)", "MF"},
        {"Saint Pierre and Miquelon", "PM"},
        {"Saint Vincent and the Grenadines", "VC"},
        {"Samoa", "WS"},
        {"San Marino", "SM"},
        {"Sao Tome and Principe", "ST"},
        {"Saudi Arabia", "SA"},
        {"Senegal", "SN"},
        {"Serbia", "RS"},
        {"Seychelles", "SC"},
        {"Sierra Leone", "SL"},
        {"Singapore", "SG"},
        {"Sint Maarten (Dutch part)", "SX"},
        {"Slovakia", "SK"},
        {"Slovenia", "SI"},
        {"Solomon Islands", "SB"},
        {"Somalia", "SO"},
        {"South Africa", "ZA"},
        {"South Georgia and the South Sandwich Islands", "GS"},
        {"South Sudan", "SS"},
        {"Spain", "ES"},
        {"Sri Lanka", "LK"},
        {"Sudan", "SD"},
        {"Suriname", "SR"},
        {"Svalbard and Jan Mayen", "SJ"},
        {"Swaziland", "SZ"},
        {"Sweden", "SE"},
        {"Switzerland", "CH"},
        {"Syrian Arab Republic", "SY"},
        {"Taiwan, Province of China", "TW"},
        {"Tajikistan", "TJ"},
        {"Tanzania, United Republic of", "TZ"},
        {"Thailand", "TH"},
        {"Timor-Leste", "TL"},
        {"Togo", "TG"},
        {"Tokelau", "TK"},
        {"Tonga", "TO"},
        {"Trinidad and Tobago", "TT"},
        {"Tunisia", "TN"},
        {"Turkey", "TR"},
        {"Turkmenistan", "TM"},
        {"Turks and Caicos Islands", "TC"},
        {"Tuvalu", "TV"},
        {"Uganda", "UG"},
        {"Ukraine", "UA"},
        {"United Arab Emirates", "AE"},
        {"United Kingdom", "GB"},
        {"United States", "US"},
        {"United States Minor Outlying Islands", "UM"},
        {"Uruguay", "UY"},
        {"Uzbekistan", "UZ"},
        {"Vanuatu", "VU"},
        {"Venezuela, Bolivarian Republic of", "VE"},
        {"Viet Nam", "VN"},
        {"Virgin Islands, British", "VG"},
        {"Virgin Islands, U.S.", "VI"},
        {"Wallis and Futuna", "WF"},
        {"Western Sahara", "EH"},
        {"Yemen", "YE"},
        {"Zambia", "ZM"},
        {"Zimbabwe", "ZW"},
};

} // namespace sign_up

// Builds a new map at each call, keyed by name. The map sorts by bytes and not by the order above,
// so "Åland Islands" comes after "Zimbabwe" and "Côte d'Ivoire" after "Czech Republic". If a name
// occurred twice, emplace would keep the first code.
std::map<std::string, std::string> GetCountryTable()
{
    std::map<std::string, std::string> table;
    for (const auto& [name, code] : sign_up::kCountries)
        table.emplace(name, code);
    return table;
}

UIDlgSignUp::UIDlgSignUp(CQVRBaseApp_Edit& app) : CppUIDialog2(app, "UIDlgSignUp", 550, 243, sign_up::SignUpStyle()) { }

// The rows are added from top to bottom: title bar, the three labelled fields, message, sign-in
// link and button. The dialog is shared before the button is made, because the SignUp action needs
// a pointer to it.
std::shared_ptr<UIDlgSignUp> UIDlgSignUp::m_Make(CQVRBaseApp_Edit& app)
{
    using sign_up::SignUpText;
    auto dialog = std::make_shared<UIDlgSignUp>(app);
    const Strings* strings = app.m_GetStrings();
    auto rows = dialog->m_root->m_AddRowSet();
    // The title bar gets the plain close action, so leaving the form this way queues no follow-up
    // of its own.
    dialog->m_AddTitleBar(app, *rows, SignUpText(strings, &Strings::m_CreateNewAccount, "Create a new account"),
                          std::make_shared<CppUIDialog2::CloseOneDialog>());
    auto fields = rows->m_AddRow(0)->m_AddRowSet();
    dialog->m_AddLabelledRow(*fields, SignUpText(strings, &Strings::m_Email, "Email"))
        ->m_AddOrUpdateTextBox(app, dialog->m_emailBox, "Email", std::string());
    dialog->m_AddLabelledRow(*fields, SignUpText(strings, &Strings::m_Password, "Password"))
        ->m_SetOrAddTextBox(app, dialog->m_passwordBox, "Password", std::string());
    std::vector<std::string> countries;
    // The names come out in the map's order, which becomes the order of the list. They are the
    // same strings m_Check later looks up, so a translated or shortened name here would no longer
    // find its code.
    for (const auto& [name, code] : GetCountryTable())
        countries.push_back(name);
    dialog->m_countryList = dialog->m_AddLabelledRow(*fields, SignUpText(strings, &Strings::m_Country, "Country"))
                                ->m_AddDropDown(app, "Country", countries, "United Kingdom", nullptr);
    // Left empty until a check or a reply has something to say; m_ShowMessage then changes only
    // the text.
    dialog->m_message = rows->m_AddRow(20)->m_AddTextSized(std::string(), 11.0f, 0x0000FF, 0, 0);
    rows->m_AddRow(20)->m_AddHyperlinkDefaultStyle(
        SignUpText(strings, &Strings::m_AlreadyHaveAccountSignInstead, "Already have an account? Sign in instead"), 0,
        0, std::make_shared<SignInInstead>());
    const CppUIButtonSet& buttons = dialog->m_style.m_normalButtons;
    // Takes the caption, look and size from the dialog style's normal buttons, unlike the log-in
    // dialog, which defines its own button colours.
    dialog->m_enterButton = rows->m_AddRow(60)->m_AddTextButtonWithStyle(
        SignUpText(strings, &Strings::m_SIGNUP, "SIGN UP"), buttons.m_captionStyle, buttons.m_look,
        buttons.m_disabledCaptionColour, buttons.m_width, buttons.m_height, 0, 0, std::make_shared<SignUp>(dialog),
        "Enter");
    return dialog;
}

// An absent box or control reads as empty text, which m_Check then reports as a missing e-mail
// address.
std::string UIDlgSignUp::m_GetEmailText() const
{
    return m_emailBox && m_emailBox->m_control ? m_emailBox->m_control->m_GetText() : std::string();
}

std::string UIDlgSignUp::m_GetMessage() const { return m_message ? m_message->m_text : std::string(); }

// An empty text clears the row; SignUp uses that before each new attempt.
void UIDlgSignUp::m_ShowMessage(CurrentCycle& cycle, const std::string& text)
{
    if (m_message)
        m_UpdateText(cycle, *m_message, text);
}

// Returns the first problem found, or an empty string when all checks pass. Only in that second
// case are credentialCode and countryCode written, so a caller must test the result before using
// them. The order matters to the user: the e-mail is settled before the password is looked at, and
// an empty field is told apart from a malformed one.
std::string UIDlgSignUp::m_Check(const Strings* strings, const std::string& email, const std::string& password,
                                 const std::string& country, std::string& credentialCode, std::string& countryCode)
{
    using sign_up::SignUpText;
    if (email.empty())
        return SignUpText(strings, &Strings::m_PleaseEnterEmailAddress, "Please enter an email address");
    static const std::regex emailPattern(R"(([\w.-]+)@((?:[\w-]+\.)+[a-zA-Z]{2,63}))", std::regex::ECMAScript);
    if (!std::regex_match(email, emailPattern))
        return SignUpText(strings, &Strings::m_InvalidEmailAddress, "Invalid email address");
    // Blanks around the password are dropped before the checks, so they do not count towards the
    // eight characters.
    const std::string trimmed = sign_up::TrimWhiteSpace(password);
    if (trimmed.empty())
        return SignUpText(strings, &Strings::m_PleaseEnterPassword, "Please enter a password");
    // The two lookaheads demand a letter from A to Z in either case and a digit, anywhere in the
    // text; the rest demands eight characters or more. "abcdefg1" passes, "abcdefgh" lacks a digit
    // and "abc1" is too short.
    static const std::regex passwordPattern(R"(^(?=.*[A-Za-z])(?=.*\d)[A-Za-z\d\W]{8,}$)", std::regex::ECMAScript);
    if (!std::regex_match(trimmed, passwordPattern))
        return SignUpText(strings, &Strings::m_PasswordMustLeastEightCharacters,
                          "Password must be at least eight characters including a letter and a number");
    // Needed as a check of its own because \W in the pattern also matches a blank: "abcd 1234"
    // gets this far and is stopped here.
    if (trimmed.find(' ') != std::string::npos)
        return SignUpText(strings, &Strings::m_PasswordsCannotContainSpaces, "Passwords cannot contain spaces");
    // Made from the trimmed password and the very e-mail that goes into the request. The log-in
    // builds its code from the same two parts, so a change on one side alone would lock new
    // accounts out.
    credentialCode = MakeCredentialCode(email, trimmed);
    const std::map<std::string, std::string> table = GetCountryTable();
    const auto found = table.find(country);
    // A name that is not in the table, including the empty text of a missing drop-down, falls back
    // to "GB", the code of the preselected "United Kingdom".
    countryCode = found != table.end() ? found->second : std::string("GB");
    return {};
}

// Each inner pair starts with a string, which is what makes the JSON library build an object and
// not an array. Under "PasswordHash" goes the credential code, never the typed password. "IOS" is
// true for the device kinds 3 and 5 and false for the others.
nlohmann::json UIDlgSignUp::m_Body(const std::string& email, const std::string& credentialCode,
                                   const std::string& countryCode, int32_t deviceKind)
{
    return nlohmann::json{{"Email", email},
                          {"PasswordHash", credentialCode},
                          {"CountryCode", countryCode},
                          {"AccountType", "DEA"},
                          {"AllowEPC", false},
                          {"IOS", deviceKind == 3 || deviceKind == 5}};
}

// Runs the checks locally and posts only when they all pass. The form stays open meanwhile;
// closing it is left to SignUpResult, once the reply is known.
bool UIDlgSignUp::SignUp::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    const auto dialog = m_dialog.lock();
    if (!dialog)
        return true;
    // Clears the message of an earlier attempt, so that it does not stand beside a request now
    // under way.
    dialog->m_ShowMessage(cycle, std::string());
    const std::string email = dialog->m_GetEmailText();
    const std::string password
        = dialog->m_passwordBox && dialog->m_passwordBox->m_control ? dialog->m_passwordBox->m_control->m_GetText()
                                                                    : std::string();
    // The chosen entry is read back as its display text and not as an index, which is why m_Check
    // looks the code up by name.
    const std::string country = dialog->m_countryList && dialog->m_countryList->m_control
                                    ? dialog->m_countryList->m_control->m_GetText()
                                    : std::string();
    // Filled by m_Check only when it finds no problem; after a problem they are still empty and
    // unused.
    std::string code;
    std::string countryCode;
    const std::string problem = m_Check(app.m_GetStrings(), email, password, country, code, countryCode);
    if (!problem.empty()) {
        dialog->m_ShowMessage(cycle, problem);
        return true;
    }
    // Without a client there is nowhere to post to, so the action ends with the form still open.
    api::ApiClient* client = api::FindApiClient(app);
    if (!client)
        return true;
    // The result carries its own copy of the e-mail, so what is stored later is the address that
    // was sent, even if the box has been edited or closed since.
    client->m_GetRequestsAsync(cycle)->m_PostToApiAsync(
        client->m_GetApiBaseUrl() + "/NewAccount/", m_Body(email, code, countryCode, app.m_deviceKind),
        std::make_shared<SignUpResult>(dialog, email), 1, 5000, api::kCheckServerIssue);
    return true;
}

// Has to cope with the form being gone by the time the reply arrives: the messages to it are then
// skipped, but a new account is still recorded and announced.
bool UIDlgSignUp::SignUpResult::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    // With an error text there is no reply worth reading; the form is left as it was.
    if (!m_errorText.empty())
        return true;
    // Three outcomes: no value means the reply could not be understood, 0 means the address was
    // new, and anything else means an account already exists.
    const std::optional<int64_t> existing = ReadSignUpReply(m_jsonReply);
    const auto dialog = m_dialog.lock();
    if (!existing) {
        app.m_AddToLog("UIDlgSignUp::SignUpResult - the reply does not say whether the account exists\r\n");
        return true;
    }
    const Strings* strings = app.m_GetStrings();
    // The form stays open here, so the user can type another address or follow the sign-in link.
    if (*existing != 0) {
        if (dialog)
            dialog->m_ShowMessage(cycle, sign_up::SignUpText(strings, &Strings::m_ThereAlreadyAccountEmailAddress,
                                                             "There is already an account for this email address."));
        return true;
    }
    // Stored before the notice is queued, because NoJsLogin reads this setting to fill in the
    // log-in's e-mail box.
    app.m_settings.m_Set("lastemail", m_email);
    CQVRIfcUI* ui = GetEditorUi(app);
    // CloseOneDialog names no dialog and closes the top one. The comparison keeps it from closing
    // something else that was opened over the form, or that is left after the form has gone.
    if (dialog && ui && ui->m_GetDialogGroup().m_GetTop() == dialog.get())
        sign_up::SignUpQueue(app, std::make_shared<CppUIDialog2::CloseOneDialog>(),
                             "UIDlgSignUp::SignUpResult::RunAction");
    // Queued after the close, so the notice does not become the dialog that the close removes.
    // AfterVerified travels with the alert box and carries the flow on to the log-in.
    sign_up::SignUpQueue(
        app,
        std::make_shared<CQVRBaseApp_Edit::CreateAlertBox>(
            sign_up::SignUpText(strings, &Strings::m_WeHaveSentEmailValidate,
                                "We have sent you an email to validate your account.\r\n\r\nPlease click the "
                                "verification link in the email,\r\nthen click OK."),
            0, std::make_shared<AfterVerified>()),
        "UIDlgSignUp::SignUpResult::RunAction");
    return true;
}

// Only queues the next step, so the log-in dialog opens in an action of its own and not while this
// one is still running.
bool UIDlgSignUp::AfterVerified::RunAction(CurrentCycle& cycle)
{
    sign_up::SignUpQueue(cycle.m_GetApp(), std::make_shared<NoJsLogin>(), "UIDlgSignUp::AfterVerified::RunAction");
    return true;
}

// The e-mail comes from the setting SignUpResult wrote, so the user normally has just the password
// left to type. No follow-up is passed: a log-in after signing up has nothing waiting for it.
bool UIDlgSignUp::NoJsLogin::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    OpenLogInDialog(app, app.m_settings.m_Get("lastemail"), nullptr, "SignUp");
    InvalidateWholeView(app);
    return true;
}

// The mirror of UIDlgLogin2::SignUp: the close is queued first, so that it takes this form and not
// the log-in dialog opened after it.
bool UIDlgSignUp::SignInInstead::RunAction(CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& app = cycle.m_GetApp();
    sign_up::SignUpQueue(app, std::make_shared<CppUIDialog2::CloseOneDialog>(),
                         "UIDlgSignUp::SignInInstead::RunAction");
    // Uses the stored address, not the one typed into this form, which is lost with the form. The
    // source makes the dialog's name "UIDlgLogin2(SignIn)".
    const auto logIn = UIDlgLogin2::m_Make(app, app.m_settings.m_Get("lastemail"), nullptr, "SignIn");
    sign_up::SignUpQueue(app, std::make_shared<CppUIDialog2::OpenNewDialog>(logIn),
                         "UIDlgSignUp::SignInInstead::RunAction");
    return true;
}

// Opens the form at once through the dialog group and not through the queue. Without an editor UI
// nothing is built or opened.
void OpenSignUpDialog(CQVRBaseApp_Edit& app)
{
    if (CQVRIfcUI* ui = GetEditorUi(app))
        ui->m_GetDialogGroup().m_OpenDialog(app, UIDlgSignUp::m_Make(app));
}

} // namespace Tarvex::editor::ui
