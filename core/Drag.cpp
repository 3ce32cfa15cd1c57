/*
 * Drags by mouse: Begin keeps the grab point in PlayerState, Follow subtracts it from later
 * pointer positions, and End clears only the flag.
 */
#include "core/Drag.h"

#include <QMouseEvent>
#include <QWidget>
#include <algorithm>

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
    // Read before clearing, so a second End returns false.
    const bool wasDragging = state.Dragging;
    state.Dragging = false;
    return wasDragging;
}

void SlideKnob(const PlayerState& state, QWidget& knob, QPoint point, int minLeft, int maxLeft)
{
    // The knob is placed in its parent's coordinates; its top never changes.
    const QPoint place = Follow(state, knob.mapToParent(point));
    // Grabbed at x 4, a knob at 100 with the pointer at its x 10 goes to 106, limits permitting;
    // minLeft must not exceed maxLeft.
    knob.move(std::clamp(place.x(), minLeft, maxLeft), knob.y());
}

std::optional<KnobMouse> KnobMouseOf(const QEvent& event)
{
    std::optional<Step> step;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    // Qt sends this in place of a second quick press.
    case QEvent::MouseButtonDblClick:
        step = Step::Press;
        break;
    case QEvent::MouseMove:
        step = Step::Move;
        break;
    case QEvent::MouseButtonRelease:
        step = Step::Release;
        break;
    default:
        return std::nullopt;
    }
    return KnobMouse{*step, static_cast<const QMouseEvent&>(event).position().toPoint()};
}

} // namespace Drag
