#pragma once

// The "Text Options" page of the 2D or 3D style: capitals, room names, room
// sizes, the address, where the square area stands, and the links to the
// font page and the disclaimer. Shared by the 2D and 3D style pages; the flag
// given when it is made says which style it reads and writes, and which
// preview it stands beside.

#include <cstdint>
#include <memory>
#include <string>

#include "ui/ClickableAction.h"
#include "ui/styles/StylePage.h"

namespace Tarvex::editor::ui {

class UIDlgTextOptions : public StylePage {
public:
    static constexpr const char* kName = "UIDlgTextOptions";

    UIDlgTextOptions(CQVRBaseApp_Edit& app, int32_t is3d);
    ~UIDlgTextOptions() override;

    void m_BuildRows(CQVRBaseApp_Edit& app, CppUIRowSet& rows) override;

    // Each stores one key of the page's style and sends it.
    class Update : public ClickableAction {
    public:
        Update(int32_t is3d, const char* key, std::string value) : m_is3d(is3d), m_key(key), m_value(std::move(value))
        {
        }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_is3d;
        const char* m_key;
        std::string m_value;
    };
    class UpdateCaps : public Update {
    public:
        UpdateCaps(int32_t is3d, bool on) : Update(is3d, "ac", on ? "x" : "") { }
    };
    class UpdateRoomNames : public Update {
    public:
        UpdateRoomNames(int32_t is3d, bool show) : Update(is3d, "hrn", show ? "0" : "1") { }
    };
    class UpdateRoomSizes : public Update {
    public:
        UpdateRoomSizes(int32_t is3d, bool show) : Update(is3d, "hm", show ? "0" : "1") { }
    };
    class UpdateAddress : public Update {
    public:
        UpdateAddress(int32_t is3d, bool show) : Update(is3d, "ad", show ? "1" : "0") { }
    };
    class UpdateSquareArea : public Update {
    public:
        UpdateSquareArea(int32_t is3d, int32_t value) : Update(is3d, "sa", std::to_string(value)) { }
    };
    class Font : public ClickableAction {
    public:
        explicit Font(int32_t is3d) : m_is3d(is3d) { }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_is3d;
    };
    class Disclaimer : public ClickableAction {
    public:
        explicit Disclaimer(int32_t is3d) : m_is3d(is3d) { }
        bool RunAction(CurrentCycle& cycle) override;
        int32_t m_is3d;
    };
};

} // namespace Tarvex::editor::ui
