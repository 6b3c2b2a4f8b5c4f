#pragma once

// What the benchmarks that open a plan into a headless editor need so that
// the plan's items are made as the program makes them: the editor's own item
// factory and the item editors (a wall makes its doors, windows and fittings
// through the creator the item editors give it; without them every item of
// an opened plan is kept as unread text). The benchmark's program links the
// item editors (tarvex_editor_items, or the platform library that has them).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/items/ItemEditors.h"
#include "editor/items/ItemFactoryForTarvex.h"
#include "tests/headless/HeadlessEditor.h"

namespace tarvex_bench {

// The options with the editor's own item factory.
inline tarvex_test::HeadlessOptions WithProgramItems(tarvex_test::HeadlessOptions options)
{
    options.makeItemFactory = [](CQVRBaseApp_Edit& app) {
        return std::make_unique<Tarvex::editor::ItemFactoryForTarvex>(app);
    };
    return options;
}

// A headless editor whose opened plans have their items made: the editor's
// own item factory and the item editors, as the program installs them.
struct ProgramItemsEditor : tarvex_test::HeadlessEditor {
    explicit ProgramItemsEditor(tarvex_test::HeadlessOptions options = {})
        : tarvex_test::HeadlessEditor(WithProgramItems(std::move(options)))
    {
        Tarvex::editor::InstallItemEditors(*this);
    }
};

// The number of items the editor's opens could not make and kept as unread
// text, by the line the plan reader logs for each.
inline size_t ItemsKeptUnread(const CQVRBaseApp_Edit& editor)
{
    static constexpr std::string_view kLine = "Couldn't create item during load.";
    const std::string log = editor.m_GetLogText();
    size_t count = 0;
    for (size_t at = log.find(kLine); at != std::string::npos; at = log.find(kLine, at + kLine.size()))
        ++count;
    return count;
}

} // namespace tarvex_bench
