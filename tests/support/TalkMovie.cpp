/*
 * Speaks a fixed script with espeak-ng, one WAV for each line, then builds a single ffmpeg command
 * that lays those voices and some sine tones over pink noise beside a black picture. Each WAV is
 * measured once it exists, so the spans reported in the result are those of the audible voice, not
 * of the padded file. The WAVs and the finished movie go through the test movie cache, and a
 * failure at either step gives back an empty TalkMovie. The recorded spans are also what the
 * subtitle text is written from, shifted and scaled as the caller asks.
 */
#include "tests/support/TalkMovie.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

#include "tests/support/TestMovies.h"

namespace {

struct Line
{
    // Where the WAV starts in the movie; the voice itself starts later by the silence at the head
    // of the WAV.
    int64_t atMs;
    const char* text;
};

// The texts are put between double quotes in a shell command, so they must not contain double
// quotes, dollar signs, backquotes or backslashes.
const Line Lines[] = {
    {2000, "Where were you last night?"},
    {6500, "Out."},
    {8200, "Out where? I waited for you until the last train had gone."},
    {17000, "With friends from work, nobody you know."},
    {21500, "You could have called."},
    {30500, "My telephone was dead. I am sorry, really."},
    {36000, "Fine."},
    {38000, "Do you want something to eat? There is soup."},
    {47500, "No, thank you, I am going to bed."},
    {51000, "Good night then."},
    {60000, "Wait. There is something I have to tell you first, and you will not like it."},
    {71000, "Tell me tomorrow."},
    {75500, "It cannot wait."},
    {84000, "Then sit down."},
};
constexpr int64_t MovieMs = 92000;
// Each tone has to fit into a pause between two lines: the first sounds from 12500 to 15000, after
// the line at 8200 and before the one at 17000.
const int64_t ToneAtMs[] = {12500, 25000, 42000, 55000, 79000};
constexpr int64_t ToneMs = 2500;

// Where the voice is within a 16-bit mono WAV file that espeak-ng wrote: it pads the speech with
// silence, which no subtitle covers.
TimeSpan VoiceInWav(const std::string& wav)
{
    std::ifstream file(wav, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 44)
        return {};
    const auto byte = [&bytes](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at]));
    };
    // The sample rate is stored low byte first: 0x22, 0x56, 0 gives 34 + 86 * 256 = 22050.
    const uint32_t rate = byte(24) | byte(25) << 8 | byte(26) << 16;
    std::vector<int16_t> samples((bytes.size() - 44) / 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    const auto loud = [](int16_t sample) { return std::abs(sample) > 1000; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    // Searching backwards makes rend() - last the index just past the last loud sample: if that is
    // sample 7 of 10, the result is 8, an exclusive end.
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
    if (rate == 0 || first == samples.end())
        return {};
    return {(first - samples.begin()) * 1000 / rate, (samples.rend() - last) * 1000 / rate};
}

std::string SubRipTime(int64_t ms)
{
    // A large offset can move a cue before the start of the movie; it is then held at zero, as the
    // format has no negative times.
    ms = std::max<int64_t>(ms, 0);
    char text[32];
    // 3723004 ms becomes 01:02:03,004.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld,%03lld", static_cast<long long>(ms / 3600000),
                  static_cast<long long>(ms / 60000 % 60), static_cast<long long>(ms / 1000 % 60),
                  static_cast<long long>(ms % 1000));
    return text;
}

// Makes `path` through `make`, or copies it from the test movie cache, where it is made once.
bool Made(const std::string& path, const std::function<bool(const std::string&)>& make)
{
    try {
        const QString name = QString::fromStdString(path);
        // The file name alone is the cache key, so a kept cache has to be emptied after the
        // script, the times or the ffmpeg command change.
        MakeCachedMovie(name, QStringLiteral("talk-") + QFileInfo(name).fileName(),
                        [&](const QString& into) { return make(into.toStdString()); });
        return true;
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return false;
    }
}

} // namespace

TalkMovie MakeTalkMovie(const std::string& folder, const std::string& name)
{
    TalkMovie movie;
    const std::string path = folder + "/" + name;
    const std::string seconds = std::to_string(MovieMs / 1000.0);
    std::string command = "ffmpeg -v error -y -f lavfi -i anoisesrc=color=pink:amplitude=0.03:seed=1:"
                          "sample_rate=22050:duration=" +
                          seconds + " -f lavfi -i color=black:size=64x48:rate=25:duration=" + seconds;
    std::string mix, mixed = "[0]";
    // Inputs 0 and 1 are the noise and the picture, so the voices are 2 to 15 and the tones 16 to
    // 20. The counter must advance with every -i added to the command, or the filter labels point
    // at the wrong sound.
    int input = 2;
    for (const Line& line : Lines) {
        const std::string wav = folder + "/" + name + "-line" + std::to_string(input) + ".wav";
        if (!Made(wav, [&](const std::string& into) {
                return std::system(("espeak-ng -w '" + into + "' \"" + line.text + "\"").c_str()) == 0;
            }))
            return {};
        const TimeSpan voice = VoiceInWav(wav);
        // A voice heard from 40 to 1300 ms in the WAV of the line at 2000 is recorded as 2040 to
        // 3300.
        movie.Lines.push_back({line.atMs + voice.StartMs, line.atMs + voice.EndMs});
        command += " -i '" + wav + "'";
        mix += "[" + std::to_string(input) + "]adelay=" + std::to_string(line.atMs) + ":all=1[s" +
               std::to_string(input) + "];";
        mixed += "[s" + std::to_string(input) + "]";
        ++input;
    }
    for (int64_t at : ToneAtMs) {
        movie.Tones.push_back({at, at + ToneMs});
        // The remainder varies the pitch: 12500 % 7 is 5, giving 605 Hz, while 42000 % 7 is 0,
        // giving 330 Hz.
        command += " -f lavfi -i sine=frequency=" + std::to_string(330 + at % 7 * 55) +
                   ":sample_rate=22050:duration=" + std::to_string(ToneMs / 1000.0);
        mix += "[" + std::to_string(input) + "]volume=0.4,adelay=" + std::to_string(at) + ":all=1[t" +
               std::to_string(input) + "];";
        mixed += "[t" + std::to_string(input) + "]";
        ++input;
    }
    // All inputs but the picture are mixed, 20 of 21. The noise comes first in the list, so
    // duration=first ends the sound with it, and normalize=0 keeps amix from scaling the inputs
    // down.
    mix += mixed + "amix=inputs=" + std::to_string(input - 1) + ":normalize=0:duration=first[a]";
    command += " -filter_complex '" + mix + "' -map 1:v -map '[a]' -c:v libx264 -preset ultrafast " +
               "-c:a aac -b:a 64k -shortest";
    if (!Made(path, [&](const std::string& into) {
            return std::system((command + " '" + into + "'").c_str()) == 0;
        }))
        return {};
    // Set last, so that a path in the result means the whole movie was made.
    movie.Path = path;
    return movie;
}

std::string TalkSubRip(const TalkMovie& movie, double rate, int64_t offsetMs)
{
    std::string file;
    // The inverse of t * rate + offsetMs: with rate 1.25 and offset 500, a voice at 2000 gets a
    // cue at 1200, and 1200 * 1.25 + 500 is 2000 again. The rate must not be zero.
    const auto at = [&](int64_t ms) { return std::llround(static_cast<double>(ms - offsetMs) / rate); };
    for (size_t i = 0; i < movie.Lines.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        file += number + "\r\n" + SubRipTime(at(movie.Lines[i].StartMs)) + " --> " +
                SubRipTime(at(movie.Lines[i].EndMs)) + "\r\nLine " + number + "\r\n\r\n";
    }
    return file;
}
