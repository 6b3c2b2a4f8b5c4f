#pragma once

// The "More Options" page of the plan's 2D style: the logo block (upload,
// type, placement, layer and size), wall bevels, a transparent background
// (PNG images only) and the link to the shadows page. The logo block is
// shared with the 3D style's logo page, which passes its own style flag.
//
// A logo upload reads the chosen file (no more than fits the upload's body
// limit), checks that it is a PNG or a JPEG and posts it; what cannot be
// read, is too large or is no picture is refused before anything is sent.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "api/ApiCallAction.h"
#include "editor/BrowseForFile.h"
#include "ui/ClickableAction.h"
#include "ui/styles/StylePage.h"

namespace Tarvex::editor::ui {

class UIDlg2dMoreOptions : public StylePage {
public:
    static constexpr const char* kName = "UIDlg2dMoreOptions";

    explicit UIDlg2dMoreOptions(CQVRBaseApp_Edit& app);
    ~UIDlg2dMoreOptions() override;

    void m_BuildRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows) override;
    // The has-logo flag and the image format.
    std::string m_BuildKey(CQVRBaseApp_Edit& app) override;

    // The logo rows for the 2D (is3d 0) or 3D style, in the page's looks.
    static void m_AddLogoRows(CQVRBaseApp_Edit& app, StylePage& page, CppUIRowSet& rows, int32_t is3d);
    // Sets the logo type: off also clears the size; on with no size sets
    // 80 %. Then the style is sent and the previews asked for.
    static void m_SetLogoType(CurrentCycle& cycle, int32_t type, int32_t is3d);

    class UploadOrChangeLogo : public ClickableAction {
    public:
        explicit UploadOrChangeLogo(int32_t is3d) : m_is3d(is3d) { }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_is3d;
    };
    class OnChosenLogoFile : public BrowseForFileResult {
    public:
        explicit OnChosenLogoFile(int32_t is3d) : m_is3d(is3d) { }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_is3d;
    };
    // The upload's reply: success sets the has-logo flag and turns the logo
    // on (solid) when it was off, else refreshes the previews; failure shows
    // the upload alert.
    class UploadLogoResult : public api::ApiCallAction {
    public:
        UploadLogoResult(int32_t is3d, bool hadLogo, std::string image)
            : m_is3d(is3d), m_hadLogo(hadLogo), m_image(std::move(image))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_is3d;
        // The flag before the upload, kept when the upload fails on the way.
        bool m_hadLogo;
        // The file sent, kept for the local preview once the service took it.
        std::string m_image;
    };
    class LogoType : public ClickableAction {
    public:
        LogoType(int32_t type, int32_t is3d, bool enabled) : m_type(type), m_is3d(is3d), m_enabled(enabled) { }
        bool IsEnabled() override { return m_enabled; }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_type;
        int32_t m_is3d;
        bool m_enabled;
    };
    class LogoFloors : public ClickableAction {
    public:
        LogoFloors(int32_t placement, int32_t is3d, bool enabled)
            : m_placement(placement), m_is3d(is3d), m_enabled(enabled)
        {
        }
        bool IsEnabled() override { return m_enabled; }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_placement;
        int32_t m_is3d;
        bool m_enabled;
    };
    class LogoZOrder : public ClickableAction {
    public:
        LogoZOrder(int32_t layer, int32_t is3d, bool enabled) : m_layer(layer), m_is3d(is3d), m_enabled(enabled) { }
        bool IsEnabled() override { return m_enabled; }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_layer;
        int32_t m_is3d;
        bool m_enabled;
    };
    class LogoPercent : public ClickableAction {
    public:
        LogoPercent(int32_t percent, int32_t is3d, bool enabled) : m_percent(percent), m_is3d(is3d), m_enabled(enabled)
        {
        }
        bool IsEnabled() override { return m_enabled; }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_percent;
        int32_t m_is3d;
        bool m_enabled;
    };
    class WallBevel : public ClickableAction {
    public:
        explicit WallBevel(int32_t value) : m_value(value) { }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_value;
    };
    class Transparency : public ClickableAction {
    public:
        Transparency(bool on, bool available) : m_on(on), m_available(available) { }
        bool IsEnabled() override { return m_available; }
        bool RunAction(CurrentCycle& cycle) override;
        bool m_on;
        bool m_available;
    };
    class Shadows : public ClickableAction {
    public:
        bool RunAction(CurrentCycle& cycle) override;
    };
};

// The alerts of a logo upload.
inline constexpr const char* s_logoTooLarge = "Please choose a smaller logo file.\r\n\r\nContact tech support if you need help.";

} // namespace Tarvex::editor::ui
