/*
 * Checks the two shipped sound files byte by byte, then how the play functions behave with a sink
 * listening and with no sound device. A sink starts to receive sounds by being constructed and
 * stops when it is destroyed, so the tests steer it by scope alone. The device test needs the
 * environment that CTest sets.
 */
#include "panel/Sounds.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct ShippedSound
{
    const char* name;
    const char* path;
    // Bytes of samples after the header, two to a sample: 594 is 297 samples, about 13 ms.
    quint32 dataBytes;
};

void PrintTo(const ShippedSound& value, std::ostream* out)
{
    *out << value.name;
}

class SoundFile : public ::testing::TestWithParam<ShippedSound>
{};

// The canonical 44-byte header of mono 22,050 Hz 16-bit PCM, and a sound that is neither silent
// nor clipped.
TEST_P(SoundFile, IsMonoPcmOfItsLength)
{
    QFile file(QString::fromLatin1(GetParam().path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray wav = file.readAll();
    // The header reads below go up to byte 43, so a shorter file must stop the test here.
    ASSERT_GE(wav.size(), 44);
    const char* h = wav.constData();
    const auto u32 = [h](int at) { return qFromLittleEndian<quint32>(h + at); };
    const auto u16 = [h](int at) { return qFromLittleEndian<quint16>(h + at); };
    EXPECT_EQ(wav.left(4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 594 of data gives 630.
    EXPECT_EQ(u32(4), static_cast<quint32>(wav.size() - 8));
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(u16(20), 1u); // PCM
    EXPECT_EQ(u16(22), 1u); // mono
    EXPECT_EQ(u32(24), 22050u);
    // Bytes per second: 22050 samples of 2 bytes on one channel.
    EXPECT_EQ(u32(28), 44100u);
    EXPECT_EQ(u16(32), 2u);
    EXPECT_EQ(u16(34), 16u);
    EXPECT_EQ(wav.mid(36, 4), "data");
    EXPECT_EQ(u32(40), GetParam().dataBytes);
    ASSERT_EQ(wav.size(), static_cast<qsizetype>(44 + GetParam().dataBytes));

    int peak = 0;
    for (qsizetype at = 44; at + 1 < wav.size(); at += 2) {
        // Widened to int before abs, so -32768 becomes 32768 and counts as clipped.
        peak = std::max(peak, std::abs(static_cast<int>(qFromLittleEndian<qint16>(h + at))));
    }
    EXPECT_GT(peak, 8000);
    EXPECT_LT(peak, 32767);
}

INSTANTIATE_TEST_SUITE_P(Shipped, SoundFile,
                         ::testing::Values(ShippedSound{"click", ":/sounds/menuklik.wav", 594},
                                           ShippedSound{"whoosh", ":/sounds/woosh.wav", 13274}),
                         [](const auto& test) { return std::string(test.param.name); });

class RecordingSink : public SoundSink
{
public:
    void Play(PanelSound sound) override { heard.push_back(sound); }
    std::vector<PanelSound> heard;
};

TEST(SoundSink, HearsTheSoundsInOrderAndNests)
{
    RecordingSink outer;
    PlayClickSound();
    {
        // The inner sink takes over until its block ends; the outer one then hears again, without
        // the two sounds played in between.
        RecordingSink inner;
        PlayWhooshSound();
        PlayClickSound();
        EXPECT_EQ(inner.heard, (std::vector{PanelSound::Whoosh, PanelSound::Click}));
    }
    PlayWhooshSound();
    EXPECT_EQ(outer.heard, (std::vector{PanelSound::Click, PanelSound::Whoosh}));
}

// The test runs with an ALSA configuration that has no device: both sounds return, and neither
// alsa-lib nor we print anything.
TEST(SoundDevice, MissingDeviceIsSilence)
{
    ASSERT_NE(std::getenv("ALSA_CONFIG_PATH"), nullptr) << "run through CTest";
    // Captures the process's stderr itself, so output written by the C library is caught too.
    testing::internal::CaptureStderr();
    PlayClickSound();
    PlayWhooshSound();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
