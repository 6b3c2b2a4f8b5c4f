#pragma once

// Shortcut rules and the key look-up. A rule such as
// "D,B" names a first key (the group) and a second (the item); one item per
// group carries ";default=1", so that its first key alone picks it. Each key
// text is matched by KeyboardState::m_MatchesShortcut: an optional "Ctrl-"
// or "Shift-", then "Enter", "Esc" or a character (only its first character
// counts).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/catalogue/ItemCatalogue.h"

namespace Tarvex::editor {

struct KeyboardState;

// Rule text to catalogue id, in byte order of the rules.
using ShortcutTable = std::map<std::string, std::string>;

// The table of every entry with a rule; of two entries with the
// same rule the later id wins.
ShortcutTable BuildShortcutTable(const ItemCatalogue& catalogue);

// Whether the rule marks its group's default ("default=1" in a
// text of at least 9 characters).
bool IsDefaultShortcut(const std::string& rule);

// The id the one or two key events pick; chosenAsDefault when one key
// matched several rules and the default one was taken. An empty id
// when nothing (or more than two keys, or none) matched.
struct ShortcutMatch {
    std::string id;
    bool chosenAsDefault = false;
};
ShortcutMatch MatchShortcutTable(const ShortcutTable& table, const std::vector<KeyboardState>& keys);

struct ShortcutLookupResult {
    std::shared_ptr<NewItemSettings> settings;
    bool chosenAsDefault = false;
};
ShortcutLookupResult FindNewItemSettingsByShortcut(const ShortcutTable& table, const ItemCatalogue& catalogue,
                                                   const std::vector<KeyboardState>& keys);

} // namespace Tarvex::editor
