#pragma once

// A phrase item of the description dialog measured, placed, drawn and
// toggled. One shown text serves all three: the sub-text, else the phrase's
// text, with "*" removed and "~s~" shown as "(s)"; a one-character text
// stands with a blank on both sides. It is set in "Tahoma" at the editor's
// font size of text role 4: bold for Bold and Title, italic for SubTitle,
// Link and the optional parts, underlined for Link and SubLink.

#include <cstdint>
#include <string>
#include <utility>

#include "core/CMPoint.h"
#include "drawing/CQVRDrawTextMeasurer.h"

class CQVRBaseApp_Edit;

namespace Tarvex {
class Drawing;
}

namespace Tarvex::editor {

class CContents;
class CContentsItemBase;
enum class PhraseStyle : int32_t;

inline constexpr const char* kPhraseFontName = "Tahoma";
inline constexpr int32_t kPhraseFontRole = 4;

// Box and text colours (0x00BBGGRR).
inline constexpr int kPhraseMarkedBox = 0x800000;
inline constexpr int kPhraseMarkedSubLinkBox = 0x008000;
inline constexpr int kPhraseBox = 0xFFFFFF;
inline constexpr int kPhraseMarkedText = 0xFFFFFF;
inline constexpr int kPhraseText = 0x222222;

struct PhraseFont {
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
PhraseFont PhraseFontOf(PhraseStyle style);

// The text the dialog shows for the phrase.
std::string ShownPhraseText(const CContentsItemBase& item);

// Measures the shown text with a blank after it and sets the size of the
// item's rectangle from its top-left corner; returns the size.
CQVRDrawTextMeasurer::Size MeasureDescriptionPhrase(CQVRBaseApp_Edit& editor, CContentsItemBase& item);

// The top and right edge of the phrase placed before (-999, -999 for none).
using PhrasePlacement = std::pair<int32_t, int32_t>;
inline constexpr PhrasePlacement kNoPhrasePlaced { -999, -999 };

// Measures the shown text again and re-centres the rectangle on its old
// horizontal centre; a lone plural " s " on the row of the phrase before it
// starts one pixel right of that phrase when it would overlap it. Returns the
// placed phrase's top and right edge, for the next call.
PhrasePlacement LayoutDescriptionPhrase(CQVRBaseApp_Edit& editor, CContentsItemBase& item, PhrasePlacement previous);

// Draws the phrase with its rectangle's top-left corner moved by the origin:
// its box (navy when marked, green when a marked sub-link, else white), then
// the text (white on a marked phrase, else dark grey).
void DrawDescriptionPhrase(CQVRBaseApp_Edit& editor, Tarvex::Drawing& drawing, const CContentsItemBase& item,
                           const CMPoint& origin);

// Flips the item's marked flag, records the surveyor's choice on an
// auto-select item (999 marked, -999 unmarked), selects or deselects it in
// the contents and requests a full redraw when its group reordered.
void ToggleDescriptionPhrase(CQVRBaseApp_Edit& editor, CContents& contents, CContentsItemBase& item);

} // namespace Tarvex::editor
