#pragma once

// CRoomItemDoor: the common class of the doors that stand in a room's walls
// (single, double, patio, plain opening, sliding, folding and bifold). A
// door sits on one wall at onSide, may lead into another room, carries the
// EPC values of a door (glazing, insulation, draught proofing, openings),
// draws its kind's plan symbol through the drawer it owns, and writes the
// object "roomItemDoor" after the common item keys.

#include <cstdint>
#include <memory>
#include <string>

#include "model/items/CRoomItem.h"
#include "model/items/openings/DoorSymbols.h"

class CRoomItemDoor : public CRoomItem {
public:
    // The door kind numbers (subType).
    enum Kind : int32_t { Single = 0, Double = 1, Patio = 2, Opening = 3, Sliding = 4, Folding = 5, Bifold = 6 };

    static constexpr int32_t s_defaultHeight = 1981;
    static constexpr int32_t s_defaultWidth = 600;

    ~CRoomItemDoor() override;

    // ---- operations doors add -------------------------------------------

    // 2 when the door's menu offers the door-frame choice, else 1.
    virtual int32_t m_GetDoorMenuKind() const;
    // The room the door leads to; null when none or when it is gone.
    virtual std::shared_ptr<CRoom> m_GetLeadsToRoom() const;
    // Hands the symbol's drawing to the door's drawer.
    virtual void m_DrawDoorSymbol(CMetaDraw& list, const ItemDrawTransform& transform,
                                  const Tarvex::DoorDrawArguments& arguments);
    // True when onSide marks the middle of the first leaf rather than the
    // opening's centre.
    virtual bool m_IsPositionAtFirstLeaf() const;

    // ---- overrides --------------------------------------------------------

    std::pair<std::string, nlohmann::json> m_GetEpcJson() const override;
    int32_t m_GetWallInset() const override { return 100; }
    int32_t m_GetItemTypeCode() const override;
    int32_t m_GetSizeGroup() const override { return 6; }
    int32_t m_GetDefaultHeight() const override { return s_defaultHeight; }
    int32_t m_GetDraftProofing() const override;
    int32_t m_GetOpeningsForEpc() const override;
    int32_t m_GetWallSectionInfo() const override;
    void m_AddJsonMembers(ItemJsonMembers& members) const override;
    void m_ReadJson(CQVRData* loadContext, const nlohmann::json& json) override;
    int64_t m_GetOpeningArea() const override;
    void m_AddOpeningToEpcTotals(const Tarvex::FloorHeatLossQueries& heatLoss, EpcTotals& totals) const override;
    int32_t m_GetOpeningsIntoCountedRoom() const override;
    bool m_IsShownOnEpcPlan() const override;
    int32_t m_GetCountFlag(bool force) const override;
    int32_t m_GetGlazingType() const override { return m_glazed; }
    void m_GetLeadsToText(std::string& text, const CRoom* room, bool flag) const override;
    void m_SetDefaultSize() override;
    int32_t m_GetWidth() const override;
    void m_CreateMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing,
                          Tarvex::RecreateItemMetaDraw* recreator) override;
    void m_CreateExtraMetaDraw(Tarvex::ItemContext* app, CMetaDraw& drawing) override;
    bool m_IsOpeningOrTitle() const override { return true; }
    // A door with a width and a height shows its size label.
    bool m_HasSizeLabel() const override { return m_size != 0 && m_GetActualHeight() > 0; }
    bool m_IsOpening() const override { return true; }
    bool m_AcceptsMainWallLink(bool) const override { return true; }
    bool m_IsWallOpening() const override { return true; }
    void m_SetPositionAndWidth(int32_t position, int32_t width) override;
    void m_CentreOnWall(int32_t width) override;
    void m_LoadFromArchive(Tarvex::OldLoader_RoomItem_Interface& loader) override;
    bool m_HasHeight() const override;
    bool m_IsInsulated() const override { return m_isInsulated; }
    std::string m_GetGlazingText(int32_t version) const override;
    bool m_IsMultipleGlazed() const override { return m_glazed == 5 || m_glazed == 6; }

    // ---- helpers ----------------------------------------------------------

    // The glazing-depth code (glazingDepth), kept in the item's second
    // glazing value.
    int32_t m_GetGlazingDepth() const { return m_glazedSecond; }
    // The EPC glazing text of a door's glazing code.
    static std::string DoorGlazingText(int32_t glazed);
    // Marks the door as standing in the room's own outline (isOuter 1) and
    // describes it with the room's main named area.
    void m_UpdateMainWallLink();

    // ---- fields -----------------------------------------------------------

    bool m_hasDoorFrame = true;
    bool m_hasDoorStep = true;
    std::weak_ptr<CRoom> m_leadsToRoom;
    bool m_isInsulated = false;
    int32_t m_defaultOpenings = 0;

protected:
    CRoomItemDoor(const std::shared_ptr<CWall>& wall, int32_t kind, bool hasDoorFrame, bool hasDoorStep,
                  int32_t defaultOpenings, std::unique_ptr<Tarvex::MetaDrawDoor> drawer,
                  std::unique_ptr<Tarvex::MetaDrawGlazingDoor> glazing);

    // One drawing pass: the symbol, and in the second pass the glazing
    // label.
    void m_DrawPass(Tarvex::ItemContext* app, CMetaDraw& drawing, bool second);

    std::unique_ptr<Tarvex::MetaDrawDoor> m_drawer;
    std::unique_ptr<Tarvex::MetaDrawGlazingDoor> m_glazing;

public:
    const Tarvex::MetaDrawGlazingDoor& m_GetGlazingCalculator() const { return *m_glazing; }
};

// The glazing value of a door glazing code of older plans (their "glazing"
// key and their archives).
int32_t DoorGlazingFromOlderCode(int32_t code);
