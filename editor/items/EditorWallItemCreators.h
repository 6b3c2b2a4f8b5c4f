#pragma once

// The editor's creators of new items on walls. The model's creator makes
// every item class; these add what a new item of a kind starts with in the
// editor (door frames, steps and widths, the stairs list of the floor, the
// room's list of free worktops) and refuse the kinds a wall may not carry:
// stairs in a cupboard room, and on a free wall everything that belongs to a
// room's outline.

#include <memory>
#include <string>

#include "model/items/RealItemCreator.h"

class CExtraWall;
class CNormalWall;
class CQVRBaseApp_Edit;

namespace Tarvex::editor {

// The kinds both kinds of wall take.
class EditorWallItemCreator : public Tarvex::RealItemCreator {
public:
    EditorWallItemCreator(CQVRBaseApp_Edit& editor, std::shared_ptr<CWall> wall);

    // A frame on an outline wall as the "DoorFrames" setting says, none on a
    // free wall; always a step; as wide and deep as the editor's single-door
    // default width, 762 when none is stored.
    Item m_CreateDoorSingle(int32_t subType) override;
    // Frame and step as for a single door; 1524 wide, 762 deep.
    Item m_CreateDoorDouble(int32_t subType) override;
    // A sink keeps the symbol name it was asked for (a butler sink is a sink
    // of its own symbol).
    Item m_CreateSink(int32_t subType, const std::string& name) override;

    CQVRBaseApp_Edit& m_editor;

protected:
    // Stairs go into the list of their floor's stairs as soon as they are
    // made (an entry whose stairs are discarded expires).
    Item m_RegisterStairs(Item stairs);
};

// A room's outline wall: every kind; normal and spiral stairs are refused in
// a cupboard room.
class EditorNormalWallItemCreator : public EditorWallItemCreator {
public:
    EditorNormalWallItemCreator(CQVRBaseApp_Edit& editor, const std::shared_ptr<CNormalWall>& wall);

    Item m_CreateStairsNormal(int32_t subType) override;
    Item m_CreateStairsSpiral(int32_t subType) override;
    Item m_CreateStairsCurved(int32_t subType) override;
    // The room lists its free worktops.
    Item m_CreateWorktop2() override;

    std::weak_ptr<CNormalWall> m_normalWall;
};

// A free wall inside a room: no stairs, titles, cupboards, splitters,
// worktops, heat pumps, lines or water cylinders.
class EditorExtraWallItemCreator : public EditorWallItemCreator {
public:
    EditorExtraWallItemCreator(CQVRBaseApp_Edit& editor, const std::shared_ptr<CExtraWall>& wall);

    Item m_CreateStairsNormal(int32_t) override { return {}; }
    Item m_CreateStairsSpiral(int32_t) override { return {}; }
    Item m_CreateStairsCurved(int32_t) override { return {}; }
    Item m_CreateAddTitle(int32_t) override { return {}; }
    Item m_CreateCupboardNormal(int32_t) override { return {}; }
    Item m_CreateCupboardRoom(int32_t) override { return {}; }
    Item m_CreateSplitter(const CMPoint&) override { return {}; }
    Item m_CreateWorktop() override { return {}; }
    Item m_CreateWorktop2() override { return {}; }
    Item m_CreateASHP() override { return {}; }
    Item m_CreateGSHP() override { return {}; }
    Item m_CreateLine() override { return {}; }
    Item m_CreateWaterCylinder() override { return {}; }

    std::shared_ptr<CExtraWall> m_extraWall;
};

} // namespace Tarvex::editor
