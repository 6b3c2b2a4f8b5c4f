#pragma once

// CRoomItemTitleRoom: the title of one named area of a room.
//
// Every named area owns exactly one. The title builds the lines it shows on
// the marketing plan (name, then the room sizes for the room's main area)
// and on the EPC plan (extension prefix, name, then "room in roof",
// "habitable" and "heated"); the room title editor draws them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/NumberFormat.h"
#include "model/items/ItemTypes.h"
#include "model/items/CRoomItemTitle.h"

class CNamedArea;

namespace Tarvex::editor {
class Strings;
}

// The lines of a room title as last built for one kind of plan.
struct RoomTitleLines {
    std::vector<std::string> nameLines;
    std::vector<std::string> detailLines;
};

// What the title lines depend on besides the room: the language's texts
// (for "Unnamed"; null gives the British English word) and how the plan
// shows room sizes.
struct RoomTitleSettings {
    const Tarvex::editor::Strings* strings = nullptr;
    RoomSizeUnits units;
};

// The settings of a plan: its metres and feet flags, largest size first,
// the short size form and its unit setting.
RoomTitleSettings MakeRoomTitleSettings(const CQVRData& plan, const Tarvex::editor::Strings* strings);

class CRoomItemTitleRoom : public CRoomItemTitle {
public:
    // A title of the named area; room is the area's room.
    CRoomItemTitleRoom(CNamedArea* namedArea, const std::shared_ptr<CRoom>& room, CQVRData* document);

    int32_t m_GetItemType() const override { return Tarvex::ToInt(Tarvex::ItemKind::TitleRoom); }
    int32_t m_GetItemTypeCode() const override { return Tarvex::ToInt(Tarvex::ItemTypeCode::TitleRoom); }
    bool m_IsShownOnEpcPlan() const override { return true; }
    bool m_IsOpeningOrTitle() const override { return true; }
    // The room of the title's named area; empty when that room is gone.
    // A title made before its area answers with the room it was made for.
    std::shared_ptr<CRoom> m_GetRoom() const override;
    // The plan bounds on the screen; the anchor alone while there are none.
    CMRect m_GetDeviceRect(const CQVRMapping& mapping) const override;
    bool m_ReadFromArchive(CXArchive& archive, CQVRData* plan, const std::shared_ptr<CRoom>& room,
                           int32_t fileVersion) override;

    // The name to show: "(Cupboard)" for a cupboard room, else the
    // description without its first CR LF, "(No_Title)" when that is empty.
    std::string m_GetRoomName() const;
    // The room name (m_GetRoomName).
    std::string m_GetShownTitle() const override { return m_GetRoomName(); }
    // The name lines alone (the first step of m_BuildTitleLines).
    std::vector<std::string> m_BuildNameLines(const RoomTitleSettings& settings, bool epcPlan) const;
    // Builds the lines for the marketing or the EPC plan into the lists and
    // into the title's cache for that plan; returns the name lines joined
    // with single blanks (also stored in nameText).
    std::string m_BuildTitleLines(std::string& nameText, const RoomTitleSettings& settings,
                                  std::vector<std::string>& nameLines, std::vector<std::string>& detailLines,
                                  bool epcPlan);
    // True when the named area shows its title, the title was given by the
    // user, and the room is not a cupboard.
    bool m_IsTitleShown() const;
    // Re-places the anchor in the named area's title rectangle (a title the
    // user moved is only pulled back to within 500 of the room's bounds).
    void m_PlaceAnchor(CRoom& room, const CMRect& titleRect);

    // The named area that owns this title: the one it was made with, or the
    // area of its room that holds it.
    CNamedArea* m_GetNamedArea() const;

    const RoomTitleLines& m_GetLines(bool epcPlan) const { return epcPlan ? *m_epcLines : *m_marketingLines; }

    // The y (relative to the anchor) where the detail lines start, recorded
    // by the title editor when it draws; -1 without detail lines. Not saved.
    int32_t m_detailLinesTop = -1;
    // The named area that owns this title (null when the title was made
    // before its area; m_GetNamedArea then finds it).
    CNamedArea* m_namedArea = nullptr;

private:
    void m_AddEpcTexts(const CRoom& room, std::vector<std::string>& lines) const;
    void m_AddSizeLines(const CRoom& room, const RoomTitleSettings& settings, std::vector<std::string>& lines) const;

    std::unique_ptr<RoomTitleLines> m_marketingLines;
    std::unique_ptr<RoomTitleLines> m_epcLines;
};

// Applies a room type chosen in the room names dialog ("Bedroom",
// "Garage/nonhabitable") to the title's room and named area.
void SetRoomTitleFromType(CRoomItemTitleRoom& title, const std::string& key, Tarvex::ItemFactory* factory);
