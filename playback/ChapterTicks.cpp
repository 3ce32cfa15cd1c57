#include "playback/ChapterTicks.h"

#include <QPainter>
#include <algorithm>

#include "core/PanelGeometry.h"
#include "core/PlayerState.h"
#include "playback/PositionSlider.h"

namespace {

// Across the groove, which the knob covers where it stands; amber, so that it is not taken for the
// blue marks of the track's scale.
constexpr int TickTop = 4;
constexpr int TickHeight = 12;
const QColor TickColour(255, 190, 60);

} // namespace

ChapterTicks::ChapterTicks(const PlayerState& state, QWidget* track) : QWidget(track), state_(state)
{
    setObjectName(QStringLiteral("ChapterTicks"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(track->rect());
    hide(); // until there are chapters to mark
}

void ChapterTicks::Mark(const QList<int32_t>& frames)
{
    frames_ = frames;
    setVisible(!frames_.isEmpty());
    update();
}

// The knob's Left for a position is position div FramesPerPixel + 32, as the position tick places
// it, kept within its travel; the tick stands under the knob's middle there.
int ChapterTicks::TickX(int32_t frame) const
{
    const int32_t framesPerPixel = std::max(state_.FramesPerPixel, 1);
    const int left = std::clamp(frame / framesPerPixel + PositionSlider::LeftEnd, PositionSlider::LeftEnd,
                                PositionSlider::RightEnd);
    return left + PanelGeometry::PositionKnob.width() / 2 - PanelGeometry::PositionTrack.left();
}

void ChapterTicks::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (const int32_t frame : frames_)
        painter.fillRect(TickX(frame) - TickWidth / 2, TickTop, TickWidth, TickHeight, TickColour);
}
