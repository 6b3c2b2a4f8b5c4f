#pragma once

// The catalogue of everything a surveyor can add to a room, keyed by the
// name of each entry's icon in the image pack ("door_single.png"), in byte
// order of the names. Built once per editor from the editor's texts.

#include <map>
#include <memory>
#include <string>

#include "editor/ItemDragServices.h"

class CQVRBaseApp;

namespace Tarvex::editor {

class Strings;

using ItemCatalogue = std::map<std::string, std::shared_ptr<NewItemSettings>>;

// The option flag that selects the thin window and radiator icons.
inline constexpr std::size_t s_thinIconsOptionFlag = 8;

// The ids that depend on the thin-icons option flag: the plain window's and
// the radiator group's. The toolbars ask this for the ids of their buttons.
struct FlagDependentIds {
    std::string plainWindow;
    std::string radiatorGroup;
};
FlagDependentIds GetFlagDependentIds(bool thinIcons);
FlagDependentIds GetFlagDependentIds(const CQVRBaseApp& app);

// Every entry, with its hints and the captions of its creator taken from the
// texts given.
ItemCatalogue BuildItemCatalogue(const Strings& strings, bool thinIcons);
ItemCatalogue BuildItemCatalogue(const CQVRBaseApp& app, const Strings& strings);

// The entry under the id; null when the catalogue has none.
std::shared_ptr<NewItemSettings> FindCatalogueEntry(const ItemCatalogue& catalogue, const std::string& id);
// The id the entry is stored under (the last one if several); empty when
// none.
std::string FindCatalogueId(const ItemCatalogue& catalogue, const NewItemSettings* entry);

} // namespace Tarvex::editor
