#pragma once

#include <QList>
#include <QWidget>
#include <cstdint>

struct PlayerState;

// Where the movie's chapters begin, marked on the position slider's track: a short bright tick
// across its groove under the knob's middle wherever the knob stands at a chapter's first frame.
// Lies over the track, shown and hidden with it; the mouse goes through it to the track and knob.
class ChapterTicks : public QWidget
{
    Q_OBJECT
public:
    // `track` is the slider's track; the ticks follow `state`'s slider scale.
    ChapterTicks(const PlayerState& state, QWidget* track);

    // The chapters' first frames; none takes the marks away.
    void Mark(const QList<int32_t>& frames);
    // The tick's place in the track's pixels for a chapter beginning at `frame`.
    int TickX(int32_t frame) const;

    static constexpr int TickWidth = 2;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const PlayerState& state_;
    QList<int32_t> frames_;
};
