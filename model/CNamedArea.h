#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CMRect.h"
#include "core/CQVRObject.h"
#include "model/Measures.h"
#include "model/ModelForward.h"

namespace Tarvex {
class ItemContext;
}

// A named part of a room (the room itself for its first, main area): its
// room and area types, its title, its measures and its description items.
class CNamedArea : public CQVRObject {
public:
    // Area types of the room-title vocabulary.
    static constexpr int32_t s_areaHall = 0;
    static constexpr int32_t s_areaBedroom = 1;
    static constexpr int32_t s_areaReception = 6;
    static constexpr int32_t s_areaConservatory = 8;
    static constexpr int32_t s_areaDefault = 14;
    // Room types run from 0 (none) to 92; 93 is "unknown" (older plans).
    static constexpr int32_t s_roomTypeNone = 0;
    static constexpr int32_t s_roomTypeUnknown = 93;

    explicit CNamedArea(const std::shared_ptr<CRoom>& room);

    std::weak_ptr<CRoom> m_room;
    int32_t m_roomType = 0;
    int32_t m_areaType = s_areaDefault;
    int32_t m_showTitleOnFloorPlan = 1;
    // 1 yes, 0 no, -1 automatic.
    int32_t m_showSizeOnFloorPlan = -1;
    int32_t m_showSizeInParticulars = -1;
    std::shared_ptr<CRoomItem> m_titleItem;
    // Rectangle in which the title is centred (plan units).
    CMRect m_titleRect;
    // Description items of the area (hyper items), in order.
    std::vector<std::shared_ptr<CRoomItem>> m_hypers;
    std::unique_ptr<Tarvex::Measures> m_mainMeasures;
    std::unique_ptr<Tarvex::Measures> m_plusMeasures;
    // The name the area was made with (the title item keeps the shown name).
    std::string m_titleText;

    // Sets the area type and, when it changed, has the plan's describer
    // rebuild the hyper items for it; without a describer they stay.
    void m_SetAreaType(int32_t areaType);
    std::string m_GetHyperDescription(int32_t kind) const;
    // ", " + each non-pre-room, non-empty description of the sub-type, right-trimmed.
    std::string m_ListItemDescriptions(int32_t subType) const;
    // The title's shown name is not empty and neither default title text.
    bool m_HasUserTitle() const;
    // 1 shows; -1 shows a plain rectangular room when one unit flag is set.
    bool m_ShowsSize(bool metresFlag, bool feetFlag) const;
    // Width and length of the main measures in metres ("3.20m x 4.50m");
    // empty while the measures have no size. The flag selects one decimal.
    std::string m_GetSizeText(bool shortForm) const;
    // Places the main (kind 1) or plus (kind 2) measures across the title
    // rectangle at the room's main angle and recomputes their sizes and labels.
    void m_PlaceMeasures(const CQVRMapping& mapping, int kind);
    // Rebuilds the title's drawing through the rebuilder, places the main
    // measures (and the plus measures while the room checks those) and
    // recomputes their sizes.
    void m_RecreateMetaDraw(Tarvex::ItemContext* context, const CQVRMapping& mapping, int flag,
                            Tarvex::RecreateItemMetaDraw& rebuilder);

    // Hyper items: kind = sub-type, description text and the pre-room flag
    // (the item's description field and isPreRoom).
    struct HyperState {
        int32_t kind = 0;
        std::string description;
        bool isPreRoom = false;
    };
    static HyperState m_ReadHyper(const CRoomItem& item);
};
