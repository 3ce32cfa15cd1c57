#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <cstddef>

#include "playback/PictureConversion.h"

class EngineCore;
class PictureSurface;

// Where the open movie's picture is shown: the display window, the rectangle in it, the size that
// makes in device pixels, and the conversion's scaler for it. The window is remembered while no
// movie with a picture is open; the next one is shown there. UI thread.
class PicturePlacement
{
public:
    PicturePlacement(EngineCore& core, PictureSurface& surface) : core_(core), surface_(surface) {}

    void SetWindow(QWidget* window); // null shows nothing
    QWidget* Window() const { return window_; }
    // A movie opened: one with a picture of `native` size (stored in frames of `stored`) is shown
    // at its native size at (0, 0).
    void Start(bool picture, QSize native, QSize stored);
    // Width and height both 0 mean the native size at (left, top). Without a picture: nothing.
    void SetRect(const QRect& rect);
    QRect Rect() const;
    QSize Native() const { return native_; }
    // The size, in device pixels, the picture is shown at; empty before it is shown.
    QSize Shown() const { return shown_; }
    // The movie is gone: nothing is shown, and the rectangle stays for the next one.
    void Reset();

private:
    void Attach();
    void ChooseScaler();
    bool Draw(unsigned char* pixels, QSize size, std::size_t stride, const char* format, int waitMs);

    EngineCore& core_;
    PictureSurface& surface_;
    QPointer<QWidget> window_;
    bool picture_ = false; // a movie with a picture is open
    QRect rect_;
    QSize native_;
    QSize stored_; // the frames' own size, as the conversion takes them
    QSize shown_;
    const char* scaler_ = FirstScaler; // the engine's scaler now
};
