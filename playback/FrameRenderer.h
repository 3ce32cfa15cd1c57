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

struct mpv_handle;
struct mpv_render_context;

// Converts and scales the engine's frames on a thread of its own, so a frame that is slow to
// render (a large picture, a busy machine) never holds the UI thread; the UI thread only copies
// the finished picture. Every frame the engine offers is taken, shown or not, or the engine's
// clock stalls. The engine's render context is made, used and freed on this thread only, by the
// drawer, so that an OpenGL context can be current there throughout.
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

    // Copies the newest picture into `pixels` (rows `stride` bytes apart, "bgr0" or "bgra"). When
    // the newest picture has another size it is asked for at this one and waited for briefly; if it
    // takes longer, the old one is drawn scaled meanwhile. False when there is none yet. UI thread.
    bool Copy(unsigned char* pixels, QSize size, std::size_t stride, const char* format);
    // Renders the current frame at `size` and copies it, waiting up to `timeoutMs` for it.
    bool RenderNow(unsigned char* pixels, QSize size, std::size_t stride, const char* format, int timeoutMs);

    // How many frames offered by the engine have been rendered, and the engine's last render
    // failure (0 for none), for the UI thread to read after `rendered`.
    uint64_t FramesTaken() const;
    // The size of the newest picture; empty before the first.
    QSize PictureSize() const;
    int TakeFailure();

private:
    void Run(mpv_handle* mpv);
    bool RenderLocked(std::unique_lock<std::mutex>& lock, QSize size);
    // Makes the picture the next render draws into, at `size`.
    void PrepareNext(QSize size);
    // Asks for the current frame at `size` and waits for it; false on timeout or when stopping.
    bool WaitForPicture(std::unique_lock<std::mutex>& lock, QSize size, int timeoutMs);
    void CopyOut(std::unique_lock<std::mutex>& lock, unsigned char* pixels, QSize size, std::size_t stride,
                 const char* format);
    static void CopyInto(const QImage& picture, unsigned char* pixels, QSize size, std::size_t stride,
                         const char* format);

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
    int slowFrames_ = 0; // frames in a row that took more than half their time
    bool toldSlow_ = false;
    int failure_ = 0;
    std::thread thread_; // last: started once everything above is ready
};
