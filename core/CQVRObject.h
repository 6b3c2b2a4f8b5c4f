#pragma once

// Common base of the model objects, the UI widgets and the room creator's
// corners. Objects are owned through shared pointers; shared_from_this keeps
// one alive while its own callback runs.

#include "core/CMPoint.h"
#include "core/CMRect.h"

#include <memory>
#include <string>

class CQVRBaseApp_Edit;
namespace Tarvex::editor::ui {
class CppUIElement2;
}

class CQVRObject : public std::enable_shared_from_this<CQVRObject> {
public:
    CQVRObject() = default;
    CQVRObject(const CQVRObject&) = default;
    CQVRObject& operator=(const CQVRObject&) = default;
    virtual ~CQVRObject() = default;

    // The widget this object is, or null for anything that is not a widget.
    virtual Tarvex::editor::ui::CppUIElement2* AsUIElement();

    // The object's screen rectangle for the pixel point; empty by default.
    virtual CMRect GetRect(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint);

    // A second rectangle query (containers answer for the child under the
    // point and record it as hovered); empty by default.
    virtual CMRect GetRectAt(CQVRBaseApp_Edit& editor, const CMPoint& pixelPoint);

    virtual bool IsClickable();

    // Moves a native control that the object hosts; nothing by default.
    virtual void PositionPlatformControl(CQVRBaseApp_Edit& editor);

    // The hint text for the hint index; empty by default.
    virtual std::string GetHintText(int hintIndex);
};
