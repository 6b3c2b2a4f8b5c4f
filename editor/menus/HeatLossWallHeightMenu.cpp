/*
 * Fills the rows of the menu beside a wall-height label and opens the number pad that edits the
 * height. The rows carry copies of the label or its run taken when they were built, so they stay
 * usable after the drawing is rebuilt. Only when the height action runs is its copy matched
 * against the labels now drawn, which gives the pad current values and a current place.
 */
#include "editor/menus/HeatLossWallHeightMenu.h"

#include "editor/CQVRBaseApp_Edit.h"
#include "editor/CurrentCycle.h"
#include "editor/menus/ItemMenus.h"
#include "mesh/Mesh.h"
#include "model/CNamedArea.h"
#include "model/CRoom.h"
#include "ui/CQVRIfcUI.h"
#include "ui/NumberPad.h"

namespace Tarvex {

namespace {

// "main house" for a room of the main house (extension 0) whose main area
// has a room type, else "extension".
std::string PartOfHouse(const mesh::MeshHeatLossInfo& run)
{
    // The edge and the room are held weakly. Once one link is gone the rest of the chain stays
    // null, and the text falls back to "extension".
    const std::shared_ptr<mesh::MeshEdge> edge = run.m_edge.lock();
    const std::shared_ptr<mesh::MeshFace> face = edge ? edge->m_GetFace() : nullptr;
    const std::shared_ptr<CRoom> room = face ? face->m_room.lock() : nullptr;
    const CNamedArea* main = room ? room->m_GetMainArea() : nullptr;
    return main && main->m_roomType != 0 && room->m_extension == 0 ? "main house" : "extension";
}

// Sections match by mesh edge and exact section start. An expired edge matches nothing; otherwise
// two labels whose edges are both gone would count as the same section.
bool SameSection(const HeatLossSectionLabel& a, const HeatLossSectionLabel& b)
{
    const auto edge = a.run.m_edge.lock();
    return edge && edge == b.run.m_edge.lock() && a.run.m_sectionStart == b.run.m_sectionStart;
}

} // namespace

CMRect HeatLossWallHeightMenu::GetItemRect(CQVRBaseApp_Edit& /*editor*/)
{
    // Example for kind 0: a label from 100 to 120 moves down by 24 to 124..144, which leaves 4 px
    // free below it.
    CMRect rect = m_rect;
    if (m_label.kind == 0) {
        const int32_t down = rect.m_bottom - rect.m_top + 4;
        rect.m_top += down;
        rect.m_bottom += down;
    }
    return rect;
}

void HeatLossWallHeightMenu::m_BuildRows()
{
    if (m_label.split)
        return;
    m_AddCommand("Change height...", MakeHeatLossWallHeightAction(m_label, m_rect, 0));
    m_AddCommand("Copy to rest of " + PartOfHouse(m_label.run), std::make_shared<CopyToRestOfExtension>(m_label.run));
    m_AddCommand("Copy to rest of floor", std::make_shared<CopyToRestOfFloor>(m_label.run));
    m_AddSeparator();
    m_AddCommand("Reset", MakeHeatLossWallHeightAction(m_label, m_rect, 0));
}

bool HeatLossWallHeightMenu::HeatLossWallHeight::RunAction(editor::CurrentCycle& cycle)
{
    CQVRBaseApp_Edit& editor = cycle.m_GetApp();
    auto* menus = dynamic_cast<editor::ItemMenus*>(&editor.m_GetItemMenuServices());
    editor::ui::CQVRIfcUI* editorUi = editor::ui::GetEditorUi(editor);
    if (!menus || !menus->m_makeHeatLossWallHeightPad || !editorUi)
        return true;
    // This may come to point into the draw data's list, so it holds only while that list is
    // unchanged.
    const HeatLossSectionLabel* label = &m_label;
    CMRect rect = m_rect;
    if (m_fromLabelClick == 0 && editor.m_drawData)
        for (const HeatLossSectionLabel& drawn : editor.m_drawData->m_heatLossHeightLabels)
            if (SameSection(drawn, m_label)) {
                label = &drawn;
                rect = drawn.label.frame;
                break;
            }
    if (auto pad = menus->m_makeHeatLossWallHeightPad(editor, *label, rect))
        editorUi->m_OpenNumberPad(editor, std::move(pad));
    return true;
}

std::shared_ptr<CAction> MakeHeatLossWallHeightAction(const HeatLossSectionLabel& label, const CMRect& rect,
                                                      int32_t fromLabelClick)
{
    return std::make_shared<HeatLossWallHeightMenu::HeatLossWallHeight>(label, rect, fromLabelClick);
}

} // namespace Tarvex
