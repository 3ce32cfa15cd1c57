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
