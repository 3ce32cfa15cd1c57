#pragma once

#include <QObject>
#include <QPoint>
#include <cstdint>
#include <functional>

#include "core/PanelGeometry.h"

class QLabel;
class QWidget;
struct PlayerState;
class SubtitleEngine;
class TMediaPlayer;
class UserPrompts;

// The control panel's position slider: the knob follows the movie's position on every tick, and
// dragging it shows the frame under it; the release seeks there and plays. The knob travels 157
// pixels, from left 32 (frame 0) to 189.
class PositionSlider : public QObject
{
    Q_OBJECT
public:
    static constexpr int LeftEnd = PanelGeometry::PositionKnob.left();
    static constexpr int RightEnd = PanelGeometry::PositionKnobRightEnd;
    static constexpr int Travel = RightEnd - LeftEnd; // 157 pixels

    PositionSlider(PlayerState& state, TMediaPlayer& player, SubtitleEngine& subtitles, UserPrompts& prompts,
                   QWidget* knob, QLabel* positionLabel, QObject* parent = nullptr);

    // Where the slider reads the movie's position: the media player's Position, unless a test
    // drives the slider with positions of its own.
    std::function<int32_t()> MoviePosition;

    void Timer1Timer();
    void Image2MouseDown(QPoint point);
    void Image2MouseMove(QPoint point);
    void Image2MouseUp(QPoint point);

signals:
    // A release sought and played the movie.
    void Sought();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Places the knob under the pointer, given in the knob's coordinates, within the track.
    void FollowPointer(QPoint point);

    PlayerState& state_;
    TMediaPlayer& player_;
    SubtitleEngine& subtitles_;
    UserPrompts& prompts_;
    QWidget* knob_;
    QLabel* positionLabel_;
};
