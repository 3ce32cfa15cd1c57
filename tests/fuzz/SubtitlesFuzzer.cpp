// Arbitrary bytes as a subtitle file: through the encoding guess and the decoders (whole and in
// pieces, which must agree), the reader (with several read sizes, which must all agree; as UTF-16
// with a mark, in a chosen encoding or in the guessed one), the format detection, every format's
// cue reader and markup, the parser, ConvertFrameNumber, the display conversion and the engine's
// ticks at several frame rates, and the writing of the file with a fit's timing.
#include <QByteArray>
#include <QString>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "subtitles/ConvertFrameNumber.h"
#include "subtitles/InOutError.h"
#include "subtitles/SubtitleDisplayText.h"
#include "subtitles/SubtitleEngine.h"
#include "subtitles/SubtitleFormats.h"
#include "subtitles/SubtitleMarkup.h"
#include "subtitles/SubtitleParser.h"
#include "subtitles/SubtitleRetiming.h"
#include "subtitles/TextEncoding.h"
#include "tests/fuzz/MemoryFile.h"

namespace {

class ScriptedView : public SubtitleView
{
public:
    void SetBandHeight(int) override {}
    void SetSubtitleText(const std::vector<std::string_view>& texts, SubtitleFormat) override
    {
        Label.clear();
        for (std::string_view text : texts)
            Label += text;
        ++LabelWrites;
    }
    void SetFileNameLabel(const QString&) override {}
    void ShowMessage(const QString&) override { ++Messages; }
    void ShowMessageLater(const QString&) override { ++Messages; }
    QString RunSubtitleDialog() override { return {}; }

    std::string Label;
    int LabelWrites = 0;
    int Messages = 0;
};

// Whether text is valid UTF-8: Qt turns every broken sequence into U+FFFD, so the way back
// differs. A leading byte-order mark, which Qt drops, is kept by what goes before it.
bool IsUtf8(std::string_view text)
{
    const QByteArray bytes = QByteArray("x") + QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// The encoding a control byte chooses: empty (guessed) or one of the common ones.
TextEncodingChoice ChosenEncoding(uint8_t control, uint8_t more)
{
    static const char* const Locales[] = {"C", "pl_PL", "ru_RU.UTF-8", "ja_JP"};
    TextEncodingChoice choice;
    choice.Locale = Locales[more & 3];
    if ((control & 128) != 0) {
        const std::vector<NamedTextEncoding>& all = CommonTextEncodings();
        choice.Name = all[(more >> 2) % all.size()].Name;
    }
    return choice;
}

// Decoding in one piece and in pieces of a few bytes gives the same valid UTF-8.
void CheckDecoder(const std::string& bytes, const std::string& encoding, size_t pieceSize)
{
    std::string whole;
    {
        TextDecoder decoder(encoding);
        Require(decoder.Valid());
        decoder.Decode(bytes, whole);
        decoder.Finish(whole);
    }
    std::string pieces;
    TextDecoder decoder(encoding);
    for (size_t at = 0; at < bytes.size(); at += pieceSize)
        decoder.Decode(std::string_view(bytes).substr(at, pieceSize), pieces);
    decoder.Finish(pieces);
    Require(whole == pieces);
    Require(IsUtf8(whole));
}

std::vector<std::string> ReadAll(const std::string& path, size_t readSize, const TextEncodingChoice& encoding)
{
    SubtitleReader reader(readSize);
    reader.Open(path, encoding);
    std::vector<std::string> lines;
    while (!reader.Eof())
        lines.push_back(reader.ReadLine());
    Require(reader.ReadLine().empty());
    return lines;
}

void CheckConversion(std::string_view text)
{
    int32_t value = 0;
    try {
        value = ConvertFrameNumber(text);
    } catch (const ConvertError&) {
        return;
    }
    // Decimal results agree with the standard library.
    std::string_view digits = text.substr(std::min(text.find_first_not_of(' '), text.size()));
    if (!digits.empty() && digits[0] == '+')
        digits.remove_prefix(1);
    if (!digits.empty() && digits[0] != '$' && digits[0] != 'x' && digits[0] != 'X' &&
        !digits.starts_with("0x") && !digits.starts_with("0X")) {
        int64_t expected = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), expected);
        Require(error == std::errc() && end == digits.data() + digits.size() && expected == value);
    }
}

void CheckParser(const std::string& line)
{
    std::optional<ParsedSubtitleLine> parsed;
    try {
        parsed = ParseSubtitleLine(line);
    } catch (const ConvertError&) {
        return;
    }
    if (!parsed)
        return;
    // The text is the line's tail with every bar doubled into CR LF.
    const std::string& text = parsed->Text;
    Require(std::count(text.begin(), text.end(), '|') == 0);
    Require(text.size() <= 2 * line.size());
    (void)SubtitleDisplayText(text);
}

int32_t Nudge(int32_t frame, int offset)
{
    const int64_t sum = static_cast<int64_t>(frame) + offset;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void CheckCueReaders(const std::vector<std::string>& lines)
{
    for (const SubtitleFormat format :
         {SubtitleFormat::SubRip, SubtitleFormat::WebVtt, SubtitleFormat::SubStation, SubtitleFormat::Mpl2,
          SubtitleFormat::TMPlayer, SubtitleFormat::SubViewer}) {
        TimedCueReader reader(format);
        std::vector<TimedCue> cues;
        for (const std::string& line : lines) {
            if (auto cue = reader.Feed(line))
                cues.push_back(std::move(*cue));
        }
        if (auto cue = reader.Finish())
            cues.push_back(std::move(*cue));
        for (const TimedCue& cue : cues) {
            Require(cue.StartMs >= 0 && cue.EndMs >= 0);
            Require(cue.Text.size() <= TimedCueReader::CueTextLimit);
            (void)ShowSubtitleMarkup(cue.Text, format);
        }
    }
}

// Ticks at one frame until the tick has no work left: a tick after that changes nothing.
void SettleAt(SubtitleEngine& engine, const ScriptedView& view, int32_t frame)
{
    for (int tick = 0; tick < 100000 && engine.Tick(frame); ++tick) {
    }
    const int writes = view.LabelWrites;
    const std::string label = view.Label;
    Require(!engine.Tick(frame));
    Require(view.Label == label && view.LabelWrites - writes <= 1);
}

void RunEngine(const std::string& path, uint8_t control, const TextEncodingChoice& encoding)
{
    PlayerState state;
    ScriptedView view;
    SubtitleEngine engine(state, view);
    engine.SetTextEncoding(encoding.Name);
    engine.SetDelay((control & 1) == 0 ? 0 : (control & 2) != 0 ? -7 : std::numeric_limits<int32_t>::max());
    constexpr double Rates[] = {0, 25, 24000.0 / 1001, 1000};
    engine.MovieChanged(Rates[(control >> 5) & 3]);
    try {
        engine.Load(path);
    } catch (const ConvertError&) {
    }
    Require(view.Messages <= 1);
    // Positions probe each window's edges, so that every line is also passed over in the end.
    for (int tick = 0; tick < 400; ++tick) {
        const int phase = tick % 4;
        const int32_t frame = phase == 0   ? Nudge(engine.StartFrame(), 0)
                              : phase == 1 ? Nudge(engine.StartFrame(), 1)
                              : phase == 2 ? Nudge(engine.EndFrame(), -1)
                                           : std::numeric_limits<int32_t>::max();
        (void)engine.Tick(frame);
        Require(engine.CurrentFrame() == frame);
        if (tick == 200)
            engine.MovieChanged(Rates[((control >> 5) + 1) & 3]);
    }
    if ((control & 4) != 0) {
        try {
            if ((control & 128) != 0)
                engine.SetTextEncoding(std::string()); // loads the file again, guessing now
            else
                engine.Rewind();
        } catch (const ConvertError&) {
        }
        SettleAt(engine, view, Nudge(engine.StartFrame(), 1));
    }
    Require(view.Messages <= 1);
}

// The file written with a fit's timing is in its own format: written again without any, it stays
// as it is. (Unless it begins with bytes that read as a byte-order mark, which the reader takes.)
void CheckRetiming(const std::string& path, const TextEncodingChoice& encoding, uint8_t control, uint8_t more)
{
    static const double Rates[] = {23.976, 25, 29.97};
    static const double Stretches[] = {1, 25 / 23.976, 23.976 / 25};
    const SubtitleTiming fit{Rates[control % 3], Stretches[more % 3], static_cast<int8_t>(more)};
    const std::string written = RetimeSubtitleFile(path, encoding, fit);
    if (written.starts_with("\xEF\xBB\xBF") || written.starts_with("\xFF\xFE") ||
        written.starts_with("\xFE\xFF"))
        return;
    const MemoryFile again(written);
    Require(RetimeSubtitleFile(again.Path, {"UTF-8", encoding.Locale}, {fit.MovieFps, 1, 0}) == written);
}

} // namespace

// One decoder of every encoding stays open for the whole run: the C library unloads an
// encoding's module when its last user closes, and loading it again at every input would cost
// far more than the run itself.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static std::vector<std::unique_ptr<TextDecoder>> kept;
    for (const NamedTextEncoding& encoding : CommonTextEncodings())
        kept.push_back(std::make_unique<TextDecoder>(encoding.Name));
    for (const char* other :
         {"ISO-8859-16", "ISO-8859-13", "ISO-8859-8", "ISO-8859-6", "IBM855", "MAC-CYRILLIC", "EUC-KR",
          "EUC-TW", "ISO-2022-JP", "ISO-2022-KR", "ISO-2022-CN", "VISCII", "UHC", "ISO-8859-3", "ISO-8859-4",
          "ISO-8859-10", "MAC-CENTRALEUROPE", "ASCII"})
        kept.push_back(std::make_unique<TextDecoder>(other));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t control = data[0];
    const uint8_t more = data[1];
    const std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    const TextEncodingChoice encoding = ChosenEncoding(control, more);

    const std::string guess = GuessTextEncoding(bytes, encoding.Locale);
    Require(TextDecoder(guess).Valid());
    // UTF-8 is never decoded (the reader passes it on as it is); the C library's UTF-8 decoder
    // would let through the old five- and six-byte forms.
    const std::string decoded = encoding.Name.empty() ? guess : encoding.Name;
    if (decoded != "UTF-8")
        CheckDecoder(bytes, decoded, 1 + more % 5);

    CheckConversion(bytes);
    CheckParser(bytes);
    (void)SubtitleDisplayText(bytes);
    (void)DetectSubtitleFormat(bytes);
    for (const SubtitleFormat format :
         {SubtitleFormat::FrameBased, SubtitleFormat::SubRip, SubtitleFormat::SubStation})
        (void)ShowSubtitleMarkup(bytes, format);
    (void)FindFrameRateLine(bytes);

    // Bit 3 makes the file UTF-16 (the bytes after the mark are its units), bit 4 big endian.
    const std::string mark = (control & 8) == 0 ? "" : (control & 16) != 0 ? "\xFE\xFF" : "\xFF\xFE";
    const MemoryFile file(mark + bytes);
    const std::vector<std::string> lines = ReadAll(file.Path, SubtitleReader::DefaultBufferSize, encoding);
    size_t total = 0;
    for (const std::string& line : lines) {
        Require(line.find_first_of(std::string("\r\n\x1A", 3)) == std::string::npos);
        total += line.size();
        CheckConversion(line);
        CheckParser(line);
    }
    // UTF-16 grows to at most one and a half times its size in UTF-8, plus a replaced odd end; an
    // 8-bit encoding to three times (a character of the first plane, or U+FFFD, for each byte).
    // The bytes themselves may begin with a mark.
    SubtitleReader probe;
    probe.Open(file.Path, encoding);
    const SubtitleReader::Encoding read = probe.FileEncoding();
    const size_t most = read == SubtitleReader::Encoding::Bytes       ? bytes.size()
                        : read == SubtitleReader::Encoding::Converted ? 6 * bytes.size() + 16
                                                                      : 2 * bytes.size() + 3;
    Require(total <= most);
    Require(ReadAll(file.Path, 1 + control % 7, encoding) == lines);
    CheckCueReaders(lines);
    CheckRetiming(file.Path, encoding, control, more);
    RunEngine(file.Path, control, encoding);
    return 0;
}
