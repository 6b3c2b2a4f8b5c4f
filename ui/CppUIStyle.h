#pragma once

// The style records of the toolkit's UI roots: text styles, the panel's
// background and frame, the normal and selected looks of text buttons and the
// colours of hosted platform controls. A record is a plain value; every UI
// root keeps its own copy and nothing changes it afterwards. Colours are
// 0x00BBGGRR.

#include <cstdint>

#include "core/TextStyle.h"

namespace Tarvex::editor::ui {

// Fill and frame of a button.
struct CppUIButtonStyle {
    CppUIButtonStyle() = default;
    // The disabled fill is the fill with each 8-bit channel halved
    // (truncated); the opacity is 255.
    CppUIButtonStyle(int32_t fillColour, int32_t frameColour, int32_t frameWidth, int32_t cornerKind);

    int32_t m_fillColour = 0;
    int32_t m_disabledFillColour = 0;
    // 0..255; used by square buttons only.
    uint8_t m_opacity = 255;
    int32_t m_frameColour = 0;
    // No frame below 1.
    int32_t m_frameWidth = 0;
    // 0 square; 1 all corners rounded, 2 top, 3 bottom, 4 left, 5 right.
    int32_t m_cornerKind = 0;
};

// One look of text buttons: caption, fill and frame, and the button's size.
struct CppUIButtonSet {
    TextStyle m_captionStyle;
    CppUIButtonStyle m_look;
    // The caption colour while the button's action is disabled.
    int32_t m_disabledCaptionColour = 0;
    // The least width and the height of a text button.
    int32_t m_width = 0;
    int32_t m_height = 0;
};

struct CppUIStyle {
    TextStyle m_normalTextStyle;
    TextStyle m_titleTextStyle;
    TextStyle m_linkTextStyle;
    TextStyle m_headingTextStyle;
    int32_t m_textRowHeight = 0;
    int32_t m_backgroundColour1 = 0;
    // End colour of a gradient background.
    int32_t m_backgroundColour2 = 0;
    double m_backgroundOpacity = 1.0;
    // 0 plain fill, 1 horizontal gradient, 2 vertical gradient, any other
    // value no background.
    int32_t m_backgroundKind = 0;
    int32_t m_frameColour = 0;
    // No frame below 1.
    int32_t m_frameWidth = 0;
    // Kept with the record; nothing in the toolkit reads it.
    uint8_t m_frameFlag = 0;
    CppUIButtonSet m_normalButtons;
    CppUIButtonSet m_selectedButtons;
    int32_t m_controlFrameColour = 0;
    int32_t m_controlFrameWidth = 0;
    int32_t m_controlTextColour = 0;
    int32_t m_controlBackgroundColour = 0;
    // 0 square panel; otherwise the corners rounded as for buttons.
    int32_t m_panelCornerKind = 0;
};

// The five looks of the program; each fills the record and returns it.
CppUIStyle& GetDialogStyle(CppUIStyle& style);
CppUIStyle& GetLightDialogStyle(CppUIStyle& style);
CppUIStyle& GetCreationToolbarStyle(CppUIStyle& style);
CppUIStyle& GetMessageDialogStyle(CppUIStyle& style);
CppUIStyle& GetToolbarStyle(CppUIStyle& style);

// Single button sets: the toolbars' normal set and the dark dialogs' one.
CppUIButtonSet& GetToolbarBaseStyle(CppUIButtonSet& set);
CppUIButtonSet& GetDarkButtonStyle(CppUIButtonSet& set);

} // namespace Tarvex::editor::ui
