#include "playback/FrameRenderer.h"

#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <mpv/render.h>
#include <pthread.h>
#include <utility>

namespace {

// Frames are taken at this size while no picture is shown.
constexpr QSize TokenSize(16, 16);

// How long a paint at a new size waits for the picture at that size.
constexpr int ResizeWaitMs = 40;

// The longest a fresh frame waits for its paint.
constexpr int PaintWaitMaxMs = 8;

// How long a paint waits for the thread to start drawing into its pixels before it copies the
// picture it has: the thread may be rendering a frame of its own.
constexpr int InPlaceStartWaitMs = 40;

} // namespace

FrameRenderer::FrameRenderer(mpv_handle* mpv, std::unique_ptr<FrameDrawer> drawer,
                             std::function<void()> rendered, std::function<void()> slow)
    : drawer_(std::move(drawer)), rendered_(std::move(rendered)), slow_(std::move(slow)),
      thread_([this, mpv] { Run(mpv); })
{
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return started_; });
}

FrameRenderer::~FrameRenderer()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void FrameRenderer::OnUpdate(void* renderer)
{
    auto* self = static_cast<FrameRenderer*>(renderer);
    {
        std::lock_guard lock(self->mutex_);
        self->offered_ = true;
    }
    self->wake_.notify_one();
}

void FrameRenderer::SetTarget(QSize size)
{
    std::lock_guard lock(mutex_);
    target_ = size;
}

void FrameRenderer::SetFramePeriod(double seconds)
{
    std::lock_guard lock(mutex_);
    framePeriod_ = seconds;
}

uint64_t FrameRenderer::FramesTaken() const
{
    std::lock_guard lock(mutex_);
    return framesTaken_;
}

uint64_t FrameRenderer::FramesInPlace() const
{
    std::lock_guard lock(mutex_);
    return framesInPlace_;
}

QSize FrameRenderer::PictureSize() const
{
    std::lock_guard lock(mutex_);
    return front_.size();
}

int FrameRenderer::TakeFailure()
{
    std::lock_guard lock(mutex_);
    return std::exchange(failure_, 0);
}

bool FrameRenderer::Copy(unsigned char* pixels, QSize size, std::size_t stride, const char* format)
{
    std::unique_lock lock(mutex_);
    if (front_.isNull())
        return false;
    const bool opaque = std::strcmp(format, "bgra") == 0;
    if (DrawsInPlace() && size == target_ && (paintAwaited_ || frontBehind_) &&
        DrawInPlace(lock, {pixels, size, stride, opaque}))
        return true;
    if (paintAwaited_) {
        paintAwaited_ = false; // not drawn here: the thread renders it for copying
        wake_.notify_one();
    }
    if (front_.size() == size && !frontBehind_) {
        CopyOut(lock, pixels, size, stride, format);
        return true;
    }
    // The window changed size, or the newest frame went into an earlier paint only. A picture of a
    // usual size is rendered at the new one in a few milliseconds, so it is waited for briefly; a
    // larger one follows later, and until then the old one is drawn scaled rather than a black flash.
    target_ = size;
    if (WaitForPicture(lock, size, ResizeWaitMs)) {
        CopyOut(lock, pixels, size, stride, format);
        return true;
    }
    const QImage old = front_; // shared, not copied: the renderer swaps in a new image, never writes this one
    lock.unlock();
    QImage view(pixels, size.width(), size.height(), static_cast<qsizetype>(stride), QImage::Format_RGB32);
    QPainter painter(&view);
    painter.drawImage(QRect(QPoint(0, 0), size), old);
    painter.end();
    if (opaque)
        MakeOpaque(pixels, size, stride);
    return true;
}

bool FrameRenderer::DrawInPlace(std::unique_lock<std::mutex>& lock, const InPlaceRequest& request)
{
    request_ = request;
    inPlace_ = InPlace::Asked;
    wake_.notify_one();
    if (!done_.wait_for(lock, std::chrono::milliseconds(InPlaceStartWaitMs),
                        [this] { return stop_ || inPlace_ != InPlace::Asked; })) {
        inPlace_ = InPlace::None; // the thread is busy elsewhere: the picture it has is copied
        return false;
    }
    // Once the thread draws into the pixels, the paint must not go on without it. Only this thread
    // asks, so the request is back to None only once it was served.
    done_.wait(lock, [this] { return stop_ || inPlace_ == InPlace::None; });
    return inPlace_ == InPlace::None && inPlaceDrawn_;
}

bool FrameRenderer::RenderNow(unsigned char* pixels, QSize size, std::size_t stride, const char* format,
                              int timeoutMs)
{
    std::unique_lock lock(mutex_);
    if (!WaitForPicture(lock, size, timeoutMs))
        return false;
    CopyOut(lock, pixels, size, stride, format);
    return true;
}

// The copy, a whole picture's worth of memory, is made with the lock released: the engine's thread
// takes the lock to offer the next frame, and must not wait behind a copy that has lost its core.
void FrameRenderer::CopyOut(std::unique_lock<std::mutex>& lock, unsigned char* pixels, QSize size,
                            std::size_t stride, const char* format)
{
    const QImage picture = front_; // shared, not copied: while it is held, the renderer draws into another
    lock.unlock();
    CopyInto(picture, pixels, size, stride, format);
}

bool FrameRenderer::WaitForPicture(std::unique_lock<std::mutex>& lock, QSize size, int timeoutMs)
{
    const uint64_t before = generation_;
    wanted_ = size;
    wake_.notify_one();
    // A render already under way may finish at another size first: wait for one at this size.
    return done_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return stop_ || (generation_ > before && wanted_.isEmpty() && front_.size() == size);
    }) && !stop_;
}

void FrameRenderer::Run(mpv_handle* mpv)
{
    pthread_setname_np(pthread_self(), "zarvio/render");
    int error = 0;
    mpv_render_context* const context = drawer_->Start(mpv, error);
    // The engine calls the update callback at once from here, and it takes the lock.
    if (context)
        mpv_render_context_set_update_callback(context, &FrameRenderer::OnUpdate, this);
    std::unique_lock lock(mutex_);
    context_ = context;
    startError_ = context_ ? 0 : (error < 0 ? error : MPV_ERROR_UNSUPPORTED);
    started_ = true;
    done_.notify_all();
    for (;;) {
        wake_.wait(lock,
                   [this] { return stop_ || offered_ || !wanted_.isEmpty() || inPlace_ == InPlace::Asked; });
        if (stop_ || !context_)
            break;
        offered_ = false;
        lock.unlock();
        // The engine asks for this after every update callback, and it says whether a new frame waits.
        const bool fresh = (mpv_render_context_update(context_) & MPV_RENDER_UPDATE_FRAME) != 0;
        lock.lock();
        bool counted = false;
        if (fresh && inPlace_ == InPlace::None && wanted_.isEmpty() && DrawsInPlace()) {
            // Taken now, whoever draws it: the UI thread's paint, or this thread when it is late.
            ++framesTaken_;
            counted = true;
            paintAwaited_ = true;
            lock.unlock();
            rendered_();
            lock.lock();
            wake_.wait_for(lock, std::chrono::milliseconds(PaintWaitMs()), [this] {
                return stop_ || inPlace_ == InPlace::Asked || !paintAwaited_ || !wanted_.isEmpty();
            });
            paintAwaited_ = false;
            if (stop_)
                break;
        }
        if (inPlace_ == InPlace::Asked) {
            ServeInPlace(lock, fresh, counted);
            continue;
        }
        const QSize wanted = std::exchange(wanted_, QSize());
        if (!fresh && wanted.isEmpty())
            continue;
        QSize size = wanted.isEmpty() ? target_ : wanted;
        if (size.isEmpty())
            size = TokenSize;
        const auto start = std::chrono::steady_clock::now();
        // A failure is told too, so the UI thread notes it.
        if (RenderLocked(lock, size)) {
            if (fresh && !counted)
                ++framesTaken_;
            frontBehind_ = false;
            ++generation_;
            done_.notify_all();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        const bool tellSlow = fresh && pace_.Note(took.count(), framePeriod_);
        const bool newSize = back_.size() != size;
        lock.unlock();
        if (tellSlow)
            slow_();
        rendered_();
        if (newSize)
            PrepareNext(size);
        lock.lock();
    }
    lock.unlock();
    if (context_) {
        mpv_render_context_set_update_callback(context_, nullptr, nullptr);
        drawer_->Finish(context_);
        context_ = nullptr;
    }
}

// Only at the size the last picture has: a paint at another size asks for a picture at that size.
bool FrameRenderer::DrawsInPlace() const
{
    return pace_.Quick() && framePeriod_ > 0 && !target_.isEmpty() && front_.size() == target_;
}

int FrameRenderer::PaintWaitMs() const
{
    return std::clamp(static_cast<int>(framePeriod_ * 1000 / 4), 1, PaintWaitMaxMs);
}

// The pixels are the UI thread's, which waits for them; they are written where they are.
void FrameRenderer::ServeInPlace(std::unique_lock<std::mutex>& lock, bool fresh, bool counted)
{
    const InPlaceRequest request = request_;
    inPlace_ = InPlace::Drawing;
    lock.unlock();
    QImage picture(request.pixels, request.size.width(), request.size.height(),
                   static_cast<qsizetype>(request.stride), QImage::Format_RGB32);
    const auto start = std::chrono::steady_clock::now();
    const int rc = drawer_->Draw(context_, picture);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (rc >= 0 && request.opaque)
        MakeOpaque(request.pixels, request.size, request.stride);
    lock.lock();
    if (rc < 0) {
        failure_ = rc;
    } else {
        if (fresh && !counted)
            ++framesTaken_;
        if (fresh)
            ++framesInPlace_;
        frontBehind_ = true;
    }
    inPlaceDrawn_ = rc >= 0;
    inPlace_ = InPlace::None;
    done_.notify_all();
    const bool tellSlow = fresh && pace_.Note(took.count(), framePeriod_);
    lock.unlock();
    if (tellSlow)
        slow_();
    // A new frame that came with a paint's own request (an expose as a seek ends) was not told yet.
    if (fresh && !counted)
        rendered_();
    lock.lock();
}

// Renders with the lock released, into the back picture, which then becomes the front one.
bool FrameRenderer::RenderLocked(std::unique_lock<std::mutex>& lock, QSize size)
{
    QImage picture = std::move(back_);
    back_ = QImage();
    lock.unlock();
    if (picture.size() != size || !picture.isDetached())
        picture = QImage(size, QImage::Format_RGB32);
    const int rc = picture.isNull() ? MPV_ERROR_NOMEM : drawer_->Draw(context_, picture);
    lock.lock();
    if (rc < 0) {
        failure_ = rc;
        back_ = std::move(picture);
        return false;
    }
    back_ = std::exchange(front_, std::move(picture));
    return true;
}

// The first writes to a picture's memory cost as much as rendering into it (the system maps its pages
// one by one). At a new size the next picture is therefore made now, while this one is shown,
// rather than when the next frame is due.
void FrameRenderer::PrepareNext(QSize size)
{
    QImage next(size, QImage::Format_RGB32);
    next.fill(Qt::black);
    std::lock_guard lock(mutex_);
    back_ = std::move(next);
}

namespace {

void MakeRowOpaque(unsigned char* row, int width)
{
    auto* pixel = reinterpret_cast<uint32_t*>(row);
    for (int x = 0; x < width; ++x)
        pixel[x] |= 0xFF000000u;
}

} // namespace

void FrameRenderer::CopyInto(const QImage& picture, unsigned char* pixels, QSize size, std::size_t stride,
                             const char* format)
{
    const bool opaque = std::strcmp(format, "bgra") == 0;
    const auto rowBytes = static_cast<std::size_t>(size.width()) * 4;
    for (int y = 0; y < size.height(); ++y) {
        unsigned char* to = pixels + static_cast<std::size_t>(y) * stride;
        const uchar* from = picture.constScanLine(y);
        if (to != from)
            std::memmove(to, from, rowBytes);
        if (opaque)
            MakeRowOpaque(to, size.width());
    }
}

void FrameRenderer::MakeOpaque(unsigned char* pixels, QSize size, std::size_t stride)
{
    for (int y = 0; y < size.height(); ++y)
        MakeRowOpaque(pixels + static_cast<std::size_t>(y) * stride, size.width());
}
