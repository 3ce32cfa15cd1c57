#pragma once

#include <QImage>
#include <QSize>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "playback/FrameDrawer.h"
#include "playback/RenderPace.h"

struct mpv_handle;
struct mpv_render_context;

// Converts and scales the engine's frames on a thread of its own, so a frame that is slow to
// render (a large picture, a busy machine) never holds the UI thread; the UI thread only copies
// the finished picture. Every frame the engine offers is taken, shown or not, or the engine's
// clock stalls. The engine's render context is made, used and freed on this thread only, by the
// drawer, so that an OpenGL context can be current there throughout.
//
// Where frames render well inside their time, the copy is left out: the UI thread is told of a
// new frame first, and its paint has the thread draw it straight into the window's pixels while
// it waits. A paint that does not come in time (a busy UI thread, a window off the screen) leaves
// the frame to be rendered and copied as above, so the engine's clock never waits for the UI.
class FrameRenderer
{
public:
    // Makes the render context for `mpv` with `drawer` and waits until it is made (see
    // StartError). `rendered` is called on the renderer's thread after each picture is finished;
    // it must only wake the UI thread. `slow` is called there once, when frames keep taking more
    // than half their time to render: the conversion should then use more threads. Neither may
    // wait for the engine.
    FrameRenderer(mpv_handle* mpv, std::unique_ptr<FrameDrawer> drawer, std::function<void()> rendered,
                  std::function<void()> slow);
    // Waits for a render under way, then frees the render context: the engine's core may be
    // destroyed afterwards.
    ~FrameRenderer();

    // 0 once the render context is made; the engine's error code when it could not be, and the
    // renderer then does nothing.
    int StartError() const { return startError_; }
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // For the engine's update callback, from any thread.
    static void OnUpdate(void* renderer);

    // The size, in pixels, the picture is shown at; an empty size while it is not shown, when
    // frames are still taken, at a token size.
    void SetTarget(QSize size);
    // How long each frame is shown, in seconds; 0 while unknown.
    void SetFramePeriod(double seconds);

    // Writes the newest picture into `pixels` (rows `stride` bytes apart, "bgr0" or "bgra"): drawn
    // there by the thread while this waits, or copied. When the newest picture has another size it
    // is asked for at this one and waited for briefly; if it takes longer, the old one is drawn
    // scaled meanwhile. False when there is none yet. UI thread.
    bool Copy(unsigned char* pixels, QSize size, std::size_t stride, const char* format);
    // Renders the current frame at `size` and copies it, waiting up to `timeoutMs` for it.
    bool RenderNow(unsigned char* pixels, QSize size, std::size_t stride, const char* format, int timeoutMs);

    // How many frames offered by the engine have been rendered, and the engine's last render
    // failure (0 for none), for the UI thread to read after `rendered`.
    uint64_t FramesTaken() const;
    // How many of them were drawn straight into the UI thread's pixels.
    uint64_t FramesInPlace() const;
    // The size of the newest picture; empty before the first.
    QSize PictureSize() const;
    int TakeFailure();

private:
    enum class InPlace { None, Asked, Drawing };
    struct InPlaceRequest
    {
        unsigned char* pixels = nullptr;
        QSize size;
        std::size_t stride = 0;
        bool opaque = false; // "bgra": the fourth byte is set after drawing
    };

    void Run(mpv_handle* mpv);
    // Whether frames are drawn straight into the UI thread's paint: the next fresh frame is offered
    // to it rather than rendered here, and a paint at the shown size asks for the frame in its pixels.
    bool DrawsInPlace() const;
    // How long a fresh frame waits for the paint that draws it, in milliseconds.
    int PaintWaitMs() const;
    // UI thread: asks for the current frame in `request`'s pixels and waits until it is there.
    // False when it could not be drawn, or the thread did not start on it in time.
    bool DrawInPlace(std::unique_lock<std::mutex>& lock, const InPlaceRequest& request);
    // Renderer's thread: draws the current frame into the asked pixels; `fresh` says it is a new one.
    void ServeInPlace(std::unique_lock<std::mutex>& lock, bool fresh, bool counted);
    bool RenderLocked(std::unique_lock<std::mutex>& lock, QSize size);
    // Makes the picture the next render draws into, at `size`.
    void PrepareNext(QSize size);
    // Asks for the current frame at `size` and waits for it; false on timeout or when stopping.
    bool WaitForPicture(std::unique_lock<std::mutex>& lock, QSize size, int timeoutMs);
    void CopyOut(std::unique_lock<std::mutex>& lock, unsigned char* pixels, QSize size, std::size_t stride,
                 const char* format);
    static void CopyInto(const QImage& picture, unsigned char* pixels, QSize size, std::size_t stride,
                         const char* format);
    static void MakeOpaque(unsigned char* pixels, QSize size, std::size_t stride);

    std::unique_ptr<FrameDrawer> drawer_;
    mpv_render_context* context_ = nullptr;
    int startError_ = 0;
    bool started_ = false;
    std::function<void()> rendered_;
    std::function<void()> slow_;

    mutable std::mutex mutex_;
    std::condition_variable wake_; // the renderer's thread waits on it for work
    std::condition_variable done_; // RenderNow waits on it for its picture
    bool stop_ = false;
    bool offered_ = false;    // the engine's update callback fired
    QSize target_;            // the size the picture is shown at
    QSize wanted_;            // a size the newest picture is asked for at, or empty
    uint64_t generation_ = 0; // counts finished renders, for RenderNow
    QImage front_;            // the newest finished picture, "bgr0" in RGB32
    QImage back_;             // the picture being rendered
    uint64_t framesTaken_ = 0;
    double framePeriod_ = 0;
    RenderPace pace_;           // of the fresh frames
    bool paintAwaited_ = false; // a fresh frame waits for the paint that draws it
    bool frontBehind_ = false;  // the newest frame went straight into a paint; front_ is older
    InPlace inPlace_ = InPlace::None;
    InPlaceRequest request_;
    bool inPlaceDrawn_ = false; // how the last request ended
    uint64_t framesInPlace_ = 0;
    int failure_ = 0;
    std::thread thread_; // last: started once everything above is ready
};
