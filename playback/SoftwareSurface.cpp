#include "playback/SoftwareSurface.h"

#include <QWindow>

#include "playback/SoftwareDrawer.h"

namespace {

// How long a caller asking for the current picture waits for it: longer than the largest
// picture takes to render on a busy machine.
constexpr int LastPictureWaitMs = 5000;

} // namespace

SoftwareSurface::~SoftwareSurface()
{
    Hide();
}

std::unique_ptr<FrameDrawer> SoftwareSurface::MakeDrawer()
{
    return std::make_unique<SoftwareDrawer>();
}

void SoftwareSurface::Show(QWidget* window, QRect rect, Renderer renderer)
{
    if (widget_ && widget_->parentWidget() != window)
        Hide();
    if (!window)
        return;
    if (!widget_)
        widget_ = new VideoSurface(window, std::move(renderer));
    widget_->setGeometry(rect);
    widget_->lower(); // the band paints over the picture
    widget_->setVisible(!rect.isEmpty());
    widget_->update(); // the current frame again, at the new size
}

void SoftwareSurface::Hide()
{
    delete widget_.data();
    widget_.clear();
}

bool SoftwareSurface::ShowFrame()
{
    if (!widget_ || !widget_->isVisible())
        return false;
    const QWindow* window = widget_->window()->windowHandle();
    if (!window || !window->isExposed())
        return false;
    // Painted now rather than at the next paint request, which waits behind every other event: a
    // frame taken late is a frame the engine drops.
    widget_->repaint();
    return true;
}

QImage SoftwareSurface::LastPicture()
{
    if (!widget_)
        return {};
    QImage picture(widget_->PictureSize(), QImage::Format_RGB32);
    if (picture.isNull() ||
        !widget_->Render(picture.bits(), picture.size(), static_cast<std::size_t>(picture.bytesPerLine()),
                         "bgr0", LastPictureWaitMs))
        return {};
    return picture;
}
