#pragma once

#include <cstdint>

#include <QObject>

struct PlayerState;
class QWidget;
class TMidiMixer;
class UserPrompts;

// The volume knob `Image3`: dragged along the groove of `Image1`, its left edge (269..325) sets
// the output volume of both channels, on every mouse move that reaches it, drag or not.
//
// Attaches to any knob widget as an event filter and turns on its mouse tracking, so that moves
// without a button reach it too. The control panel creates and places the knob (29 x 10, top 115,
// left 325 at start) and keeps `Dragging`/`DragOriginX`/`DragOriginY` in the shared player state.
class TVolumeSlider : public QObject
{
    Q_OBJECT

public:
    static constexpr int KnobTop = 115;
    static constexpr int KnobMinLeft = 269;
    static constexpr int KnobMaxLeft = 325;
    static constexpr int KnobStartLeft = 325;
    static constexpr int KnobWidth = 29;
    static constexpr int KnobHeight = 10;

    // The slider belongs to the knob and goes with it.
    TVolumeSlider(PlayerState& state, QWidget* knob, TMidiMixer& mixer, UserPrompts& prompts);

    // The volume for a knob's left edge: 1600 per pixel from 269, at most 65534.
    static int32_t VolumeForLeft(int left);

    // The keys and the mouse wheel move the knob by steps of 4 pixels (6400 of the volume, about a
    // tenth of the range) and write the volume of its new place.
    static constexpr int KeyStep = 4;
    void StepVolume(int steps);

    // Coordinates in the knob's client area, as the mouse events bring them.
    void Image3MouseDown(int x, int y);
    void Image3MouseMove(int x, int y);
    void Image3MouseUp(int x, int y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MoveKnob(int x);
    void WriteVolume();

    PlayerState& state_;
    QWidget* knob_;
    TMidiMixer& mixer_;
    UserPrompts& prompts_;
    bool writeErrorShown_ = false; // until a write succeeds again, failures stay quiet
};
