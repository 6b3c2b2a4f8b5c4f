// Plans that once read back otherwise than they were written: each is read,
// written, read and written again, and the two written texts must be the
// same, with links and rooms kept (tests/support/PlanRoundTripCheck.h). The
// files are in tests/mesh/data/reopen.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/PlanRoundTripCheck.h"
#include "tests/support/RealPlanServices.h"

namespace tarvex_test {
namespace reopened_plans {

std::string ReadReopenFile(const std::string& name)
{
    const std::filesystem::path path = std::filesystem::path(TARVEX_TEST_DATA_DIR) / "reopen" / name;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file's name up to its extension, in the characters a test name may hold.
std::string FileTestName(const ::testing::TestParamInfo<const char*>& file)
{
    std::string name;
    for (const char* c = file.param; *c && *c != '.'; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

class ReopenedPlans : public ::testing::TestWithParam<const char*> {};

TEST_P(ReopenedPlans, ReadBackAsTheyWereWritten)
{
    const std::string text = ReadReopenFile(GetParam());
    ASSERT_FALSE(text.empty()) << GetParam();
    RealPlanServices real;
    const auto outcome = Tarvex::test_support::CheckPlanRoundTrip(nlohmann::json::parse(text), real.services);
    ASSERT_TRUE(outcome.loaded) << outcome.failure;
    EXPECT_EQ(outcome.failure, "");
}

INSTANTIATE_TEST_SUITE_P(Files, ReopenedPlans,
                         ::testing::Values(
                             // A note's target is the title of a floor that is
                             // removed for holding no rooms.
                             "note-target-floor-title-of-empty-floor.json",
                             // The plan's last EPC window is such a title.
                             "previous-window-id-names-floor-title.json",
                             // The same, in a larger plan the fuzzer made.
                             "previous-window-id-fuzz-input.json",
                             // Stored meshes with heat-loss entries: a corner
                             // of a wall, a section's end.
                             "stored-mesh-wall-corner-moves-on-second-open.json",
                             "stored-mesh-section-end-moves-on-second-open.json",
                             // The face stored for this room merged the small
                             // turn of its first two walls into one side and
                             // split the third wall's corner off with a short
                             // side: as many sides as walls, but not the same
                             // ones. The short side must not take the merged
                             // wall from the other end of the room (the walls
                             // then double back and the next read
                             // straightens them).
                             "stored-mesh-short-edge-takes-left-over-wall.json",
                             // A wall's only perimeter record starts part way
                             // along it: the mesh entries made from it begin
                             // with a plain section at the edge's start.
                             "heat-loss-section-not-at-wall-start.json"),
                         FileTestName);

// The reopen fixtures shared between the project's checkouts (the folder
// "shared/fixtures/reopen" beside the checkout): every plan there reads back
// as it was written. Skipped where the folder is not there.
TEST(ReopenedPlans, SharedFixturesReadBackAsTheyWereWritten)
{
    // The test data folder is tests/mesh/data in the checkout.
    const std::filesystem::path data(TARVEX_TEST_DATA_DIR);
    const std::filesystem::path checkout = data.parent_path().parent_path().parent_path();
    const std::filesystem::path folder = checkout.parent_path() / "shared" / "fixtures" / "reopen";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << folder.string() << " is not there";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    EXPECT_FALSE(files.empty());
    RealPlanServices real;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const auto outcome = Tarvex::test_support::CheckPlanRoundTrip(nlohmann::json::parse(text.str()), real.services);
        EXPECT_TRUE(outcome.loaded) << path.filename().string() << ": " << outcome.failure;
        EXPECT_EQ(outcome.failure, "") << path.filename().string();
    }
}

} // namespace reopened_plans
} // namespace tarvex_test
