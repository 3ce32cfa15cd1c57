// Finding speech in a movie's sound, on a movie made here (TalkMovie: lines spoken by espeak-ng
// at known times over pink noise, with bursts of music-like tones between them); then the whole
// way to a fit, from that speech to a subtitle file that is late and made for 23.976 frames a
// second.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "subtitles/MovieSpeech.h"
#include "tests/subtitles/Mistiming.h"
#include "tests/support/TalkMovie.h"
#include "tests/support/TemporaryFolder.h"

namespace {

class MovieSpeech : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new TemporaryFolder();
        talk = MakeTalkMovie(folder->StdPath(), "talk.mp4");
    }
    static void TearDownTestSuite()
    {
        delete folder;
        talk = {};
    }
    void SetUp() override { ASSERT_FALSE(talk.Path.empty()) << "espeak-ng and ffmpeg make the movie"; }

    static inline TemporaryFolder* folder = nullptr;
    static inline TalkMovie talk;
};

TEST_F(MovieSpeech, FindsEveryLineAndNoMusic)
{
    const std::vector<TimeSpan> found = FindMovieSpeech(talk.Path);
    // Milliseconds two spans have in common: 1000-2000 and 1500-3000 share 500. Spans apart give a
    // negative difference, which the 0 stops from being taken off the sum.
    auto overlap = [](const TimeSpan& a, const TimeSpan& b) {
        return std::max<int64_t>(0, std::min(a.EndMs, b.EndMs) - std::max(a.StartMs, b.StartMs));
    };
    for (const TimeSpan& line : talk.Lines) {
        int64_t heard = 0;
        for (const TimeSpan& span : found)
            heard += overlap(line, span);
        // Half a line is enough, and it may be heard in several spans, since their overlaps are
        // added up.
        EXPECT_GE(heard, (line.EndMs - line.StartMs) / 2) << "the line at " << line.StartMs << " ms";
    }
    for (const TimeSpan& tone : talk.Tones) {
        int64_t heard = 0;
        // Leaves out 100 ms at each end, so speech found just over a tone's edge does not count.
        // The limit is still a quarter of the whole tone: of 2000 ms, the middle 1800 are looked
        // at and less than 500 may be heard.
        for (const TimeSpan& span : found)
            heard += overlap({tone.StartMs + 100, tone.EndMs - 100}, span);
        EXPECT_LT(heard, (tone.EndMs - tone.StartMs) / 4) << "the tones at " << tone.StartMs << " ms";
    }
}

// WithParamInterface adds only the parameter; TestWithParam would bring in testing::Test a second
// time beside the one from MovieSpeech.
class MovieSpeechFit : public MovieSpeech, public testing::WithParamInterface<Mistiming>
{};

// From the speech found to the fit of a file shifted by up to 10 s either way and made for 23.976
// or 25 frames a second: its first and last cues within two frames (80 ms at 25 a second).
TEST_P(MovieSpeechFit, PutsTheFirstAndLastCuesWithinTwoFrames)
{
    // Static, so the movie is searched once and all the cases fit against the same speech.
    static const std::vector<TimeSpan> speech = FindMovieSpeech(talk.Path);
    const auto [offsetMs, rate] = GetParam();
    std::vector<TimeSpan> file;
    // The reverse of t * rate + offsetMs. A line at 20000 ms with an offset of 3200 and a rate of
    // 25 / 23.976 is at 16800 / 1.0427 = 16112 in the file. With an offset of 10000, a line before
    // 10 s gets a time below 0.
    for (const TimeSpan& cue : talk.Lines)
        file.push_back({std::llround(static_cast<double>(cue.StartMs - offsetMs) / rate),
                        std::llround(static_cast<double>(cue.EndMs - offsetMs) / rate)});

    const SpeechFit fit = FitCuesToSpeech(speech, file);
    ASSERT_TRUE(fit.Fits) << fit.Coverage << " over " << fit.Background;
    const auto placed = [&fit](int64_t ms) {
        return std::llround(static_cast<double>(ms) * fit.Rate) + fit.OffsetMs;
    };
    // Both ends are checked because an error in the rate grows along the file: 0.001 too much
    // moves a cue a minute in by 60 ms, while the first cue may still look right.
    const int64_t firstOff = placed(file.front().StartMs) - talk.Lines.front().StartMs;
    const int64_t lastOff = placed(file.back().EndMs) - talk.Lines.back().EndMs;
    EXPECT_LE(std::abs(firstOff), 80);
    EXPECT_LE(std::abs(lastOff), 80);
    std::printf("fit of %+lld ms x%.5f: first cue %+lld ms, last %+lld ms off\n",
                static_cast<long long>(offsetMs), rate, static_cast<long long>(firstOff),
                static_cast<long long>(lastOff));
}

INSTANTIATE_TEST_SUITE_P(ShiftsAndFrameRates, MovieSpeechFit,
                         testing::Values(Mistiming{-10000, 1.0}, Mistiming{-4000, 1.0}, Mistiming{0, 1.0},
                                         Mistiming{3200, 1.0}, Mistiming{10000, 1.0},
                                         Mistiming{-10000, 25 / 23.976}, Mistiming{3200, 25 / 23.976},
                                         Mistiming{10000, 25 / 23.976}, Mistiming{-10000, 23.976 / 25},
                                         Mistiming{0, 23.976 / 25}, Mistiming{10000, 23.976 / 25}),
                         MistimingName);

TEST_F(MovieSpeech, ReportsProgressAndStopsWhenCancelled)
{
    std::atomic<bool> cancel{false};
    // Below any share done, so a first report of 0 passes. Reports may repeat a value but not go
    // back.
    double last = -1;
    int reports = 0;
    const MovieSpeechProgress progress{[&](double done) {
                                           EXPECT_GE(done, last);
                                           last = done;
                                           // Cancels from inside the callback, so the count below
                                           // shows that the flag is looked at before the next
                                           // report. The movie must be long enough for 20 reports
                                           // to come before its half.
                                           if (++reports == 20)
                                               cancel = true;
                                       },
                                       &cancel};
    FindMovieSpeech(talk.Path, progress);
    EXPECT_EQ(reports, 20) << "nothing more once cancelled";
    EXPECT_LT(last, 0.5);
}

// A movie that is a FIFO fed a byte now and then, as a file on a network disk that hardly answers:
// the open waits for enough of it to know its format, until the cancel, which ends it with nothing
// found. The feeder stops after 5 s, which ends the open as well, so that a cancel that is not
// heard shows as a feeder that ran to its end, not as a test that never ends.
TEST(MovieSpeechCancel, EndsAnOpenThatWaitsForTheMovie)
{
    TemporaryFolder folder;
    const std::string path = folder.StdPath() + "/slow.mp4";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);

    std::atomic<bool> cancel{false};
    std::atomic<bool> readerLeft{false};
    std::thread feeder([&] {
        // A reader that has gone makes a write fail with EPIPE rather than end the test.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        int fd = -1;
        for (int i = 0; i < 100 && fd < 0; ++i) {
            fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); // no reader yet: ENXIO
            if (fd < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        for (int i = 0; fd >= 0 && i < 100; ++i) {
            if (i == 6)
                cancel = true;
            if (::write(fd, "x", 1) < 0) {
                readerLeft = errno == EPIPE;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (fd >= 0)
            ::close(fd);
    });
    std::vector<TimeSpan> found{{0, 1}};
    EXPECT_NO_THROW(found = FindMovieSpeech(path, {{}, &cancel}));
    EXPECT_TRUE(found.empty());
    feeder.join();
    EXPECT_TRUE(readerLeft) << "the open ended only with the feeder";
}

TEST(MovieSpeechErrors, AMissingFileAndAFileWithoutSoundAreSaid)
{
    TemporaryFolder folder;
    EXPECT_THROW(FindMovieSpeech((std::filesystem::path(folder.StdPath()) / "missing.mp4").string()),
                 MovieSpeechError);
    const auto silent = std::filesystem::path(folder.StdPath()) / "silent.mp4";
    const std::string make = "ffmpeg -v error -y -f lavfi -i color=black:size=64x48:rate=25:duration=1 "
                             "-c:v libx264 -preset ultrafast '" +
                             silent.string() + "'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    EXPECT_THROW(FindMovieSpeech(silent.string()), MovieSpeechError);
}

// A movie whose file is cut short: before the first of its sound packets, or halfway, where a tone that is
// no speech has been heard for a second of its two. Either is said as what it is, not as a movie in
// which nobody speaks.
TEST(MovieSpeechErrors, ASoundThatIsEmptyOrCutShortIsSaid)
{
    TemporaryFolder folder;
    const auto whole = std::filesystem::path(folder.StdPath()) / "whole.mkv";
    const std::string make =
        "ffmpeg -v error -y -f lavfi -i testsrc=size=320x240:rate=25:duration=2 -f lavfi -i "
        "sine=frequency=440:duration=2 -c:v libx264 -preset ultrafast -c:a libopus '" +
        whole.string() + "'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t firstCluster = bytes.find("\x1F\x43\xB6\x75");
    ASSERT_NE(firstCluster, std::string::npos);
    EXPECT_TRUE(FindMovieSpeech(whole.string()).empty()) << "a tone, heard to the end";

    const struct
    {
        const char* name;
        size_t length;
        const char* error;
    } cases[] = {
        // Its tracks and the start of its first cluster, which has no whole packet yet.
        {"header.mkv", firstCluster + 24, "The movie's sound is empty"},
        {"half.mkv", bytes.size() / 2, "The movie's sound cannot be read: the file ends early"},
    };
    for (const auto& c : cases) {
        const std::string cut = folder.StdWrite(c.name, bytes.substr(0, c.length));
        try {
            (void)FindMovieSpeech(cut);
            ADD_FAILURE() << c.name << " heard";
        } catch (const MovieSpeechError& error) {
            EXPECT_STREQ(error.what(), c.error) << c.name;
        }
    }
}

} // namespace
