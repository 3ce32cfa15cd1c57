/*
 * Checks the skin pictures in the program's resources and the JPEG decoding behind them. The
 * Pictures table drives the size test and also fixes how many 1x files the resource directory must
 * hold, so a picture added to the skin needs its row here. The finer drawings are compared with
 * their 1x picture by average colour and by amount of detail, and the look tests measure redness
 * and brightness over whole areas. Bad input is made by cutting or patching a shipped file, and
 * must end in a JpegError with a readable message.
 */
#include "panel/JpegImage.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>

namespace {

struct SkinPicture
{
    // The name as LoadSkinPicture takes it, without scale suffix or extension; it also names the
    // test, so it must be unique and hold only letters, digits and underscores.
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

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const SkinPicture& value, std::ostream* out)
{
    *out << value.name;
}

class ShippedPicture : public ::testing::TestWithParam<SkinPicture>
{};

// The mean difference of the channels of two pictures of one size, 0 to 255.
double MeanDifference(const QImage& a, const QImage& b)
{
    // The loops run over the size of the first picture, so callers scale both to one size
    // beforehand; an empty picture would make the final division 0 by 0.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    // Three channels to a pixel: black against white gives 255, equal pictures give 0.
    return sum / (3.0 * x.width() * x.height());
}

// The fine detail of a picture: the grey steps between neighbours, summed.
double Detail(const QImage& picture)
{
    // One byte to a pixel, so a scan line can be indexed directly by column.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    // The last row and column serve only as neighbours, which keeps the reads of the next line and
    // next pixel inside the picture. The sum is not divided by the area, so only pictures of equal
    // size can be compared.
    for (int row = 0; row + 1 < grey.height(); ++row) {
        const uchar* line = grey.constScanLine(row);
        const uchar* below = grey.constScanLine(row + 1);
        for (int column = 0; column + 1 < grey.width(); ++column)
            sum += std::abs(line[column + 1] - line[column]) + std::abs(below[column] - line[column]);
    }
    return sum;
}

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

// Every picture is drawn for screens of 1.5 and 2 device pixels to a panel pixel as well: the
// same place on the panel and the same look, in finer pixels rather than stretched ones.
TEST(SkinPictures, EveryPictureIsAlsoDrawnAtOneAndAHalfAndTwice)
{
    // Names of the 1x pictures: files with an @ are the finer drawings, and chopped(4) drops the
    // extension, so play.jpg becomes play.
    QStringList single;
    const QStringList shipped = QDir(QStringLiteral(":/skin")).entryList({QStringLiteral("*.jpg")});
    for (const QString& file : shipped) {
        if (!file.contains(QLatin1Char('@')))
            single << file.chopped(4);
    }
    ASSERT_EQ(single.size(), static_cast<qsizetype>(std::size(Pictures)));
    // Three files to a picture, for 1, 1.5 and 2: the 32 rows of the table call for 96 files.
    EXPECT_EQ(shipped.size(), single.size() * 3) << "no finer drawing without its 1x picture";
    double stretchedDetail = 0, drawnDetail = 0;
    for (const QString& name : single) {
        const QImage one = LoadSkinPicture(name);
        for (const qreal scale : {1.5, 2.0}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(name).arg(scale).toStdString());
            const QImage fine = LoadSkinPicture(name, scale);
            EXPECT_EQ(fine.devicePixelRatio(), scale);
            // At 1.5 each edge of the place is rounded to a whole pixel.
            EXPECT_LE(std::abs(fine.width() - one.width() * scale), 0.5);
            // For example, a height of 157 at 1.5 is 235.5, so both 235 and 236 pass.
            EXPECT_LE(std::abs(fine.height() - one.height() * scale), 0.5);
            // Brought back to the 1x size so that the two can be compared pixel by pixel.
            const QImage down = fine.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // Thin lines at 1.5 fall across pixels; a lit face against its normal one differs by 18 or more.
            EXPECT_LT(MeanDifference(down, one), scale == 2 ? 10.0 : 16.0)
                << "the same picture, cut at the same place";
            // The 1x picture enlarged to the same size is the yardstick: smooth scaling adds
            // pixels but no new detail.
            const QImage up = one.scaled(fine.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            stretchedDetail += Detail(up);
            drawnDetail += Detail(fine);
        }
    }
    // Compared as totals over the whole skin, so a picture with little detail of its own does not
    // fail alone.
    EXPECT_GT(drawnDetail, stretchedDetail * 1.2) << "drawn finely, not stretched from the 1x picture";
}

TEST(SkinPictures, TheScreenPicksTheSmallestDrawingAtLeastAsFine)
{
    // Between two drawings the finer one is taken, 1.25 giving 1.5; beyond the finest there is
    // nothing better, so 3.0 stays at 2.0.
    const std::pair<qreal, qreal> cases[] = {{0.5, 1.0},  {1.0, 1.0}, {1.25, 1.5}, {1.5, 1.5},
                                             {1.75, 2.0}, {2.0, 2.0}, {3.0, 2.0}};
    for (const auto& [screen, drawing] : cases)
        EXPECT_EQ(SkinScaleFor(screen), drawing) << "screen " << screen;
    EXPECT_EQ(LoadSkinPicture(QStringLiteral("play"), 1.25).size(),
              LoadSkinPicture(QStringLiteral("play"), 1.5).size());
    EXPECT_EQ(LoadSkinPicture(QStringLiteral("play"), 1.0).devicePixelRatio(), 1.0);
}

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
                // Red minus blue ignores plain brightening: grey 100 turning to grey 140 adds 0,
                // while only its red rising to 140 adds 40.
                redShift += (qRed(l) - qBlue(l)) - (qRed(n) - qBlue(n));
            }
        }
        // Whole-number division drops the fraction, so the average shift must reach 16 to pass.
        EXPECT_GT(redShift / (normal.width() * normal.height()), 15);
    }
}

// The navy information labels (28..217 x 56..133 on the panel) need a light backdrop.
TEST(SkinLook, InformationAreaIsLightEnoughForNavyText)
{
    const QImage body = LoadSkinPicture(QStringLiteral("body_left"));
    // The rows are the panel's less 16, where the body picture begins: panel row 56 is picture row
    // 40. The message adds the 16 back. ASSERT stops at the first dark pixel instead of reporting
    // thousands.
    for (int y = 56 - 16; y < 134 - 16; ++y) {
        for (int x = 28; x < 218; ++x) {
            ASSERT_GT(qGray(body.pixel(x, y)), 150) << "at " << x << ", " << y + 16;
        }
    }
}

TEST(SkinLook, IconIsASquarePicture)
{
    QImage icon(QStringLiteral(":/skin/zarvio.png"));
    // Checked first, because a picture that failed to load is 0 by 0 and would pass as square.
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.width(), icon.height());
    EXPECT_GE(icon.width(), 64);
    EXPECT_TRUE(icon.hasAlphaChannel());
}

QByteArray ShippedJpeg()
{
    QFile file(QStringLiteral(":/skin/body_left.jpg"));
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The start-of-frame marker's height and width fields, set to the given values.
QByteArray WithSize(QByteArray jpeg, int width, int height)
{
    // The marker is followed by two length bytes and one precision byte, so the height starts at
    // offset 5 and the width at 7, high byte first: 60000 is written as EA 60. The array came by
    // value, so only a copy is patched.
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
    // A function rather than the bytes themselves, so the resource is read when the test runs and
    // not while the static table is being set up.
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
        // Reached only when nothing was thrown; an exception of another type passes the handler
        // and GoogleTest reports it as a failure.
        FAIL() << "decoded without an error";
    } catch (const JpegError& error) {
        // rfind from position 0 can match only at the very start, so the result is 0 exactly when
        // the message begins with this text.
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
        // The quotes are part of the search, so the name must appear whole and quoted.
        EXPECT_NE(std::string(error.what()).find("\"no_such_picture\""), std::string::npos) << error.what();
    }
}

} // namespace
