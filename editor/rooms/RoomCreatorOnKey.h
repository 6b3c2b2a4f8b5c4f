#pragma once

// The keyboard while the wall-by-wall room creator runs: lengths on the
// number pad, steps of a centimetre or an inch, the grabber and start-wall
// keys, Enter, Delete, Ctrl+Z and the switch to QuickDraw.

#include <cstddef>
#include <cstdint>

class CQVRBaseApp_Edit;
class CQVRMapping;

namespace Tarvex::editor {
struct KeyboardState;
} // namespace Tarvex::editor

namespace Tarvex::editor::roomcreator {

class RoomCreator;

class RoomCreatorOnKey {
public:
    // True when the creator used the key.
    static bool KeyUp(CQVRBaseApp_Edit& app, RoomCreator& creator, const KeyboardState& key);
    // "A", "C" and the arrow keys: a step with the grabber they point to.
    static void m_OnGrabberKey(CQVRBaseApp_Edit& app, RoomCreator& creator, const CQVRMapping& mapping,
                               const KeyboardState& key, int32_t t);
    static bool m_KeyPointsToMainGrabber(const RoomCreator& creator, const CQVRMapping& mapping,
                                         const KeyboardState& key, std::size_t floorCount);
    // "B", "T", "L" and "R" before the first corner: a first corner 2000
    // away from the start wall's bottom, top, left or right end.
    static bool m_OnStartWallKey(CQVRBaseApp_Edit& app, RoomCreator& creator, const CQVRMapping& mapping,
                                 char letter, int32_t t);
    // A digit or "." opens the pad with the key in it.
    static void m_OpenNumberPadWithKey(CQVRBaseApp_Edit& app, RoomCreator& creator, const KeyboardState& key);
    // "+" and "-": the last wall a centimetre (an inch) longer or shorter.
    static bool m_StepLastWallLength(RoomCreator& creator, int32_t step, bool metres, int32_t t);
};

} // namespace Tarvex::editor::roomcreator
