#include "core/Drag.h"

#include "core/PlayerState.h"

namespace Drag {

void Begin(PlayerState& state, QPoint grab)
{
    state.Dragging = true;
    state.DragOriginX = grab.x();
    state.DragOriginY = grab.y();
}

QPoint Follow(const PlayerState& state, QPoint pointer)
{
    return pointer - QPoint(state.DragOriginX, state.DragOriginY);
}

bool End(PlayerState& state)
{
    const bool wasDragging = state.Dragging;
    state.Dragging = false;
    return wasDragging;
}

} // namespace Drag
