/*
 * Turns the catalogue's shortcut rules into a look-up table and finds the item that one or two
 * pressed keys stand for. BuildShortcutTable comes first; FindNewItemSettingsByShortcut then
 * matches the keys against that table and takes the winning id's settings from the catalogue.
 * Nothing is kept here between calls, so a table has to be built again to follow a changed
 * catalogue.
 */
#include "editor/catalogue/Shortcuts.h"

#include "core/TextHelpers.h"
#include "editor/KeyboardState.h"

namespace Tarvex::editor {

ShortcutTable BuildShortcutTable(const ItemCatalogue& catalogue)
{
    ShortcutTable table;
    for (const auto& [id, entry] : catalogue)
        if (entry && !entry->m_shortcut.empty())
            table[entry->m_shortcut] = id;
    return table;
}

bool IsDefaultShortcut(const std::string& rule)
{
    return rule.size() >= 9 && rule.find("default=1") != std::string::npos;
}

ShortcutMatch MatchShortcutTable(const ShortcutTable& table, const std::vector<KeyboardState>& keys)
{
    if (keys.empty() || keys.size() > 2)
        return {};
    std::vector<const ShortcutTable::value_type*> candidates;
    for (const auto& entry : table) {
        const std::vector<std::string> parts = SplitString(entry.first, ",");
        if (!keys[0].m_MatchesShortcut(parts[0]))
            continue;
        if (keys.size() == 1) {
            candidates.push_back(&entry);
            continue;
        }
        // With two keys the first rule in byte order that matches both ends the search, so there
        // is at most one candidate.
        if (parts.size() > 1 && keys[1].m_MatchesShortcut(parts[1])) {
            candidates.push_back(&entry);
            break;
        }
    }
    if (candidates.size() == 1)
        return {candidates.front()->second, false};
    // Several candidates arise only from a single key: with "D,B" and "D,S;default=1", D alone
    // gives the second rule's id. Without a default among them nothing is picked.
    for (const auto* candidate : candidates)
        if (IsDefaultShortcut(candidate->first))
            return {candidate->second, true};
    return {};
}

ShortcutLookupResult FindNewItemSettingsByShortcut(const ShortcutTable& table, const ItemCatalogue& catalogue,
                                                   const std::vector<KeyboardState>& keys)
{
    const ShortcutMatch match = MatchShortcutTable(table, keys);
    ShortcutLookupResult result;
    result.chosenAsDefault = match.chosenAsDefault;
    if (!match.id.empty())
        result.settings = FindCatalogueEntry(catalogue, match.id);
    return result;
}

} // namespace Tarvex::editor
