#pragma once

// The menus of line and note items: the main menus with their arrow, colour,
// thickness or text-size, size and visibility rows, and the sub-menus that
// take their place (arrow styles, line colours, note colour schemes, the
// note picture). Every change is one undo step and copies the item's whole
// style into the editor's remembered style, so that the next new line or
// note looks like the last one changed. Every action holds its item weakly
// and does nothing, reporting itself handled, once the item has gone.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/CAction.h"
#include "editor/menus/RoomItemMenu.h"

class RoomItemNote;

namespace Tarvex {
class RoomItemLine;
}

namespace Tarvex::editor {

// One entry of a menu's table: a name and a value.
struct MenuTableEntry {
    std::string name;
    int32_t value = 0;
};

// ---- lines ------------------------------------------------------------------------------

class RoomItemLineMenu : public RoomItemMenu {
public:
    // Thicker and Thinner multiply the thickness by these.
    static constexpr double s_thicker = 1.5;
    static constexpr double s_thinner = 0.6666666666666666;

    explicit RoomItemLineMenu(const std::shared_ptr<Tarvex::RoomItemLine>& line);
    void BuildMenu(CQVRBaseApp_Edit& editor) override;
    // The line's bounds on screen.
    CMRect GetItemRect(CQVRBaseApp_Edit& editor) override;

    // The thickness times the factor, within 5 to 150; 19 and 21 become the
    // default 20. The open menu stays as it is.
    class ChangeLineThickness : public CAction {
    public:
        ChangeLineThickness(const std::shared_ptr<Tarvex::RoomItemLine>& line, double factor)
            : m_line(line), m_factor(factor)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<Tarvex::RoomItemLine> m_line;
        double m_factor;
    };
    // Which flag of the line's style a tick box turns over.
    enum class LineFlag { ShowSize, MarketingPlan, EPCPlan };
    class ToggleLineFlag : public CAction {
    public:
        ToggleLineFlag(const std::shared_ptr<Tarvex::RoomItemLine>& line, LineFlag flag) : m_line(line), m_flag(flag)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<Tarvex::RoomItemLine> m_line;
        LineFlag m_flag;
    };
    // Opens the arrow styles (1), the colours (2) or the main menu (0) in
    // place of the open menu.
    class OpenLineMenu : public CAction {
    public:
        OpenLineMenu(const std::shared_ptr<Tarvex::RoomItemLine>& line, int32_t which) : m_line(line), m_which(which)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<Tarvex::RoomItemLine> m_line;
        int32_t m_which;
    };

    std::shared_ptr<Tarvex::RoomItemLine> m_line;
};

class RoomItemLineMenuStyles : public RoomItemMenu {
public:
    explicit RoomItemLineMenuStyles(const std::shared_ptr<Tarvex::RoomItemLine>& line);
    void BuildMenu(CQVRBaseApp_Edit& editor) override;

    // The line's arrows become the value.
    class SetLineStyle : public CAction {
    public:
        SetLineStyle(const std::shared_ptr<Tarvex::RoomItemLine>& line, int32_t arrows) : m_line(line), m_arrows(arrows)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<Tarvex::RoomItemLine> m_line;
        int32_t m_arrows;
    };

    std::shared_ptr<Tarvex::RoomItemLine> m_line;
    // "Both" 2, "One" 1, "None" 0, "Middle" 3, "Double middle" 4.
    std::vector<MenuTableEntry> m_styles;
};

class RoomItemLineMenuColours : public RoomItemMenu {
public:
    explicit RoomItemLineMenuColours(const std::shared_ptr<Tarvex::RoomItemLine>& line);
    void BuildMenu(CQVRBaseApp_Edit& editor) override;

    // The eight line colours, "Black" first (stored blue-green-red).
    static const std::vector<MenuTableEntry>& m_GetColourTable();

    // The colour of the table entry with the name (black for a name not in
    // the table).
    class SetLineColour : public CAction {
    public:
        SetLineColour(const std::shared_ptr<Tarvex::RoomItemLine>& line, std::string name)
            : m_line(line), m_name(std::move(name))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<Tarvex::RoomItemLine> m_line;
        std::string m_name;
    };

    // A row drawn as a bar of the colour with its name and a radio mark.
    class RoomItemLineMenuColourBarDraw : public Tarvex::IMenuBarDraw {
    public:
        RoomItemLineMenuColourBarDraw(const RoomItemLineMenuColours* menu, uint32_t colour)
            : m_menu(menu), m_colour(colour)
        {
        }
        virtual ~RoomItemLineMenuColourBarDraw() = default;
        bool Draw(Tarvex::Drawing& drawing, bool highlighted, int lineHeight, int indent, const CMRect& menuRect,
                  int fontSize, const CMRect& rowRect, uint32_t textColour, bool disabled) override;
        std::pair<int, int> GetTextMargins(int menuWidth, bool iconColumn) override;
        // The name of the entry with the bar's colour, the first entry's when
        // none has it.
        std::string m_GetName() const;

        const RoomItemLineMenuColours* m_menu;
        uint32_t m_colour;
    };

    std::shared_ptr<Tarvex::RoomItemLine> m_line;
};

// ---- notes ------------------------------------------------------------------------------

// One colour scheme of notes: its name and the four colours with the box's
// opacity that choosing it gives the note.
struct NoteColourScheme {
    std::string name;
    uint32_t text = 0;
    uint32_t box = 0;
    uint32_t border = 0;
    uint32_t arrow = 0;
    uint8_t alpha = 255;
};

// The nine schemes, "Black on Green" first, named in the editor's language.
std::vector<NoteColourScheme> MakeNoteColourSchemes(CQVRBaseApp_Edit& editor);

class RoomItemNoteMenu : public RoomItemMenu {
public:
    static constexpr float s_larger = 1.2f;
    static constexpr float s_smaller = 0.8f;

    explicit RoomItemNoteMenu(const std::shared_ptr<RoomItemNote>& note);
    void BuildMenu(CQVRBaseApp_Edit& editor) override;
    // The note's box on screen (the arrow left out).
    CMRect GetItemRect(CQVRBaseApp_Edit& editor) override;

    // The text size times the factor: within 17.1 of the default 190 it
    // snaps to 190, and it stays within 19 to 760. The open menu stays.
    class ChangeNoteTextSize : public CAction {
    public:
        ChangeNoteTextSize(const std::shared_ptr<RoomItemNote>& note, float factor) : m_note(note), m_factor(factor)
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<RoomItemNote> m_note;
        float m_factor;
    };
    enum class NoteFlag { MarketingPlan, EPCPlan };
    class ToggleNoteFlag : public CAction {
    public:
        ToggleNoteFlag(const std::shared_ptr<RoomItemNote>& note, NoteFlag flag) : m_note(note), m_flag(flag) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<RoomItemNote> m_note;
        NoteFlag m_flag;
    };
    // Opens the note-text dialog through the dialogs role; nothing once the
    // note has gone.
    class EditText : public CAction {
    public:
        explicit EditText(const std::shared_ptr<RoomItemNote>& note) : m_note(note) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<RoomItemNote> m_note;
    };
    // Opens the colour schemes (1) or the picture menu (2) in place of the
    // open menu.
    class OpenNoteMenu : public CAction {
    public:
        OpenNoteMenu(const std::shared_ptr<RoomItemNote>& note, int32_t which) : m_note(note), m_which(which) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<RoomItemNote> m_note;
        int32_t m_which;
    };

    std::shared_ptr<RoomItemNote> m_note;
};

class RoomItemNoteMenuColours : public RoomItemMenu {
public:
    RoomItemNoteMenuColours(const std::shared_ptr<RoomItemNote>& note, std::vector<NoteColourScheme> schemes);
    void BuildMenu(CQVRBaseApp_Edit& editor) override;

    // The scheme of the name (the first for a name not in the table) becomes
    // the note's colours, its box opaque again.
    class SetNoteColour : public CAction {
    public:
        SetNoteColour(const std::shared_ptr<RoomItemNote>& note, std::vector<NoteColourScheme> schemes,
                      std::string name)
            : m_note(note), m_schemes(std::move(schemes)), m_name(std::move(name))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<RoomItemNote> m_note;
        std::vector<NoteColourScheme> m_schemes;
        std::string m_name;
    };
    // The box's opacity turns between 255 and 128; the colour menu is built
    // again in place.
    class ToggleNoteTransparency : public CAction {
    public:
        explicit ToggleNoteTransparency(const std::shared_ptr<RoomItemNote>& note) : m_note(note) { }
        bool RunAction(CurrentCycle& cycle) override;
        std::weak_ptr<RoomItemNote> m_note;
    };

    // A row drawn as the scheme's box with its name written as on the note.
    class RoomItemNoteMenuColourBarDraw : public Tarvex::IMenuBarDraw {
    public:
        RoomItemNoteMenuColourBarDraw(const RoomItemNoteMenuColours* menu, NoteColourScheme scheme)
            : m_menu(menu), m_scheme(std::move(scheme))
        {
        }
        virtual ~RoomItemNoteMenuColourBarDraw() = default;
        bool Draw(Tarvex::Drawing& drawing, bool highlighted, int lineHeight, int indent, const CMRect& menuRect,
                  int fontSize, const CMRect& rowRect, uint32_t textColour, bool disabled) override;
        std::pair<int, int> GetTextMargins(int menuWidth, bool iconColumn) override;
        // The name of the table's scheme with the bar's four colours (the
        // first scheme's when none has them).
        std::string m_GetName() const;
        // The note has exactly the bar's colours and opacity.
        bool m_IsSelected() const;

        const RoomItemNoteMenuColours* m_menu;
        NoteColourScheme m_scheme;
    };

    std::shared_ptr<RoomItemNote> m_note;
    std::vector<NoteColourScheme> m_schemes;
};

// The note picture's menu: its rows change nothing yet.
class RoomItemNoteMenuImage : public RoomItemMenu {
public:
    explicit RoomItemNoteMenuImage(const std::shared_ptr<RoomItemNote>& note);
    void BuildMenu(CQVRBaseApp_Edit& editor) override;

    // Every row's action: handled, nothing changed, the menu left open.
    class ImageRowAction : public CAction {
    public:
        explicit ImageRowAction(const std::shared_ptr<RoomItemNote>& note) : m_note(note) { }
        bool RunAction(CurrentCycle& /*cycle*/) override { return true; }
        std::weak_ptr<RoomItemNote> m_note;
    };

    std::shared_ptr<RoomItemNote> m_note;
};

// The menu of a line or a note; null for an item of another type.
std::shared_ptr<CItemMenu> CreateLineOrNoteMenu(CQVRBaseApp_Edit& editor, const std::shared_ptr<CRoomItem>& item);

} // namespace Tarvex::editor
