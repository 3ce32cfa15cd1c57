#pragma once

#include <QPoint>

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

} // namespace Drag
