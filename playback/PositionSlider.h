#pragma once

#include <QObject>
#include <QPoint>
#include <cstdint>
#include <functional>

#include "core/AccessibleRange.h"
#include "core/PanelGeometry.h"
#include "playback/MovieTime.h"

class QLabel;
class QWidget;
struct PlayerState;
class SubtitleEngine;
class TMediaPlayer;
class UserPrompts;

// The control panel's position slider: the knob follows the movie's position on every tick, and
// dragging it shows the frame under it; the release seeks there and plays. The knob travels 157
// pixels, from left 32 (frame 0) to 189. To a screen reader it is the movie's frame, from 0 to the
// length, read as a time; setting it goes there as a click on the track does.
class PositionSlider : public QObject, public AccessibleRange
{
    Q_OBJECT
    Q_INTERFACES(AccessibleRange)
public:
    static constexpr int LeftEnd = PanelGeometry::PositionKnob.left();
    static constexpr int RightEnd = PanelGeometry::PositionKnobRightEnd;
    static constexpr int Travel = RightEnd - LeftEnd; // 157 pixels

    PositionSlider(PlayerState& state, TMediaPlayer& player, SubtitleEngine& subtitles, UserPrompts& prompts,
                   QWidget* knob, QLabel* positionLabel, QObject* parent = nullptr);

    // Where the slider reads the movie's position: the media player's Position, unless a test
    // drives the slider with positions of its own.
    std::function<int32_t()> MoviePosition;

    // The open movie's times, for the position row: the time first, then the frame. Without them
    // (no movie measured yet) the row shows the frame alone.
    void UseTime(const MovieTime& time);

    // A click on the track asks for the place under the pointer: the knob centred there. The knob
    // lies over the track and keeps its own press, drag and release.
    void UseTrack(QWidget* track);

    void Timer1Timer();
    void Image2MouseDown(QPoint point);
    void Image2MouseMove(QPoint point);
    void Image2MouseUp(QPoint point);

    QString RangeName() const override;
    int RangeValue() const override;
    int RangeLeast() const override { return 0; }
    int RangeGreatest() const override;
    QString RangeText() const override;
    void SetRangeValue(int value) override;

signals:
    // A release sought and played the movie.
    void Sought();
    // A click on the track chose this frame; the knob stands there already.
    void PlaceChosen(int32_t frame);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Places the knob under the pointer, given in the knob's coordinates, within the track.
    void FollowPointer(QPoint point);
    void ShowPosition(int32_t frame);
    void TrackClicked(QPoint point);

    PlayerState& state_;
    TMediaPlayer& player_;
    SubtitleEngine& subtitles_;
    UserPrompts& prompts_;
    QWidget* knob_;
    QLabel* positionLabel_;
    QWidget* track_ = nullptr;
    MovieTime time_;
};
