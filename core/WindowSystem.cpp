#include "core/WindowSystem.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

class QtWindowSystem : public WindowSystem
{
public:
    // Qt names its Wayland back ends "wayland", "wayland-egl" and the like.
    bool PlacesWindowsAsAsked() const override
    {
        return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    }

    bool StartMove(QWidget& window) override
    {
        QWindow* handle = window.window()->windowHandle();
        return handle != nullptr && handle->startSystemMove();
    }
};

} // namespace

WindowSystem& PlatformWindowSystem()
{
    static QtWindowSystem windows;
    return windows;
}
