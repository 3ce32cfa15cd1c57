/*
 * Settles on the OpenGL or the software surface, cheapest test first. A request for "software", or
 * "auto" without a graphics device, is decided before any OpenGL context is made; otherwise a
 * short-lived context gives the renderer's name, and ChooseOpenGl judges by it.
 */
#include "playback/PictureChoice.h"

#include <QDir>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <iostream>

#include "playback/OpenGlSurface.h"
#include "playback/SoftwareSurface.h"

bool IsSoftwareRenderer(const QString& renderer)
{
    for (const char* name : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "swr ("})
        if (renderer.contains(QLatin1String(name), Qt::CaseInsensitive))
            return true;
    return false;
}

bool ChooseOpenGl(const std::string& asked, const QString& renderer, QString& said)
{
    if (asked == "software")
        return false;
    if (asked == "opengl") {
        if (!renderer.isEmpty())
            return true;
        said = QStringLiteral("zarvio: no OpenGL here; the pictures are drawn by the software renderer.");
        return false;
    }
    return !renderer.isEmpty() && !IsSoftwareRenderer(renderer);
}

QString OpenGlRendererName()
{
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface))
        return {};
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    // A context that works but gives no name must differ from the empty result, which means no
    // context; "?" matches no software name, so OpenGL can still be chosen.
    QString renderer = name ? QString::fromUtf8(name) : QStringLiteral("?");
    context.doneCurrent();
    return renderer;
}

bool HasGraphicsDevice(const QString& devices)
{
    const auto any = [](const QString& folder, const QStringList& names) {
        // Device nodes are not regular files, so QDir lists them only with System; a missing
        // folder counts as empty.
        return !QDir(folder).entryList(names, QDir::Files | QDir::System).isEmpty();
    };
    return any(devices + QStringLiteral("/dri"), {QStringLiteral("card*"), QStringLiteral("renderD*")}) ||
           any(devices, {QStringLiteral("nvidia*")});
}

std::unique_ptr<PictureSurface> MakePictureSurface(const std::string& asked)
{
    QString said;
    // The costly name lookup comes last, as && stops early; "opengl" skips the device test and
    // tries a context regardless.
    const bool openGl = asked != "software" && (asked != "auto" || HasGraphicsDevice()) &&
                        ChooseOpenGl(asked, OpenGlRendererName(), said);
    if (!said.isEmpty())
        std::cerr << said.toStdString() << '\n';
    if (openGl)
        return std::make_unique<OpenGlSurface>();
    return std::make_unique<SoftwareSurface>();
}
