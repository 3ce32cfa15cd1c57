#include "panel/JpegImage.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct SkinPicture
{
    const char* name;
    int width;
    int height;
};

// Every picture at exactly the size of the place the panel gives it.
const SkinPicture Pictures[] = {
    {"cover", 127, 157},
    {"panel", 127, 157},
    {"title_left", 256, 18},
    {"title_middle", 127, 18},
    {"title_right", 15, 18},
    {"body_left", 256, 157},
    {"edge_right", 15, 157},
    {"bottom_left", 256, 17},
    {"bottom_middle", 127, 17},
    {"bottom_right", 15, 17},
    {"play", 35, 38},
    {"play_lit", 35, 38},
    {"pause", 36, 38},
    {"pause_lit", 36, 38},
    {"stop", 33, 38},
    {"stop_lit", 33, 38},
    {"eject", 35, 36},
    {"eject_lit", 35, 36},
    {"fullscreen", 36, 36},
    {"fullscreen_lit", 36, 36},
    {"hide", 33, 36},
    {"hide_lit", 33, 36},
    {"info", 35, 37},
    {"info_lit", 35, 37},
    {"options", 36, 37},
    {"options_lit", 36, 37},
    {"quit", 33, 37},
    {"quit_lit", 33, 37},
    {"position_track", 217, 38},
    {"position_knob", 35, 16},
    {"volume_track", 117, 19},
    {"volume_knob", 29, 10},
};

void PrintTo(const SkinPicture& value, std::ostream* out)
{
    *out << value.name;
}

class ShippedPicture : public ::testing::TestWithParam<SkinPicture>
{};

TEST_P(ShippedPicture, DecodesAtItsPlaceSize)
{
    const SkinPicture& expected = GetParam();
    const QImage picture = LoadSkinPicture(QString::fromLatin1(expected.name));
    EXPECT_EQ(picture.width(), expected.width);
    EXPECT_EQ(picture.height(), expected.height);
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
}

INSTANTIATE_TEST_SUITE_P(Skin, ShippedPicture, ::testing::ValuesIn(Pictures),
                         [](const auto& test) { return std::string(test.param.name); });

// A lit button is its normal face with a red glow: clearly redder, the rest alike.
TEST(SkinLook, LitButtonsGlowRed)
{
    for (const char* name :
         {"play", "pause", "stop", "eject", "fullscreen", "hide", "info", "options", "quit"}) {
        SCOPED_TRACE(name);
        const QImage normal = LoadSkinPicture(QString::fromLatin1(name));
        const QImage lit = LoadSkinPicture(QString::fromLatin1(name) + "_lit");
        long long redShift = 0;
        for (int y = 0; y < normal.height(); ++y) {
            for (int x = 0; x < normal.width(); ++x) {
                const QRgb n = normal.pixel(x, y), l = lit.pixel(x, y);
                redShift += (qRed(l) - qBlue(l)) - (qRed(n) - qBlue(n));
            }
        }
        EXPECT_GT(redShift / (normal.width() * normal.height()), 15);
    }
}

// The navy information labels (28..217 x 56..133 on the panel) need a light backdrop.
TEST(SkinLook, InformationAreaIsLightEnoughForNavyText)
{
    const QImage body = LoadSkinPicture(QStringLiteral("body_left"));
    for (int y = 56 - 16; y < 134 - 16; ++y) {
        for (int x = 28; x < 218; ++x) {
            ASSERT_GT(qGray(body.pixel(x, y)), 150) << "at " << x << ", " << y + 16;
        }
    }
}

TEST(SkinLook, IconIsASquarePicture)
{
    QImage icon(QStringLiteral(":/skin/zarvio.png"));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.width(), icon.height());
    EXPECT_GE(icon.width(), 64);
    EXPECT_TRUE(icon.hasAlphaChannel());
}

QByteArray ShippedJpeg()
{
    QFile file(QStringLiteral(":/skin/body_left.jpg"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The start-of-frame marker's height and width fields, set to the given values.
QByteArray WithSize(QByteArray jpeg, int width, int height)
{
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(sof, 0);
    jpeg[sof + 5] = static_cast<char>(height >> 8);
    jpeg[sof + 6] = static_cast<char>(height & 0xFF);
    jpeg[sof + 7] = static_cast<char>(width >> 8);
    jpeg[sof + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

struct BadJpeg
{
    const char* what;
    QByteArray (*bytes)();
};

const BadJpeg BadJpegs[] = {
    {"empty", [] { return QByteArray(); }},
    {"not_a_jpeg", [] { return QByteArray("GIF89a this is something else entirely"); }},
    {"header_only", [] { return ShippedJpeg().left(200); }},
    {"truncated", [] { return ShippedJpeg().left(ShippedJpeg().size() / 2); }},
    {"zero_width", [] { return WithSize(ShippedJpeg(), 0, 157); }},
    {"huge", [] { return WithSize(ShippedJpeg(), 60000, 60000); }},
};

void PrintTo(const BadJpeg& value, std::ostream* out)
{
    *out << value.what;
}

class CorruptJpeg : public ::testing::TestWithParam<BadJpeg>
{};

TEST_P(CorruptJpeg, RaisesAClearError)
{
    try {
        DecodeJpeg(GetParam().bytes());
        FAIL() << "decoded without an error";
    } catch (const JpegError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Cannot decode the JPEG picture: ", 0), 0u) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Decoder, CorruptJpeg, ::testing::ValuesIn(BadJpegs),
                         [](const auto& test) { return std::string(test.param.what); });

TEST(SkinPictures, AMissingPictureIsNamed)
{
    try {
        LoadSkinPicture(QStringLiteral("no_such_picture"));
        FAIL() << "loaded a picture that is not there";
    } catch (const JpegError& error) {
        EXPECT_NE(std::string(error.what()).find("\"no_such_picture\""), std::string::npos) << error.what();
    }
}

} // namespace
