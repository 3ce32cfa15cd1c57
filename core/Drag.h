#pragma once

#include <QPoint>
#include <optional>

class QEvent;
class QWidget;

struct PlayerState;

// One drag that keeps its grab point under the pointer: the title strip moving the control panel,
// the position knob and the volume knob sliding along their tracks. The pressed control holds the
// mouse until the release, so one drag runs at a time and its state is the player state's
// Dragging, DragOriginX and DragOriginY (the grab point in the dragged control's coordinates).
//
// Positions are taken in the coordinates the dragged thing is placed in: its parent's for a knob,
// the screen's (global pointer positions) for a window. A window's own mouse coordinates go stale
// while the window system is still moving it, and would apply the same motion twice.
namespace Drag {

void Begin(PlayerState& state, QPoint grab);

// Where the dragged thing's top-left corner goes for the pointer at `pointer`: the pointer less
// the grab point. The caller bounds it (a knob to its track, a window to the screen).
QPoint Follow(const PlayerState& state, QPoint pointer);

// Ends the drag. False when none was running.
bool End(PlayerState& state);

// A slider knob's drag: the knob slides along its track to keep the grab point under the pointer
// (`point` in the knob's own coordinates), its left edge held within `minLeft`..`maxLeft`.
void SlideKnob(const PlayerState& state, QWidget& knob, QPoint point, int minLeft, int maxLeft);

// A knob's mouse as the three steps of a drag, with the point in the knob's coordinates; a double
// click is a press. Nothing for any other event.
enum class Step { Press, Move, Release };
struct KnobMouse
{
    Step step;
    QPoint point;
};
std::optional<KnobMouse> KnobMouseOf(const QEvent& event);

} // namespace Drag
