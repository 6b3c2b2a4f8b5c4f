#pragma once

// RoomItemNote: a text box with an arrow that points at a spot of the plan.
//
// The arrow's tip is the item's anchor (absAnchor); the box is centred at an
// offset from it and sized to the measured text plus fixed margins. The
// layout is redone whenever the note is prepared for a mapping, so a change
// of text or text size shows at the next redraw.

#include <cstdint>
#include <string>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "core/CRealPoint.h"
#include "core/CRealRect.h"
#include "model/items/CRoomItem.h"
#include "model/items/ItemStyles.h"
#include "model/items/ItemTypes.h"

class RoomItemNote : public CRoomItem {
public:
    // The value written under "version".
    static constexpr int32_t s_jsonVersion = 2021051200;
    // The font notes are measured and drawn in.
    static constexpr const char* s_fontName = "Arial";
    // Texts wrap at this width (plan units).
    static constexpr float s_wrapWidth = 2500.0f;

    RoomItemNote(const std::shared_ptr<CRoom>& room, CQVRData* document, int32_t subType = 0);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::Note); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::Note); }
    bool m_IsWallItem() const override { return false; }
    int32_t m_GetEpcOpeningClass() const override { return 3; }
    CMRect m_GetDeviceRect(const CQVRMapping& mapping) const override;
    void m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                          Tarvex::RecreateItemMetaDraw* recreator) override;
    // Lays the note out with the context's text measurer (the text, or the
    // language's placeholder when it is empty) and sets the item bounds.
    void m_PrepareForMapping(Tarvex::ItemContext* context, const CQVRMapping& mapping) override;
    int32_t m_GetMenuKind() const override { return 3; }
    int32_t m_GetDrawLayer() const override { return 59; }
    void m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader) override;
    void m_AddJsonMembers(ItemJsonMembers& members) const override;
    void m_ReadJson(CQVRData* loadContext, const nlohmann::json& json) override;

    // The box united with a square of 16 screen pixels' half side around the
    // anchor (nothing of the square at scale 0).
    CMRect m_GetBounds(const CQVRMapping& mapping) const;
    // The box (centre anchor + boxCenterFromAnchor, box width and height).
    CMRect m_GetBoxRect() const;
    CMPoint m_GetBoxCentre() const { return m_absAnchor + m_boxCenterFromAnchor; }
    // The note's style block, read from and written to its fields as a whole.
    Tarvex::NoteStyle m_GetStyle() const;
    void m_SetStyle(const Tarvex::NoteStyle& style);

    // Margins set by construction, not saved.
    const double m_textMargin = 10.0;
    const int32_t m_boxMargin = 50;

    std::string m_text;
    float m_textSize = 190.0f;
    uint32_t m_textColour = 0;
    uint32_t m_boxColour = 0x8AD451;
    uint32_t m_borderColour = 0;
    uint32_t m_arrowColour = 0x8AD451;
    // Opacity of the box fill, 0 transparent to 255 opaque.
    uint8_t m_backgroundAlpha = 255;
    // Carried in the plan file; nothing reads them.
    int32_t m_boxStyle = 0;
    int32_t m_noteType = 0;
    bool m_showOnMarketingPlan = true;
    bool m_showOnEPCPlan = true;
    // The item at the arrow's tip (set by the note editor); -1 none.
    int32_t m_targetItemId = -1;
    // Height value of the arrow tip, carried in the plan file.
    int32_t m_arrowheadZ = 0;
    CMPoint m_boxCenterFromAnchor{0, 400};

    // Computed by the layout: where the text is drawn and the box size.
    CRealRect m_textRect;
    int32_t m_boxWidth = 1000;
    int32_t m_boxHeight = 500;
};

// Where a note's arrow leaves its box on the way from the box centre to the
// point: the crossing with the first edge that faces the point, tested in
// the order bottom, top, right, left, each only when the point lies strictly
// beyond it; the box centre when the point is inside the box. The box is
// left, top, right, bottom with y growing downwards.
CRealPoint GetBoxEdgePointTowards(const CRealRect& box, const CRealPoint& point);
