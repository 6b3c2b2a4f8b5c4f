// Feeds arbitrary bytes to the description template parser, and then, as a
// marker text such as plan files and partner apps bring ("contentsMarked"),
// to the phrase expansion over contents whose sections were parsed from
// fixture templates, to the sub-link split and to the marking; a sub-link
// of the fixture is opened on the text and closed again. Nothing may read
// out of range or fail to end.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreLog.h"
#include "core/DescriptionMarkup.h"
#include "editor/descriptions/DescriptionContents.h"
#include "editor/descriptions/DescriptionTemplate.h"
#include "editor/descriptions/PhraseExpansion.h"
#include "tests/editor/descriptions/QuotedTemplates.h"

namespace {

using Tarvex::editor::CContents;

CContents& FixtureContents()
{
    using namespace tarvex_test::descriptions;
    static CContents contents(std::make_shared<TestBook>(
        std::vector<std::string> { "accesstoloft", "b", "e", "frontofhouse", "servinghatch", "wardrobe" },
        std::map<std::string, std::string> {
            { "accesstoloft", kAccessToLoft },
            { "b", "SECTION: B\nGROUP: G\n<Bath; Style... {SubLink=E}; Panel>" },
            { "e", "SECTION: E\nGROUP: G\n<AND Ornate; Plain (s); *2*>\n<WITH With; Including {ListHead}>" },
            { "frontofhouse", kFrontOfHouse },
            { "servinghatch", kServingHatch },
            { "wardrobe", kWardrobe },
        }));
    static const bool created = [] {
        // The parser's and the expansion's log lines would drown the
        // fuzzer's own output.
        Tarvex::SetCoreLogSink([](std::string_view) { });
        contents.m_CreateSections();
        return true;
    }();
    (void)created;
    return contents;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    CContents& contents = FixtureContents();

    // The bytes as a template.
    CContents own;
    own.m_Sections.push_back(own.NewSection());
    Tarvex::editor::CContentsSection& parsed = *own.m_Sections.back();
    Tarvex::editor::ParseSectionTemplate(text, parsed, own);
    for (const auto& group : parsed.m_Groups) {
        for (std::size_t i = 0; i < group->m_Items.size(); ++i) {
            if (group->m_Items[i]->m_Index != static_cast<int32_t>(i + 1) || group->m_Items[i]->m_Group != group.get())
                __builtin_trap();
        }
    }

    // The bytes as a marker text.
    const std::string expanded = Tarvex::editor::ExpandDescription(contents, text);
    (void)Tarvex::StripDescriptionMarkup(expanded);
    (void)Tarvex::editor::SplitSubText(text, "B!G! 2");
    for (const auto& section : contents.m_Sections)
        section->m_MarkItemsFromText(text);

    Tarvex::editor::CContentsSection* bath = contents.m_FindSection("b");
    Tarvex::editor::CContentsItemBase& link = *bath->m_Groups[0]->m_Items[1];
    contents.m_Level = 0;
    contents.m_LevelTexts[0] = text;
    contents.m_OpenSubLink(link);
    if (contents.m_Level == 1)
        contents.m_CloseSubLink(link);
    if (contents.m_Level != 0)
        __builtin_trap();
    return 0;
}
