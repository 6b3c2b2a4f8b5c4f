// The finished plan's results for the calling app on the headless editor:
// the full XML result by scheme, calling-app type and return format, the
// JSON result document's exact bytes, the compact description and a result
// that cannot be built.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "api/partner/ClientJson.h"
#include "api/partner/IntegrationDetails.h"
#include "api/partner/IntegrationResults.h"
#include "api/partner/PartnerCalls.h"
#include "api/partner/PartnerIntegrationCall.h"
#include "model/CQVRData.h"
#include "tests/headless/HeadlessEditor.h"
#include "tests/headless/PlanInEditor.h"
#include "tests/support/FakeDescriptionSeams.h"
#include "tests/support/PlanFixture.h"

namespace integration_results_test {

using Tarvex::editor::GetPartnerCall;
using Tarvex::editor::IntegrationDetails;
using Tarvex::editor::PartnerIntegrationCall;

// Each key is stored in the settings under its own name and sent back in one call form, the first
// in the 2025 text and the second in the 2024 text, so setting and call must use the same
// constant.
const std::string kFaxelAppKey = "1B4E28BA-2FA1-11D2-883F-0016D3CCA427";
const std::string kZenthorpAppKey = "6FA459EA-EE8A-3CA4-894E-DB77E160355E";

// The fixture builds its editor from these options, so both keys are in the settings before any
// call is read.
tarvex_test::HeadlessOptions ResultOptions()
{
    tarvex_test::HeadlessOptions options;
    options.settings.m_SetValue("CallingAppApiKey4", kFaxelAppKey);
    options.settings.m_SetValue("CallingAppApiKey3", kZenthorpAppKey);
    return options;
}

// The command and the return format travel as elements inside one document. Format "json" is read
// back as returnFormat 2, which JsonResultDocument asserts before it relies on it.
std::string Call2025(const std::string& command, const std::string& format)
{
    return "<tarvex><command>" + command + "</command><appname>com.faxel.app</appname><apikey>" + kFaxelAppKey
           + "</apikey><surveyid>S-1</surveyid><returnformat>" + format
           + "</returnformat><address>12 High Street//Leeds</address><postcode>LS1 4AP</postcode></tarvex>";
}

// Here the command stands before the "?", as in "new?<qvropen>...", and no return format is given.
std::string Call2024(const std::string& command)
{
    return command + "?<qvropen><appname>zenthorp.kestrix</appname><apikey>" + kZenthorpAppKey
           + "</apikey><propertyid>S-1</propertyid><address>12 High Street</address><postcode>LS1 4AP</postcode>"
             "</qvropen>";
}

// A describer whose bullet points cannot be made: both result forms ask for
// them.
class FailingDescriber : public tarvex_test::FakeDescriber {
public:
    // The exception text matters: the failure test looks for "no bullets" in the editor's log.
    std::vector<std::string> m_BuildPropertyBullets(const CQVRData&) override
    {
        throw std::runtime_error("no bullets");
    }
};

// Member order counts. The editor is built first because own is initialised from it, and both are
// ready before the constructor body runs.
struct ResultFixture : ::testing::Test {
    tarvex_test::HeadlessEditor editor{ResultOptions()};
    PartnerIntegrationCall* call = nullptr;
    std::unique_ptr<tarvex_test::PlanFixture> open;

    ResultFixture()
    {
        Tarvex::editor::InstallPartnerCalls(editor);
        call = GetPartnerCall(editor);
        // The placeholder wall id outlives a single test, so it is reset here to keep one test's
        // JSON from depending on documents built earlier.
        Tarvex::partner::ResetClientJsonPlaceholderWallIdForTests();
    }
    // The body runs before any member is destroyed, so the plan is closed while the editor still
    // exists.
    ~ResultFixture() override { Close(); }

    // The editor's own plan, put back whenever a fixture's plan is closed.
    std::shared_ptr<CQVRData> own = editor.m_GetDataShared();

    // May be called repeatedly. With no fixture plan open it only puts the editor's own plan back.
    void Close()
    {
        // Closing needs the living fixture, so it comes before the reset.
        if (open)
            tarvex_test::ClosePlanInEditor(editor, *open);
        open.reset();
        editor.m_data = own;
    }
    // Valid only after ActiveJob and until the next Close, because open is null otherwise.
    CQVRData& plan() { return *open->plan; }

    // Reads the callback file afresh on each call. A file that is absent gives an empty list, the
    // same as one with nothing written.
    std::vector<std::string> Lines() const
    {
        std::ifstream file(editor.m_GetCallBackFilePath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    // Gives each caller a fresh plan holding one 4000 by 3000 rectangle, then makes the job from
    // the call text and sets it active. The previous plan is closed first, so references obtained
    // from plan() before this call no longer hold.
    std::shared_ptr<IntegrationDetails> ActiveJob(const std::string& callText)
    {
        Close();
        open = std::make_unique<tarvex_test::PlanFixture>();
        tarvex_test::OpenPlanInEditor(editor, *open);
        open->plan->m_setUp = true;
        open->addRectangle(0, 0, 4000, 3000);
        auto job = call->m_CreateIntegrationFromCall(0, callText);
        EXPECT_TRUE(job);
        call->m_SetActive(job);
        return job;
    }
};

TEST(CompactDescriptionXml, LineBreaksBetweenElementsGo)
{
    // A CR LF pair goes when it directly follows a ">" or opens the text, also when written as
    // character references. After text it stays, as in "a\r\n</T>"; a lone LF stays too, and of
    // two leading pairs only the first goes.
    const std::pair<std::string, std::string> cases[] = {
        {"<a>\r\n<b>x</b>\r\n</a>\r\n", "<a><b>x</b></a>"},
        {"\r\n<main>\r\n<P>1</P>\r\n</main>", "<main><P>1</P></main>"},
        {"<a>&#xD;&#xA;<b/>", "<a><b/>"},
        {"<T>line\r\nline</T>", "<T>line\r\nline</T>"},
        {"<T>a\r\n</T>", "<T>a\r\n</T>"},
        {"<T>a</T>b\r\n", "<T>a</T>b\r\n"},
        {"\r\n\r\n<a/>", "\r\n<a/>"},
        {"<a>\n<b/>", "<a>\n<b/>"},
        {"", ""},
    };
    for (const auto& [text, compact] : cases)
        EXPECT_EQ(Tarvex::partner::CompactDescriptionXml(text), compact) << text;
}

// The full XML result: "ok" or "OK" by calling-app type, the upload status
// of the scheme, the compact description; key by command.
TEST_F(ResultFixture, XmlResultByAppTypeCommandAndPlanId)
{
    auto job = ActiveJob(Call2024("new"));
    const std::string compact = job->m_GetCompactPlanXml();
    EXPECT_EQ(compact.find("\r\n<"), std::string::npos);
    // rfind with position 0 is a "starts with" test: it can match only at the beginning.
    EXPECT_EQ(compact.rfind("<main><PROPERTY>", 0), 0u) << compact.substr(0, 80);
    EXPECT_EQ(compact.find('\n'), std::string::npos);
    // The result is a list of well-formed elements: under one root it parses.
    {
        const std::string rooted = "<r>" + job->m_BuildResultXml("42") + "</r>";
        pugi::xml_document document;
        const pugi::xml_parse_result parsed = document.load_buffer(rooted.data(), rooted.size());
        EXPECT_TRUE(parsed) << parsed.description() << " at " << parsed.offset;
        EXPECT_TRUE(document.child("r").child("data").child("main").child("PROPERTY").child("PROPINFO"));
    }
    // The id "42" appears nowhere in the expected text: the XML result does not carry it.
    EXPECT_EQ(job->m_BuildResultXml("42"), "<yourid>S-1</yourid><result>ok</result><data>" + compact + "</data>");
    // Calling-app type 1 (whose description carries no source element).
    job->m_details.appType = 1;
    // The description is fetched again because the one held in compact was built under the other
    // app type.
    EXPECT_EQ(job->m_BuildResultXml(""),
              "<yourid>S-1</yourid><result>OK</result><data>" + job->m_GetCompactPlanXml() + "</data>");
    job->m_details.appType = 3;
    // A survey id with "<" and "&" is escaped.
    job->m_details.surveyId = "a<b&c";
    EXPECT_EQ(job->m_BuildResultXml("").rfind("<yourid>a&lt;b&amp;c</yourid><result>ok</result><data>", 0), 0u);
    job->m_details.surveyId = "S-1";

    struct Case {
        const char* name;
        int32_t command;
        const char* key;
    };
    // Commands 1 and 4 share a key. The job always starts from a "new" call and has its command
    // overwritten, so the key must follow the command held at answering time.
    const Case cases[] = {{"new", 1, "new-result"}, {"edit", 2, "edit-result"}, {"new or edit", 4, "new-result"}};
    for (const auto& c : cases) {
        // A 2024 answer closes the plan: answer on a fresh one each time.
        auto each = ActiveJob(Call2024("new"));
        each->m_details.command = c.command;
        // Taken before the answer is sent, since answering closes the plan it is built from.
        const std::string expected = each->m_BuildResultXml("");
        Tarvex::partner::ReturnFinishedPlanResult(*each, editor, "");
        const auto lines = Lines();
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_EQ(lines.back(), std::string("zenthorp.kestrix://tarvex?") + c.key + "=<tarvex>" + expected + "</tarvex>")
            << c.name;
        EXPECT_FALSE(call->m_HasActiveDetails()) << c.name;
    }
}

// Return format 2: the JSON result document under an empty key; the 2025
// scheme keeps plan and job.
TEST_F(ResultFixture, JsonResultDocument)
{
    auto job = ActiveJob(Call2025("edit", "json"));
    ASSERT_EQ(job->m_details.returnFormat, 2);
    // JSON escapes only the quotes here; "<" and "&" pass through unchanged, unlike in the XML
    // result.
    job->m_details.surveyId = "S<1&\"2\"";
    // Filled from the editor so that version and strings match those in the document under test.
    DescriptionSources sources;
    sources.programVersion = editor.m_GetVersionText();
    sources.strings = editor.m_GetStrings();
    const std::string data = Tarvex::partner::ClientJsonText(Tarvex::partner::BuildClientJson(sources, plan()));
    // The document is built three times in this test, and each build must start from the same
    // placeholder id for the bytes to agree.
    Tarvex::partner::ResetClientJsonPlaceholderWallIdForTests();
    // Keys stand in alphabetical order, data is a nested object rather than a quoted string, and
    // the id "42" comes back as the requestId string.
    const std::string expected = "{\"callType\":\"new\",\"data\":" + data
                                 + ",\"requestId\":\"42\",\"result\":\"OK\",\"yourId\":\"S<1&\\\"2\\\"\"}";
    EXPECT_EQ(Tarvex::partner::BuildIntegrationResultJson(editor, "42"), expected);
    Tarvex::partner::ResetClientJsonPlaceholderWallIdForTests();
    Tarvex::partner::ReturnFinishedPlanResult(*job, editor, "42");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // With the empty key, the document follows the "?" directly, without an equals sign.
    EXPECT_EQ(lines.back(), "com.faxel.app://tarvex?" + expected);
    EXPECT_EQ(nlohmann::json::parse(expected)["data"]["clientJsonVersion"], "2025091700");
    EXPECT_EQ(plan().m_documentOpen, 1);
    EXPECT_TRUE(call->m_HasActiveDetails());
}

// A document that cannot be built: nothing goes back, plan and job stay, the
// failure is logged and shown.
TEST_F(ResultFixture, AFailingResultSendsNothingAndKeepsPlanAndJob)
{
    for (const std::string& format : {std::string("json"), std::string("xml")}) {
        auto job = ActiveJob(format == "json" ? Call2025("new", format) : Call2024("new"));
        // The plan keeps only a pointer to this local object, so the pointer is cleared at the end
        // of the round, before the describer goes out of scope.
        FailingDescriber describer;
        plan().m_services.describer = &describer;
        // Cleared so that the log text found below comes from this round.
        editor.m_ClearLog();
        editor.m_RunEvent([&](Tarvex::editor::CurrentCycle&) {
            EXPECT_NO_THROW(Tarvex::partner::ReturnFinishedPlanResult(*job, editor, ""));
        });
        // The alert is looked for only after the scheduled passes have run.
        editor.m_RunScheduledPasses();
        // Stops the test here if there is no alert, because the next line dereferences it.
        ASSERT_TRUE(editor.m_ShownAlert()) << format;
        EXPECT_NE(editor.m_ShownAlert()->m_text.find("nothing was sent"), std::string::npos);
        EXPECT_NE(editor.m_GetLogText().find("the result could not be built: no bullets"), std::string::npos)
            << editor.m_GetLogText();
        EXPECT_TRUE(Lines().empty()) << format;
        // This holds for the 2024 call as well, although a successful answer to it closes the
        // plan.
        EXPECT_EQ(plan().m_documentOpen, 1) << format;
        EXPECT_EQ(editor.m_GetData(), &plan()) << format;
        EXPECT_EQ(call->m_GetActive(), job.get()) << format;
        // Answered so that the second round does not begin with this round's alert still waiting.
        editor.m_AnswerAlert();
        plan().m_services.describer = nullptr;
    }
}

} // namespace integration_results_test
