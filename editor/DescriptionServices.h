#pragma once

// The description role: the property description contents the editor sets
// up on its first pass and whose laid-out sections it forgets when the view
// changes size. The descriptions fill it (editor/descriptions/); by default
// there are no contents. Set by the composition root
// (CQVRBaseApp_Edit::m_SetDescriptionServices).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/items/ItemContext.h"

class CFloor;
class CQVRBaseApp_Edit;
class CRoomItem;

namespace Tarvex::editor {

class DescriptionServices {
public:
    DescriptionServices();
    virtual ~DescriptionServices();
    DescriptionServices(const DescriptionServices&) = delete;
    DescriptionServices& operator=(const DescriptionServices&) = delete;

    // Makes the description contents, one empty section per phrase-book key,
    // when there are none yet.
    virtual void m_CreateContentsIfMissing(CQVRBaseApp_Edit& /*editor*/) { }
    // Every section is laid out again when next shown.
    virtual void m_ClearContentsSectionFlags(CQVRBaseApp_Edit& /*editor*/) { }

    // The key of the description section that describes the item; nothing
    // when its type has no description.
    virtual std::optional<std::string> m_GetItemKindName(CQVRBaseApp_Edit& /*editor*/, const CRoomItem& /*item*/)
    {
        return std::nullopt;
    }
    // The item's text in a room's contents; nothing when its type has no
    // description.
    virtual std::optional<std::string> m_GetItemDescriptionText(CQVRBaseApp_Edit& /*editor*/,
                                                                const CRoomItem& /*item*/)
    {
        return std::nullopt;
    }
    // The lines of the floor's title: name, area, one per square-area group.
    virtual std::vector<Tarvex::FloorTitleLine> m_GetFloorTitleLines(CQVRBaseApp_Edit& /*editor*/,
                                                                     const CFloor& /*floor*/)
    {
        return {};
    }
};

} // namespace Tarvex::editor
