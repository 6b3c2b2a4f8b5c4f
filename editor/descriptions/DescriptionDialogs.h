#pragma once

// The dialogs of an item's description: the phrase chooser (a tall and a
// wide layout), the free-text editor and the outside chooser. The chooser
// shows the contents' current section; OK walks back up one sub-link level
// at a time and stores the description at the top level. The item described
// is the editor's described item, held weakly: an action whose item has
// gone changes nothing (OK and Cancel still close their dialog).

#include <cstdint>
#include <memory>
#include <string>

#include "ui/ClickableAction.h"
#include "ui/CppUIDialog2.h"

class CRoomItem;

namespace Tarvex::editor {
class CContents;
}

namespace Tarvex::editor::ui {

class CppUIRow;
class CppUITextBox2;

class UIDlgDescription : public CppUIDialog2 {
public:
    UIDlgDescription(CQVRBaseApp_Edit& app, CContents& contents, std::string name, int32_t width, int32_t height);

    // Lays the dialog out, then the shown section into the contents area
    // (once per section) and places its phrases again.
    void m_BuildUI(CQVRBaseApp_Edit& app, PrepareToDraw& prepare, const CMRect& clientRect,
                   CQVRDrawTextMeasurer* measurer, int first, int second, int third, int dpi) override;
    // The dialog, then the shown section's frames and phrases.
    void m_Draw(CQVRBaseApp_Edit& app, Tarvex::Drawing& drawing, int first, int second, int third) override;
    int32_t m_OnPointerDown(CQVRBaseApp_Edit& app, const CMPoint& pixel) override;
    void m_OnPointerDrag(CQVRBaseApp_Edit& app, bool pressed, const CMPoint& pixel) override;

    // The contents area less its 8-pixel insets, in view pixels.
    CMRect m_GetContentsRect() const;

    // Closes the open sub-link level, or stores the description and closes.
    class OnOK : public ClickableAction {
    public:
        explicit OnOK(CContents& contents) : m_contents(contents) { }
        bool RunAction(CurrentCycle& cycle) override;
        CContents& m_contents;
    };
    // Stores the choice and opens the free-text editor on the item's text.
    class CustomDescription : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };

    CContents& m_contents;
    std::shared_ptr<CppUIRow> m_contentsArea;
};

class UIDlgDescriptionPortrait : public UIDlgDescription {
public:
    UIDlgDescriptionPortrait(CQVRBaseApp_Edit& app, CContents& contents)
        : UIDlgDescription(app, contents, "UIDlgDescriptionPortrait", 500, 690)
    {
    }
};

class UIDlgDescriptionLandscape : public UIDlgDescription {
public:
    UIDlgDescriptionLandscape(CQVRBaseApp_Edit& app, CContents& contents)
        : UIDlgDescription(app, contents, "UIDlgDescriptionLandscape", 667, 360)
    {
    }
};

// The chooser for the view: the tall layout when the view is more than 719
// pixels high, else the wide one; its buttons are made.
std::shared_ptr<UIDlgDescription> MakeDescriptionChooser(CQVRBaseApp_Edit& app, CContents& contents);

// The item's text as the free-text editor shows it: "*p*", "*w*", "<+b>"
// and "<-b>" removed, each CR LF one blank; a lone blank is empty.
std::string PlainDescriptionText(std::string text);

class UIDlgEditDescription : public CppUIDialog2 {
public:
    UIDlgEditDescription(CQVRBaseApp_Edit& app, std::string text, const std::shared_ptr<CRoomItem>& item);
    static std::shared_ptr<UIDlgEditDescription> m_Make(CQVRBaseApp_Edit& app, const std::string& text,
                                                        const std::shared_ptr<CRoomItem>& item);
    std::string m_GetTypedText() const;

    // A changed text becomes the item's typed description.
    class OnOK : public ClickableAction {
    public:
        explicit OnOK(const std::shared_ptr<UIDlgEditDescription>& dialog) : m_dialog(dialog) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgEditDescription> m_dialog;
    };
    // Closes; without typing the item's description is no longer typed and
    // the chooser opens again.
    class Cancel : public ClickableAction {
    public:
        explicit Cancel(const std::shared_ptr<UIDlgEditDescription>& dialog) : m_dialog(dialog) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgEditDescription> m_dialog;
    };
    // Drops the typed description and opens the chooser again.
    class Reset : public ClickableAction {
    public:
        explicit Reset(const std::shared_ptr<UIDlgEditDescription>& dialog) : m_dialog(dialog) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<UIDlgEditDescription> m_dialog;
    };

    std::string m_initialText;
    std::shared_ptr<CppUITextBox2> m_textBox;
    std::weak_ptr<CRoomItem> m_item;
};

class UIDlgDescribeOutside : public CppUIDialog2 {
public:
    explicit UIDlgDescribeOutside(CQVRBaseApp_Edit& app);
    static std::shared_ptr<UIDlgDescribeOutside> m_Make(CQVRBaseApp_Edit& app);

    // Opens the description of the main floor's house side: 0 front, 1 left,
    // 2 right, 3 rear. Nothing without floors or without that side.
    class DescribeOutside : public ClickableAction {
    public:
        explicit DescribeOutside(int32_t side) : m_side(side) { }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_side;
    };
};

} // namespace Tarvex::editor::ui
