// The program's window with an active partner-app job: the finished plan's
// result reaches the calling app through the view's call-back writer as one
// whole line, in either return format.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platforms/Gtk/App/ProgramOptions.h"
#include "api/partner/IntegrationDetails.h"
#include "api/partner/IntegrationResults.h"
#include "api/partner/PartnerIntegrationCall.h"
#include "core/CCommonFile.h"
#include "model/CQVRData.h"
#include "tests/Platforms/Gtk/App/EditorWindowFixture.h"

namespace partner_result_window_test {

// One constant feeds both sides: m_Configure stores it as a setting and Call2025 sends it in the
// call, so the two can't drift apart.
const std::string kFaxelAppKey = "1B4E28BA-2FA1-11D2-883F-0016D3CCA427";

// The survey id S-9 set here is the value both result formats must hand back as the caller's own
// id. The format argument goes unchanged into returnformat and decides which branch of the test
// applies.
std::string Call2025(const std::string& format)
{
    return "<tarvex><command>new</command><appname>com.faxel.app</appname><apikey>" + kFaxelAppKey
        + "</apikey><surveyid>S-9</surveyid><returnformat>" + format
        + "</returnformat><address>12 High Street//Leeds</address><postcode>LS1 4AP</postcode></tarvex>";
}

class PartnerResultWindow : public tarvex_window_test::EditorWindowTest {
protected:
    void m_Configure(Tarvex::MapSettingsSource& configuration) override
    {
        configuration.m_SetValue("CallingAppApiKey4", kFaxelAppKey);
    }

    // Rereads the whole file on each call, so lines from earlier rounds are included. A last piece
    // without a newline gets a visible marker, so a half-written result can't pass for a whole
    // line: "a\r\nb" gives "a" and "b<no line end>".
    std::vector<std::string> m_Lines() const
    {
        const std::string path
            = Tarvex::gtk::CallBackFilePath(CCommonFile::m_GetDevelopmentRoot(), m_view->m_GetDataFolder());
        const std::string text = CCommonFile::m_ReadTextFile(path);
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            if (end == std::string::npos) {
                lines.push_back(text.substr(start) + "<no line end>");
                break;
            }
            // The file routine ends each line with CR LF.
            std::string line = text.substr(start, end - start);
            // Just one CR is taken off the end. A CR elsewhere stays in the line, where the test's
            // search for '\r' can find it.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
            start = end + 1;
        }
        return lines;
    }
};

TEST_F(PartnerResultWindow, TheFinishedResultIsWrittenAsOneWholeLine)
{
    Tarvex::editor::PartnerIntegrationCall* call = Tarvex::editor::GetPartnerCall(*m_view);
    ASSERT_NE(call, nullptr);
    // The file grows by one line per format: one line after json, two after xml. A result split
    // over two lines, or written twice, breaks the count.
    std::size_t expected = 0;
    for (const std::string format : {"json", "xml"}) {
        auto job = call->m_CreateIntegrationFromCall(0, Call2025(format));
        ASSERT_TRUE(job) << format;
        call->m_SetActive(job);
        Tarvex::partner::ReturnFinishedPlanResult(*job, *m_view, "42");
        tarvex_window_test::RunFor(100);
        const std::vector<std::string> lines = m_Lines();
        ASSERT_EQ(lines.size(), ++expected) << format;
        const std::string& line = lines.back();
        const std::string scheme = "com.faxel.app://tarvex?";
        // With start position 0, rfind tests for a prefix. The assertion must stop the test here,
        // because the substr below relies on the scheme being present.
        ASSERT_EQ(line.rfind(scheme, 0), 0u) << line.substr(0, 200);
        const std::string body = line.substr(scheme.size());
        EXPECT_EQ(body.find('\r'), std::string::npos) << format;
        if (format == "json") {
            // The body is parsed just as it stands after the scheme, and parse throws on malformed
            // text, which fails the test.
            const nlohmann::json result = nlohmann::json::parse(body);
            EXPECT_EQ(result["yourId"], "S-9");
            EXPECT_EQ(result["requestId"], "42");
            EXPECT_EQ(result["data"]["clientJsonVersion"], "2025091700");
            EXPECT_EQ(result["data"]["floors"].size(), m_view->m_GetData()->m_floors.size());
        } else {
            // The 2025 scheme's upload status sits between the result and the
            // data.
            EXPECT_EQ(body.rfind("new-result=<tarvex><yourid>S-9</yourid><result>ok</result><uploadstatus>uploaded"
                                 "</uploadstatus><requestid>42</requestid><data><main><PROPERTY>",
                                 0),
                      0u)
                << body.substr(0, 200);
            // 23 is the length of the closing tags: 7 for main, 7 for data and 9 for tarvex.
            // Together with the prefix check this shows that the result was not cut short.
            EXPECT_EQ(body.substr(body.size() - 23), "</main></data></tarvex>") << body.substr(body.size() - 60);
        }
        // The 2025 scheme keeps the plan open and the job active.
        EXPECT_EQ(m_view->m_GetData()->m_documentOpen, 1) << format;
        EXPECT_TRUE(call->m_HasActiveDetails()) << format;
    }
}

} // namespace partner_result_window_test
