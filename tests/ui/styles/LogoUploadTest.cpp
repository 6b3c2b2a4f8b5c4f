// The logo upload against the stand-in service: a body exactly at the limit
// is sent and one character more is refused (a sparse file, nothing large
// written), an unreadable file and a text file named ".png" send nothing,
// success switches the logo on as solid (or refreshes the previews when it
// is on), and an empty "logoUrl" and a status of 500 each give the alert.

#include "tests/ui/styles/StyleFixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "ui/styles/StyleChoices.h"
#include "ui/styles/UIDlg2dMoreOptions.h"

namespace LogoUploadTest {

using namespace style_fixture;
using namespace Tarvex::editor::ui;

const char* kFailed = "Your logo failed to upload.\r\nPlease contact technical support.";

class LogoUpload : public StyleFixture {
protected:
    // A body of 4 MiB under the sanitizers on a loaded machine needs more
    // than the fixture's usual cap; the upload's own 10 s still hold.
    LogoUpload() : StyleFixture("20000")
    {
        folder = ::testing::TempDir() + "logo-upload-" + std::to_string(::getpid());
        ::mkdir(folder.c_str(), 0700);
    }
    ~LogoUpload() override
    {
        for (const std::string& file : files)
            std::remove(file.c_str());
        ::rmdir(folder.c_str());
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        files.push_back(path);
        return path;
    }
    // A PNG signature followed by a hole up to the size.
    std::string Sparse(const std::string& name, std::size_t size)
    {
        const std::string path = Write(name, std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
        return path;
    }
    // The user picks the file in the chooser opened by "Upload your logo...".
    void Upload(const std::string& path)
    {
        editor->m_openFileAnswers = {path};
        Press(std::make_shared<UIDlg2dMoreOptions::UploadOrChangeLogo>(0));
        WaitForRequests();
    }
    // The alert shown, answered.
    std::string Alert()
    {
        if (!editor->m_ShownAlert())
            return {};
        std::string text = editor->m_ShownAlert()->m_text;
        editor->m_AnswerAlert(true);
        return text;
    }
    std::size_t Uploads() { return SavedStyleBodies("UploadLogo").size(); }

    std::string folder;
    std::vector<std::string> files;
};

TEST_F(LogoUpload, TheChooserIsAskedForPicturesAndACancelDoesNothing)
{
    Press(std::make_shared<UIDlg2dMoreOptions::UploadOrChangeLogo>(0));
    ASSERT_EQ(editor->m_openFileQuestions.size(), 1u);
    EXPECT_EQ(editor->m_openFileQuestions[0],
              (std::vector<std::string>{"Choose a logo", "PNG/JPG files", "png", "jpg", "jpeg"}));
    EXPECT_EQ(Uploads(), 0u);
    EXPECT_EQ(Alert(), "");
}

TEST_F(LogoUpload, ABodyAtTheLimitIsSentAndOneCharacterMoreIsRefused)
{
    // With a four-digit id the largest file's body is exactly the limit;
    // a five-digit id makes the same file's body one character longer.
    const std::size_t size = LogoFileLimit(1234);
    ASSERT_EQ(LogoUploadBody(1234, std::string(size, '\0')).size(), s_logoBodyLimit);
    const std::string path = Sparse("limit.png", size);
    Images().m_save2D.m_currentCustomerAndStyleId = 12345;
    Upload(path);
    EXPECT_EQ(Uploads(), 0u);
    EXPECT_EQ(Alert(), "Please choose a smaller logo file.\r\n\r\nContact tech support if you need help.");

    Images().m_save2D.m_currentCustomerAndStyleId = 1234;
    editor->m_imageStyles.push_back(Entry(1234, "", "Four digits"));
    Upload(path);
    ASSERT_EQ(Uploads(), 1u);
    EXPECT_EQ(SavedStyleBodies("UploadLogo")[0]["accountCustomerId"], 1234);
    EXPECT_EQ(service.m_State()->m_Extension<SavedStyleStore>().m_logos[0].size(), s_logoBodyLimit - 36);
    EXPECT_EQ(Alert(), "");
}

TEST_F(LogoUpload, AFileThatIsNoPictureOrCannotBeReadSendsNothing)
{
    Images().m_hasLogo = true;
    for (const std::string& path : {Write("notes.png", "just some text"), folder + "/missing.png", folder}) {
        Upload(path);
        EXPECT_EQ(Uploads(), 0u) << path;
        EXPECT_EQ(Alert(), kFailed) << path;
        EXPECT_TRUE(Images().m_hasLogo) << path;
    }
}

TEST_F(LogoUpload, SuccessTurnsTheLogoOnOrRefreshesThePreviews)
{
    const std::string png = Write("logo.png", std::string("\x89PNG\r\n\x1a\n", 8) + "data");
    Style2d() = ";";
    Upload(png);
    ASSERT_EQ(Uploads(), 1u);
    EXPECT_TRUE(Images().m_hasLogo);
    // Kept for the plan drawn locally as the preview.
    EXPECT_EQ(Images().m_logoImage, std::string("\x89PNG\r\n\x1a\n", 8) + "data");
    EXPECT_EQ(Style2d(), "lgp=8000;lgt=1");
    ASSERT_EQ(SentStyles().size(), 1u);

    // Already on: only fresh previews, the style is not sent again.
    const uint64_t previews = exportRole->m_GetImagePreview().m_GetLastRequest();
    Style2d() = "lgp=5000;lgt=2";
    const std::string jpeg = Write("logo.jpg", "\xff\xd8\xff\xe0jpeg");
    Upload(jpeg);
    EXPECT_EQ(Uploads(), 2u);
    EXPECT_EQ(Style2d(), "lgp=5000;lgt=2");
    EXPECT_EQ(SentStyles().size(), 1u);
    EXPECT_GT(exportRole->m_GetImagePreview().m_GetLastRequest(), previews);
    EXPECT_EQ(Images().m_logoImage, "\xff\xd8\xff\xe0jpeg");
    EXPECT_EQ(Alert(), "");
}

TEST_F(LogoUpload, AnEmptyLogoAddressOrAFailedRequestGivesTheAlert)
{
    const std::string png = Write("logo.png", std::string("\x89PNG\r\n\x1a\n", 8) + "data");
    // A reply without "logoUrl" is a success.
    service.m_State()->m_Extension<SavedStyleStore>().m_nextLogoReply = nlohmann::json{{"strFailed", ""}};
    Upload(png);
    EXPECT_TRUE(Images().m_hasLogo);
    EXPECT_EQ(Alert(), "");

    service.m_State()->m_Extension<SavedStyleStore>().m_nextLogoReply
        = nlohmann::json{{"strFailed", ""}, {"logoUrl", ""}};
    Upload(png);
    EXPECT_EQ(Alert(), kFailed);
    EXPECT_FALSE(Images().m_hasLogo);

    // A failed request keeps the flag as it was before the upload.
    Images().m_hasLogo = true;
    service.m_State()->m_Extension<SavedStyleStore>().m_logoStatus = 500;
    Upload(png);
    EXPECT_EQ(Uploads(), 3u);
    EXPECT_EQ(Alert(), kFailed);
    EXPECT_TRUE(Images().m_hasLogo);
}

} // namespace LogoUploadTest
