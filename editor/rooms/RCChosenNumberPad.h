#pragma once

// The room creator's number pad model: a length typed for the wall that
// ends at the last real corner of the room being drawn.

#include <cstdint>
#include <memory>
#include <utility>

#include "ui/NumberPad.h"

namespace Tarvex::editor::roomcreator {
class RoomCreator;
} // namespace Tarvex::editor::roomcreator

namespace Tarvex::editor::ui {

class RCChosenNumberPad : public NumberPad {
public:
    // The creator is the one the editor's room tools hold now.
    RCChosenNumberPad(CQVRBaseApp_Edit& app, roomcreator::RoomCreator* creator);

    int m_GetKind() const override { return 7; }
    // The inner face direction of the wall the pad edits.
    std::pair<int32_t, int32_t> m_GetTargetDirection() override;
    // That wall's size label.
    CMRect m_GetTargetRect(CQVRBaseApp_Edit& app, const CQVRMapping& mapping) override;
    // Only while the editor's room tools still hold the creator: a pad left
    // open past its creator reads nothing.
    bool m_IsTargetAlive() override;
    // A typed length above 0 goes to the wall just drawn when there is one;
    // 0 or less changes nothing.
    std::shared_ptr<CAction> m_EnterValue(CQVRBaseApp_Edit& app, const CQVRMapping& mapping, bool flag,
                                          int32_t internalThickness) override;
    // Nothing dragged and no dialog open.
    bool m_CanEnter(CQVRBaseApp_Edit& app) override;

    // Gives the wall from the entry before the last real corner to that
    // corner the length: the corner moves when it is not snapped to
    // anything but a direction.
    void m_ApplyLength(CQVRBaseApp_Edit& app, int32_t length, const CQVRMapping& mapping, int32_t t);

    CQVRBaseApp_Edit& m_app;
    roomcreator::RoomCreator* m_creator = nullptr;
    // Set while the typed length is being applied: the creator's refresh of
    // its pad leaves this one, which closes right after.
    bool m_entering = false;
};

} // namespace Tarvex::editor::ui
