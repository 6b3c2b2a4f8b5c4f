// Where downloads go: the free name for the chosen path (reserved on disk,
// so a name is never handed out twice), the per-floor names beside it, the
// save dialog answered or cancelled, and the file type descriptions.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editor/SaveAsDialog.h"
#include "model/CFloor.h"
#include "model/CQVRData.h"
#include "model/items/CRoomItemTitleFloor.h"
#include "tests/headless/HeadlessEditor.h"

namespace SaveAsDialogTest {

using Tarvex::editor::ImageFileTypeDescription;
using Tarvex::editor::SaveAsDialog;

// A minimal concrete action that takes its constructors from the base, so a test passes only the
// extension. Running it writes nothing, so the files these tests find come from reserving a name
// or from Touch.
class CountingDownload : public SaveAsDialog::SaveAsDialogOnOK {
public:
    using SaveAsDialogOnOK::SaveAsDialogOnOK;
    bool RunAction(Tarvex::editor::CurrentCycle&) override { return true; }
};

// Each test works in a temporary folder named after itself, so tests don't see one another's
// reserved names.
class FreePaths : public ::testing::Test {
protected:
    FreePaths()
    {
        folder = std::filesystem::temp_directory_path()
            / ("tarvex-saveas-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Files left by an interrupted run would shift the numbering: an old House.png would turn
        // the first expected answer into "House (1).png".
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "v1.2");
    }
    ~FreePaths() override { std::filesystem::remove_all(folder); }

    std::string Path(const std::string& name) const { return (folder / name).string(); }
    // The text tells an existing file from a reserved one, which is empty. The temporary stream
    // closes at the end of the statement, so the file is complete before the next call.
    void Touch(const std::string& name) const { std::ofstream(Path(name)) << "kept"; }
    // Each call builds a new download, so only the files on disk carry over from one call to the
    // next.
    std::string Free(const std::string& chosen, const std::string& extension = "jpg") const
    {
        CountingDownload download(extension);
        // An empty choice stays empty; joined to the folder it would become the folder's own path.
        download.m_chosenPath = chosen.empty() ? std::string() : Path(chosen);
        return download.m_GetUnusedFilePath();
    }

    std::filesystem::path folder;
};

TEST_F(FreePaths, TheChosenNameOrTheNextFreeNumberIsReserved)
{
    // With the plain name and number 1 both taken, the search has to go on to 2.
    Touch("Taken.jpg");
    Touch("Taken (1).jpg");
    Touch("Upper.JPG");
    Touch("Bare.jpg");
    struct Case {
        const char* chosen;
        const char* expected;
    };
    // An extension in the chosen name is kept with its case. "Bare" first becomes "Bare.jpg",
    // which exists, and so ends as "Bare (1).jpg".
    const Case cases[] = {
        {"House.jpg", "House.jpg"},
        {"Taken.jpg", "Taken (2).jpg"},
        {"Upper.JPG", "Upper (1).JPG"},
        {"Plain", "Plain.jpg"},
        {"Bare", "Bare (1).jpg"},
        // A dot in the folder's name is no extension.
        {"v1.2/House", "v1.2/House.jpg"},
        {".hidden", ".hidden.jpg"},
    };
    for (const Case& c : cases) {
        const std::string path = Free(c.chosen);
        EXPECT_EQ(path, Path(c.expected)) << c.chosen;
        // Reserved: there, and empty.
        EXPECT_TRUE(std::filesystem::exists(path)) << c.chosen;
        EXPECT_EQ(std::filesystem::file_size(path), 0u) << c.chosen;
    }
    // What existed before is untouched.
    std::ifstream kept(Path("Taken.jpg"));
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "kept");
    // Failure is reported as an empty path, both when nothing was chosen and when the folder does
    // not exist.
    EXPECT_EQ(Free(""), "");
    EXPECT_EQ(Free("no-such-folder/House.jpg"), "");
}

TEST_F(FreePaths, ANameIsNeverGivenTwice)
{
    // The name's own "png" wins over the helper's default "jpg".
    EXPECT_EQ(Free("House.png"), Path("House.png"));
    EXPECT_EQ(Free("House.png"), Path("House (1).png"));
    // A file made between two choices moves the next one on.
    Touch("House (2).png");
    EXPECT_EQ(Free("House.png"), Path("House (3).png"));
}

TEST_F(FreePaths, EachFloorGetsItsOwnSafeNameBesideTheChosenFile)
{
    CQVRData plan;
    std::vector<std::shared_ptr<CFloor>> floors;
    // These names cover a usable title, one with characters unfit for a file name, and one of
    // blanks only.
    for (const char* name : {"Ground Floor", "First/Second?", "  "}) {
        auto floor = CFloor::m_Create(plan);
        auto title = std::make_shared<CRoomItemTitleFloor>(floor.get(), &plan);
        title->m_description = name;
        floor->m_titleItem = title;
        floors.push_back(floor);
    }
    // This floor is given no title here. It shares the fallback name with the blank one, so index
    // 3 receives the number 1.
    floors.push_back(CFloor::m_Create(plan));
    CountingDownload download("jpg");
    download.m_chosenPath = Path("House");
    EXPECT_EQ(download.m_GetUnusedFilePathForFloor(floors, 0), Path("House - Ground Floor.jpg"));
    EXPECT_EQ(download.m_GetUnusedFilePathForFloor(floors, 0), Path("House - Ground Floor (1).jpg"));
    EXPECT_EQ(download.m_GetUnusedFilePathForFloor(floors, 1), Path("House - First Second.jpg"));
    EXPECT_EQ(download.m_GetUnusedFilePathForFloor(floors, 2), Path("House - (Unknown Floor).jpg"));
    EXPECT_EQ(download.m_GetUnusedFilePathForFloor(floors, 3), Path("House - (Unknown Floor) (1).jpg"));
    // Four floors make 0 to 3 the valid indexes; one past the end and a negative index both give
    // an empty path.
    EXPECT_EQ(download.m_GetUnusedFilePathForFloor(floors, 4), "");
    EXPECT_EQ(download.m_GetUnusedFilePathForFloor(floors, -1), "");
    // The chosen name itself was never reserved.
    EXPECT_FALSE(std::filesystem::exists(Path("House.jpg")));
}

TEST(SaveAsDialog, AChosenPathQueuesTheActionAndACancelNothing)
{
    tarvex_test::HeadlessEditor editor;
    auto download = std::make_shared<CountingDownload>("png");
    // The headless editor uses these answers in order, one per dialog; the empty one stands for a
    // cancel.
    editor.m_saveFileAnswers = {"/tmp/plan.png", ""};
    std::shared_ptr<CAction> queued;
    auto shown = Tarvex::editor::ShowSaveAsDialog(editor, "Save as", "1024x768-all.png", ImageFileTypeDescription(1),
                                                  "png", download);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->m_title, "Save as");
    ASSERT_EQ(editor.m_saveFileQuestions.size(), 1u);
    EXPECT_EQ(editor.m_saveFileQuestions[0],
              (std::vector<std::string>{"Save as", "1024x768-all.png", "PNG files (*.png)", "png"}));
    EXPECT_EQ(download->m_chosenPath, "/tmp/plan.png");
    // Popping the action also empties the queue, which the check after the cancelled dialog relies
    // on.
    ASSERT_TRUE(editor.m_actionQueue->m_TryPopFront(queued));
    EXPECT_EQ(queued, download);

    auto cancelled = std::make_shared<CountingDownload>("png");
    Tarvex::editor::ShowSaveAsDialog(editor, "Save as", "x.png", ImageFileTypeDescription(1), "png", cancelled);
    EXPECT_TRUE(cancelled->m_chosenPath.empty());
    EXPECT_FALSE(editor.m_actionQueue->m_TryPopFront(queued));
}

TEST(SaveAsDialog, FileTypeDescriptions)
{
    EXPECT_EQ(ImageFileTypeDescription(0), "JPEG files (*.jpg)");
    EXPECT_EQ(ImageFileTypeDescription(1), "PNG files (*.png)");
    EXPECT_EQ(ImageFileTypeDescription(2), "PDF files (*.pdf)");
    // An index of -1 gets the same description as 2.
    EXPECT_EQ(ImageFileTypeDescription(-1), "PDF files (*.pdf)");
}

} // namespace SaveAsDialogTest
