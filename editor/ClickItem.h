#pragma once

// Hit-test targets of the editor's screen: one ClickItem per room fill, room
// item, size label, menu row, toolbar button or tool handle. The click list
// holds them in the order they were added; pointer handling asks it for the
// target under the pointer and then tells that target about the press, the
// click, the hover or a key.
//
// Three kinds differ only in how the target's rectangle is stored: in pixels
// (ClickItemPixels), in plan units with an optional minimum size on screen
// (ClickItemMetric), or as a plan-unit centre with a pixel size
// (ClickItemHybrid). Every concrete target provides its own exact test.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "core/CRealPoint.h"

class CAction;
class CQVRBaseApp_Edit;
class CQVRDrawTextMeasurer;
class CQVRMapping;
class CQVRObject;

namespace Tarvex::editor {

class CurrentCycle;
struct KeyboardState;

class ClickItem {
public:
    // The owner is kept weakly; an empty pointer leaves it empty.
    ClickItem(const std::shared_ptr<CQVRObject>& owner, int32_t part);
    virtual ~ClickItem();

    ClickItem(const ClickItem&) = delete;
    ClickItem& operator=(const ClickItem&) = delete;

    // The target's category: 2 for ordinary targets (fine-tune buttons 1,
    // bump offers 0).
    virtual int32_t m_GetKind() const { return 2; }
    // The owner, or null once it has gone; not kept alive beyond the call.
    virtual CQVRObject* m_GetObject() const;
    // The object the target fronts for (a UI element); empty by default.
    virtual std::shared_ptr<CQVRObject> m_GetSharedObject() const { return {}; }
    // The coarse test of the kind.
    virtual bool m_HitTest(const CQVRMapping& mapping, const CMPoint& pixel, const CMPoint& plan) const = 0;
    // The target's screen rectangle.
    virtual CMRect m_GetRect(const CQVRMapping& mapping) const = 0;
    // The test the click list applies: the coarse test and the target's own.
    virtual bool m_HitTestExact(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping,
                                const CMPoint& pixel) const = 0;
    // Pressed and released on the target without a drag.
    virtual void m_OnClick(CurrentCycle& /*cycle*/, const CQVRMapping& /*mapping*/, const CMPoint& /*pixel*/) { }
    // The pointer went down on the target; draggable targets start a tracker.
    virtual void m_OnMouseDown(CurrentCycle& /*cycle*/, const CQVRMapping& /*mapping*/, const CMPoint& /*pixel*/) { }
    // A key offered to the target; true when it used it.
    virtual bool m_Flag9(CurrentCycle& /*cycle*/, const KeyboardState& /*key*/) { return false; }
    // UI element targets answer false: a press on them keeps open
    // sub-toolbars open.
    virtual bool m_IsEnabled() const { return true; }
    virtual bool m_IsForObject(const CQVRObject* /*object*/) const { return false; }
    // The room creator's targets: a release on them also goes to the tool.
    virtual bool m_KeepsNumberPad() const { return false; }
    virtual std::string m_GetToolTip(int32_t /*part*/) const { return std::string(); }
    virtual bool m_Flag14() const { return false; }
    virtual bool m_IsForMenuRow(const CQVRObject* /*row*/) const { return false; }
    virtual bool m_IsInMenu(const CQVRObject* /*menu*/) const { return false; }

    // The owner as a shared pointer (empty once gone).
    std::shared_ptr<CQVRObject> m_LockOwner() const { return m_owner.lock(); }

    std::weak_ptr<CQVRObject> m_owner;
    int32_t m_part = -1;
};

// Pixel rectangles include their left and top edges and exclude their right
// and bottom edges.
bool PixelRectContains(const CMRect& rect, const CMPoint& pixel);

class ClickItemPixels : public ClickItem {
public:
    ClickItemPixels(const std::shared_ptr<CQVRObject>& owner, int32_t part, const CMRect& rect);

    bool m_HitTest(const CQVRMapping& mapping, const CMPoint& pixel, const CMPoint& plan) const override;
    CMRect m_GetRect(const CQVRMapping& mapping) const override;

    CMRect m_rect;
};

class ClickItemMetric : public ClickItem {
public:
    // minHalfSize: the target spans at least about twice this many pixels
    // in each axis on screen; 0 for none.
    ClickItemMetric(const std::shared_ptr<CQVRObject>& owner, int32_t part, const CMRect& planRect,
                    int32_t minHalfSize);

    bool m_HitTest(const CQVRMapping& mapping, const CMPoint& pixel, const CMPoint& plan) const override;
    CMRect m_GetRect(const CQVRMapping& mapping) const override;

    CMRect m_planRect;
    int32_t m_minHalfSize = 0;
};

class ClickItemHybrid : public ClickItem {
public:
    ClickItemHybrid(const std::shared_ptr<CQVRObject>& owner, int32_t part, const CMPoint& planCentre, int32_t width,
                    int32_t height);

    bool m_HitTest(const CQVRMapping& mapping, const CMPoint& pixel, const CMPoint& plan) const override;
    CMRect m_GetRect(const CQVRMapping& mapping) const override;

    CMPoint m_planCentre;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

// A target over an exact outline that queues the same action at every click.
class ClickItemMetricWithAction : public ClickItemMetric {
public:
    ClickItemMetricWithAction(std::shared_ptr<CAction> action, std::vector<CRealPoint> outline, int32_t minHalfSize);

    bool m_HitTestExact(CQVRBaseApp_Edit& editor, CQVRDrawTextMeasurer* measurer, const CQVRMapping& mapping,
                        const CMPoint& pixel) const override;
    void m_OnClick(CurrentCycle& cycle, const CQVRMapping& mapping, const CMPoint& pixel) override;

    std::shared_ptr<CAction> m_action;
    std::vector<CRealPoint> m_outline;
};

} // namespace Tarvex::editor
