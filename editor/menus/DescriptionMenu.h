#pragma once

// The current room's description menu, opened above the "Description" link
// at the bottom right of the view: the parts of the room's main area that
// can be described, by its area type, ticked when described, then the
// outside of the property.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CMRect.h"
#include "editor/CAction.h"
#include "editor/menus/ItemMenuRows.h"

class CNamedArea;

namespace Tarvex {

class DescriptionMenu : public editor::CItemMenu {
public:
    explicit DescriptionMenu(const CMRect& itemRect) : m_itemRect(itemRect) { }
    bool IsClickOnTarget(const editor::ClickItem& /*target*/) const override { return false; }
    CMRect GetItemRect(CQVRBaseApp_Edit& /*editor*/) override { return m_itemRect; }

    // The outside description, through the description role; greyed
    // while the role cannot describe the outside.
    class DescribeOutside : public CAction {
    public:
        explicit DescribeOutside(bool enabled) : m_enabled(enabled) { }
        bool IsEnabled() override { return m_enabled; }
        bool RunAction(editor::CurrentCycle& cycle) override;
        bool m_enabled;
    };

    CMRect m_itemRect;
};

// The hyper kinds an area of the area type is described by, in row order.
std::vector<int32_t> DescribedHyperKinds(int32_t areaType);

// The rows for the area; the area becomes its room's current one.
void BuildDescriptionMenu(CQVRBaseApp_Edit& editor, DescriptionMenu& menu, const std::shared_ptr<CNamedArea>& area);

// Opens the description menu of the current room's main area above the
// "Description" link; nothing while the link is not shown.
class OpenDescriptionMenu : public CAction {
public:
    bool RunAction(editor::CurrentCycle& cycle) override;
};

} // namespace Tarvex
