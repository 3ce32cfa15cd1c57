#pragma once

#include <QPointer>

#include "playback/PictureSurface.h"
#include "playback/VideoSurface.h"

// The picture rendered by the engine's software renderer into a child widget of the display
// window (VideoSurface), which Qt paints.
class SoftwareSurface : public PictureSurface
{
public:
    SoftwareSurface() = default;
    ~SoftwareSurface() override;
    SoftwareSurface(const SoftwareSurface&) = delete;
    SoftwareSurface& operator=(const SoftwareSurface&) = delete;

    std::unique_ptr<FrameDrawer> MakeDrawer() override;
    void Show(QWidget* window, QRect rect, Renderer renderer) override;
    void Hide() override;
    bool ShowFrame() override;
    QImage LastPicture() override;

    // The widget that shows the picture; null while nothing is shown.
    VideoSurface* Widget() const { return widget_; }

private:
    QPointer<VideoSurface> widget_; // a child of the display window, which may go first
};
