/*
 * Turns JPEG bytes into pixels and picks the skin drawing that suits a screen. A skin name and a
 * pixel ratio lead to a scale, the scale to a resource path, and the bytes read there go through
 * the same decoder that callers can use on their own data. Failures leave through one throwing
 * helper as JpegError, so a returned image is a fully decoded one. No state is kept between calls.
 */
#include "panel/JpegImage.h"

#include <QFile>

#include <turbojpeg.h>

#include <iterator>
#include <memory>

namespace {

// Far above any skin or dialog picture, far below what would exhaust memory: a hostile header may
// claim up to 65,500 x 65,500 pixels.
constexpr int MaxSide = 8192;

// Lets unique_ptr own the decompressor, so the throws during decoding still destroy it.
struct HandleCloser
{
    void operator()(void* handle) const { tjDestroy(handle); }
};

[[noreturn]] void Fail(const QString& message)
{
    throw JpegError(message.toStdString());
}

} // namespace

QImage DecodeJpeg(const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        Fail(QStringLiteral("Cannot decode the JPEG picture: the data is empty"));
    }
    const std::unique_ptr<void, HandleCloser> handle(tjInitDecompress());
    if (!handle) {
        Fail(QStringLiteral("Cannot decode the JPEG picture: %1")
                 .arg(QString::fromLocal8Bit(tjGetErrorStr2(nullptr))));
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto size = static_cast<unsigned long>(bytes.size());
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(handle.get(), data, size, &width, &height, &subsampling, &colourspace) != 0) {
        Fail(QStringLiteral("Cannot decode the JPEG picture: %1")
                 .arg(QString::fromLocal8Bit(tjGetErrorStr2(handle.get()))));
    }
    // The header alone gives the size, so the range is checked before pixel memory is requested:
    // 8192 passes, 8193 does not.
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide) {
        Fail(QStringLiteral("Cannot decode the JPEG picture: its size %1 x %2 is out of range")
                 .arg(width)
                 .arg(height));
    }
    // The decoder writes straight into this image's rows, with bytesPerLine as the distance
    // between them.
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        Fail(QStringLiteral("Cannot decode the JPEG picture: no memory for %1 x %2 pixels")
                 .arg(width)
                 .arg(height));
    }
    // Format_RGB32 is 0xffRRGGBB in native order: BGRX bytes on the little-endian machines we run on.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the pixel format below assumes a little-endian machine");
    // Warnings (a truncated file, a damaged stream) count as errors: a half-grey skin is not a skin.
    if (tjDecompress2(handle.get(), data, size, image.bits(), width, static_cast<int>(image.bytesPerLine()),
                      height, TJPF_BGRX, TJFLAG_ACCURATEDCT | TJFLAG_STOPONWARNING) != 0) {
        Fail(QStringLiteral("Cannot decode the JPEG picture: %1")
                 .arg(QString::fromLocal8Bit(tjGetErrorStr2(handle.get()))));
    }
    return image;
}

QImage LoadSkinPicture(const QString& name)
{
    return LoadSkinPicture(name, 1.0);
}

// Relies on SkinScales being in ascending order: 1.25 gives 1.5, 1.5 gives 1.5, and 3 falls out of
// the loop to the last entry, 2.
qreal SkinScaleFor(qreal devicePixelRatio)
{
    for (const qreal scale : SkinScales) {
        if (devicePixelRatio <= scale)
            return scale;
    }
    return SkinScales[std::size(SkinScales) - 1];
}

QImage LoadSkinPicture(const QString& name, qreal devicePixelRatio)
{
    const qreal scale = SkinScaleFor(devicePixelRatio);
    // The number prints without trailing zeros, so the suffixes are "@1.5x" and "@2x".
    const QString suffix = scale == 1.0 ? QString() : QStringLiteral("@%1x").arg(scale);
    const QString drawing = name + suffix;
    QFile file(QStringLiteral(":/skin/%1.jpg").arg(drawing));
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("The skin picture \"%1\" is missing").arg(drawing));
    }
    try {
        QImage picture = DecodeJpeg(file.readAll());
        // The drawing's scale, not the screen's ratio: 600 pixels at 1.5 count as 400 wide on any
        // screen.
        picture.setDevicePixelRatio(scale);
        return picture;
    } catch (const JpegError& error) {
        Fail(
            QStringLiteral("The skin picture \"%1\": %2").arg(drawing, QString::fromStdString(error.what())));
    }
}
