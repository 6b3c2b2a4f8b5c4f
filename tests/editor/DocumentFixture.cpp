/*
 * Stands in for archive loading and looks at files on disk for the tests. The load either goes to
 * the base editor or parses the archive's bytes as plan JSON, after adding a floor so that a
 * requested failure leaves a changed plan.
 */
#include "tests/editor/DocumentFixture.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "core/CXArchive.h"
#include "core/CXFile.h"
#include "model/json/PlanJson.h"

namespace tarvex_test {

std::string DocumentEditor::m_LoadFromArchive(CQVRData& plan, CXArchive& archive, const std::string& sourceKind,
                                              int32_t firstOption, int32_t secondOption)
{
    if (!archiveReader)
        return HeadlessEditor::m_LoadFromArchive(plan, archive, sourceKind, firstOption, secondOption);
    const std::string bytes = archive.m_ReadBytes(archive.m_GetBytesRemaining());
    // Half a plan is read before the failure, as a real reader would.
    plan.m_AddFloor(0);
    // Thrown after the floor is added, so the caller has a partly filled plan to deal with.
    if (!archiveError.empty())
        throw std::runtime_error(archiveError);
    plan.m_LoadDataFromJson(Tarvex::plan_json::ParsePlanText(bytes));
    plan.m_AddLoadIssue("KnownLoadIssue-Test", -1);
    if (archiveSetsPath)
        plan.m_SetPathName("archive plan.tvx");
    return std::string();
}

std::string DocumentFixture::ReadFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, just like an empty file; Exists tells
    // them apart.
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

bool DocumentFixture::Exists(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0;
}

unsigned DocumentFixture::FileMode(const std::string& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return 0;
    // Drops the file type bits, so 0100600 becomes 0600.
    return info.st_mode & 0777u;
}

} // namespace tarvex_test
