#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <stdexcept>

// Raised when a JPEG picture cannot be read: corrupt or truncated data, an unsupported kind of
// JPEG, a picture too large to hold, or a skin picture missing from the resources.
class JpegError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Decodes a JPEG (JFIF) picture with libjpeg-turbo into a QImage of Format_RGB32. Raises JpegError
// with a readable message on anything that is not a whole, valid picture.
QImage DecodeJpeg(const QByteArray& bytes);

// Reads and decodes the skin picture ":/skin/<name>.jpg".
QImage LoadSkinPicture(const QString& name);

// The skin is drawn at these scales; <name>@1.5x.jpg and <name>@2x.jpg beside every <name>.jpg.
inline constexpr qreal SkinScales[] = {1.0, 1.5, 2.0};

// The scale of the skin drawn for a screen of `devicePixelRatio`: the smallest at least as fine as
// the screen, so a picture is never stretched up while a finer one exists; 2 beyond 2.
qreal SkinScaleFor(qreal devicePixelRatio);

// The skin picture drawn for a screen of `devicePixelRatio`, with that drawing's scale as its own
// devicePixelRatio: Qt paints it at the size of the 1x picture, one image pixel to a screen pixel
// when the scales match. The 1x picture, the very one above, at a ratio of 1 or less.
QImage LoadSkinPicture(const QString& name, qreal devicePixelRatio);
