#pragma once

// The description contents: one section per phrase-book key, each a list of
// groups of phrase items parsed from the section's template, and the
// surveyor's current choice as marker texts, one per open level.
//
// A chosen phrase is the marker "{" + item name + "}" (item names are
// section "!" group "!" name). A marker text is its marker part (everything
// before the first "["), the markers of the chosen phrases in choice order,
// followed by one block "[" + name + ":" + sub-text + ":" + name + "]" per
// sub-link whose sub-section holds a choice. Only the marker part decides
// which items are marked; the items' marked flags are a copy of it.
//
// Texts are byte strings; lower-casing follows single-byte C-locale rules.
// Everything here runs on the UI thread.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CMPoint.h"
#include "core/CMRect.h"
#include "core/CQVRObject.h"
#include "editor/CAction.h"

class CQVRBaseApp_Edit;
class CRoomItem;

namespace Tarvex::editor {

class CContents;
class CContentsGroup;
class CContentsSection;
class DescriptionBook;

// The style of a phrase; 6 is not used.
enum class PhraseStyle : int32_t {
    Plain = 0,
    Bold = 1,
    Title = 2,
    SubTitle = 3,
    Link = 4,
    SubLink = 5,
    OptionalBefore = 7,
    OptionalAfter = 8,
};

class CContentsItemBase : public CQVRObject {
public:
    explicit CContentsItemBase(CContentsGroup& group) : m_Group(&group) { }
    ~CContentsItemBase() override;
    CContentsItemBase(const CContentsItemBase&) = delete;
    CContentsItemBase& operator=(const CContentsItemBase&) = delete;

    CContentsGroup* m_Group;

    std::string m_Text;
    std::string m_CloseMarkers;
    std::string m_Link;
    std::string m_Name;
    std::string m_OpenMarkers;
    std::string m_RoomType;
    // The expanded description of a sub-link's sub-section; not empty
    // exactly when that sub-section holds a choice.
    std::string m_SubText;
    std::string m_Tag;

    int32_t m_AutoSelect = 0;
    int32_t m_KeepCaps = 0;
    int32_t m_Plural = 0;
    int32_t m_ListHead = 0;
    int32_t m_NoAuto = 0;
    int32_t m_NoSelect = 0;
    int32_t m_IsSubLink = 0;
    PhraseStyle m_Style = PhraseStyle::Plain;

    // Relative to the top-left corner of the group's m_Rect. Until the
    // section's first layout its top holds the template line number.
    CMRect m_Rect;
    // The template line the phrase came from; a layout keeps it, so the
    // phrases of one line form one row however often a section is laid out.
    int32_t m_TemplateLine = 0;
    // 999 / -999 after the surveyor marked / unmarked an auto-select item.
    int32_t m_UserChoice = 0;
    int32_t m_Marked = 0;
    // The marked state under which a click-order group last placed the item.
    int32_t m_OrderedAsMarked = 0;
    // 1-based position in the group when the item was made.
    int32_t m_Index = 0;

    // The template line number the parser stored.
    int32_t m_Line() const { return m_TemplateLine; }

    // Marks the item when the marker part of the text holds its marker.
    void m_MarkFromText(std::string_view text);
    // Adds (removes) the item's marker in the current level's text after the
    // toggle flipped m_Marked; true when a click-order group reordered.
    bool m_Select(CContents& contents);
    bool m_Deselect(CContents& contents);
    // Keeps a click-order group's chosen phrases at its front in choice
    // order; true when the order changed.
    bool m_ReorderGroup(CContentsGroup& group);
    // The phrase as the expansion writes it.
    std::string m_GetPhraseText() const;
};

// Exchanges everything but the group and the identity of two items of one
// group, so that a phrase keeps its place on the screen while its position
// in the list changes.
void SwapItemContents(CContentsItemBase& a, CContentsItemBase& b);

class CContentsGroup {
public:
    explicit CContentsGroup(CContentsSection& section) : m_Section(&section) { }
    virtual ~CContentsGroup();
    virtual int32_t m_Reserved() { return 0; }
    CContentsGroup(const CContentsGroup&) = delete;
    CContentsGroup& operator=(const CContentsGroup&) = delete;

    std::vector<std::unique_ptr<CContentsItemBase>> m_Items;
    CContentsSection* m_Section;
    std::string m_Name;
    std::string m_RoomType;
    int32_t m_ClickOrder = 0;
    CMRect m_Rect;
    CMRect m_BoxRect;
    int32_t m_HasTitle = 0;
    int32_t m_HasFooter = 0;
    int32_t m_Box = 0;

    // Lays the phrases out in rows from the top-left corner (x, y) across
    // the width; returns the group's rectangle, also kept in m_Rect (and
    // the frame in m_BoxRect for a boxed group).
    CMRect m_Layout(CQVRBaseApp_Edit& editor, int32_t x, int32_t y, int32_t width);
};

class CContentsSection {
public:
    explicit CContentsSection(CContents& contents) : m_Contents(&contents) { }
    virtual ~CContentsSection();
    CContentsSection(const CContentsSection&) = delete;
    CContentsSection& operator=(const CContentsSection&) = delete;

    std::vector<std::unique_ptr<CContentsGroup>> m_Groups;
    CContents* m_Contents;
    uint8_t m_LaidOut = 0;
    int32_t m_Exclusive = 0;
    std::string m_Name;

    // Marks every item from the marker part of the text.
    void m_MarkItemsFromText(std::string_view text);

    // Lays every group out for the available size: one column when it is
    // at least as high as wide, else two, then centres the groups.
    void m_Layout(CQVRBaseApp_Edit& editor, int32_t width, int32_t height);
    // Continues the lower half of the only group's phrases at the top of a
    // second column starting at x.
    void m_SplitSingleGroup(int32_t secondColumnX);
};

class CContents {
public:
    static constexpr int32_t s_levelCount = 10;

    // The book gives the templates of sections as they are first looked up;
    // without one every section stays empty.
    explicit CContents(std::shared_ptr<const DescriptionBook> book = {});
    virtual ~CContents();
    CContents(const CContents&) = delete;
    CContents& operator=(const CContents&) = delete;

    virtual std::unique_ptr<CContentsSection> NewSection();
    virtual std::unique_ptr<CContentsGroup> NewGroup(CContentsSection& section);

    std::vector<std::unique_ptr<CContentsSection>> m_Sections;
    CMRect m_Area;
    std::string m_RoomType;
    int32_t m_Level = 0;
    std::array<std::string, s_levelCount> m_LevelTexts;
    std::array<CContentsItemBase*, s_levelCount> m_LevelLinks {};
    int32_t m_SectionsCreated = 0;
    CMRect m_PressedRect;
    CMRect m_LayoutArea;
    CContentsSection* m_CurrentSection = nullptr;
    int32_t m_DragState = 0;

    // One empty section per key of the book, in order, named by the key.
    void m_CreateSections();
    // The current level's marker text (bounds-checked).
    std::string& m_CurrentText() { return m_LevelTexts.at(static_cast<std::size_t>(m_Level)); }

    // The first section whose name equals the name ignoring case, loaded;
    // null when none does.
    CContentsSection* m_FindSection(std::string_view name);
    // Parses the section's template when it has no group yet.
    void m_LoadSection(CContentsSection& section);
    // The group holding this very item; throws std::exception when none does.
    CContentsGroup& m_FindGroupContainingItem(const CContentsItemBase& item);
    // The section holding the group; throws std::runtime_error when none does.
    CContentsSection& m_FindSectionContainingGroup(const CContentsGroup& group);

    // Makes the section current and marks it from the current level's text,
    // after emptying every item's sub-text when told to.
    void m_ShowSection(CContentsSection* section, bool clearSubTexts);

    // A press (drag false) or a move with the button held that left
    // m_PressedRect (drag true), at a point in dialog coordinates.
    void m_PressAt(CQVRBaseApp_Edit& editor, const CMPoint& point, bool drag);
    // Descends into a sub-link's sub-section; nothing at the last level or
    // when the linked section does not exist.
    void m_OpenSubLink(CContentsItemBase& item);
    // Returns to the level below, storing the sub-section's choice.
    void m_CloseSubLink(CContentsItemBase& item);

    // The current section, or the first one when none is current; null
    // without sections.
    CContentsSection* m_ShownSection();

    // Stores the current choice on the item: its tags are emptied and,
    // unless its description was typed, the marker text and its expansion
    // become its marked contents and description (each empty when it equals
    // the default of the item's type); a change marks the plan changed as
    // "Change description". An exclusive section's text first loses what
    // stands before the section's first marker.
    void m_StoreDescription(CQVRBaseApp_Edit& editor, CRoomItem& item);
    // Stores the description, then queues the outside chooser for a house
    // side, else the closing of every dialog.
    void m_CloseContents(CQVRBaseApp_Edit& editor, CRoomItem& item);

    // Opens the outside chooser in place of every dialog.
    class DescribeOutside : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
    // Closes every dialog and refreshes the plan's view as the last dialog
    // closing does.
    class ClearModalHypers : public CAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };

private:
    std::shared_ptr<const DescriptionBook> m_book;
};

// The marker part of a text: its prefix before the first "[".
std::string_view MarkerPart(std::string_view text);

// (text without the name's block and marker, sub-text of the block).
std::pair<std::string, std::string> SplitSubText(std::string_view text, std::string_view name);

// Lower case by single-byte C-locale rules, whatever the process locale.
std::string AsciiLower(std::string_view text);

} // namespace Tarvex::editor
