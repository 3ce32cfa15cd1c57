#include "subtitles/SubtitleMarkup.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

#include "subtitles/SubtitleDisplayText.h"

namespace {

struct Style
{
    bool Italic = false;
    bool Bold = false;
    bool Underline = false;
    QString Color; // a colour Qt's rich text reads, or empty

    bool operator==(const Style&) const = default;
};

// What the band can show at most: lines at its smallest font size in the tallest band, characters
// of one line in the widest window. The rest of a hostile subtitle would only cost layout time.
constexpr int ShownLinesLimit = 100;
constexpr int LineCharsLimit = 1000;
// Style changes one subtitle may make; enough for any real one, few enough to lay out at once.
constexpr int TagsLimit = 256;

// Rich text built from runs of text, each in one style, and the same text plain. Blanks are kept
// (white-space: pre). Lines past ShownLinesLimit and characters past LineCharsLimit are cut and
// counted.
class RichTextBuilder
{
public:
    void Append(QChar c, const Style& style)
    {
        if (linesCut_ > 0)
            return;
        if (lineChars_ == LineCharsLimit) {
            ++cut_.Chars;
            return;
        }
        ++lineChars_;
        plain_ += c;
        if (!open_ || style != style_) {
            CloseRun();
            OpenRun(style);
        }
        switch (c.unicode()) {
        case '&':
            html_ += QStringLiteral("&amp;");
            break;
        case '<':
            html_ += QStringLiteral("&lt;");
            break;
        case '>':
            html_ += QStringLiteral("&gt;");
            break;
        case '"':
            html_ += QStringLiteral("&quot;");
            break;
        default:
            html_ += c;
        }
    }
    void Append(QStringView text, const Style& style)
    {
        for (QChar c : text)
            Append(c, style);
    }
    void Break()
    {
        if (lines_ == ShownLinesLimit) {
            ++linesCut_;
            return;
        }
        ++lines_;
        lineChars_ = 0;
        CloseRun();
        html_ += QStringLiteral("<br>");
        plain_ += QLatin1Char('\n');
    }
    // The next subtitle starts on a line of its own, in the plain style.
    void NextSubtitle()
    {
        Break();
        CloseRun();
    }
    // A tag of the markup: true while the subtitle may still change its style.
    bool TakeTag()
    {
        if (tags_ == TagsLimit) {
            ++cut_.Tags;
            return false;
        }
        ++tags_;
        return true;
    }
    void StartSubtitle() { tags_ = 0; }

    ShownSubtitle Result(bool rich)
    {
        CloseRun();
        ShownSubtitle shown;
        shown.Rich = rich;
        shown.Text =
            rich ? QStringLiteral("<div style=\"white-space:pre\">") + html_ + QStringLiteral("</div>")
                 : plain_;
        shown.Cut = cut_;
        shown.Cut.Lines = linesCut_;
        return shown;
    }

private:
    void OpenRun(const Style& style)
    {
        style_ = style;
        open_ = true;
        if (!style.Color.isEmpty())
            html_ += QStringLiteral("<font color=\"%1\">").arg(style.Color);
        if (style.Bold)
            html_ += QStringLiteral("<b>");
        if (style.Italic)
            html_ += QStringLiteral("<i>");
        if (style.Underline)
            html_ += QStringLiteral("<u>");
    }
    void CloseRun()
    {
        if (!open_)
            return;
        open_ = false;
        if (style_.Underline)
            html_ += QStringLiteral("</u>");
        if (style_.Italic)
            html_ += QStringLiteral("</i>");
        if (style_.Bold)
            html_ += QStringLiteral("</b>");
        if (!style_.Color.isEmpty())
            html_ += QStringLiteral("</font>");
    }

    QString html_;
    QString plain_;
    Style style_;
    bool open_ = false;
    int lines_ = 1;
    int lineChars_ = 0;
    int linesCut_ = 0;
    int tags_ = 0;
    ShownSubtitle::Cuts cut_;
};

QString HexColor(uint red, uint green, uint blue)
{
    return QStringLiteral("#%1%2%3")
        .arg(red & 0xFF, 2, 16, QLatin1Char('0'))
        .arg(green & 0xFF, 2, 16, QLatin1Char('0'))
        .arg(blue & 0xFF, 2, 16, QLatin1Char('0'));
}

// A colour as a tag may give it: "#rrggbb", "#rgb" or a name of letters, which the label's rich
// text looks up; empty when it is none of these.
QString ColorName(QString text)
{
    text = text.trimmed().toLower();
    if (text.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint value = QStringView(text).mid(1).toUInt(&ok, 16);
        if (ok && text.size() == 7)
            return HexColor(value >> 16, value >> 8, value);
        if (ok && text.size() == 4)
            return HexColor(((value >> 8) & 0xF) * 17, ((value >> 4) & 0xF) * 17, (value & 0xF) * 17);
        return {};
    }
    const bool name = !text.isEmpty() && text.size() <= 24 &&
                      std::all_of(text.begin(), text.end(), [](QChar c) { return c >= 'a' && c <= 'z'; });
    return name ? text : QString();
}

// Blue, green, red in hexadecimal digits (MicroDVD "$BBGGRR", SubStation "&HBBGGRR&").
QString ColorFromBgr(QStringView digits)
{
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok || digits.isEmpty() || digits.size() > 8)
        return {};
    return HexColor(value, value >> 8, value >> 16);
}

// A MicroDVD control code "{x:value}" at `at` of line: its letter, its value and where it ends.
struct ControlCode
{
    QChar Letter;
    QString Value;
    qsizetype End = 0; // just after its "}"
};

std::optional<ControlCode> ControlCodeAt(const QString& line, qsizetype at)
{
    if (at + 3 >= line.size() || line[at] != QLatin1Char('{') || !line[at + 1].isLetter() ||
        line[at + 1].unicode() > 0x7F || line[at + 2] != QLatin1Char(':'))
        return std::nullopt;
    // A value holds no brace: looking no further than the next one keeps a line of unclosed
    // codes linear.
    qsizetype close = at + 3;
    while (close < line.size() && line[close] != QLatin1Char('}') && line[close] != QLatin1Char('{'))
        ++close;
    if (close >= line.size() || line[close] != QLatin1Char('}'))
        return std::nullopt;
    return ControlCode{line[at + 1], line.mid(at + 3, close - at - 3).trimmed(), close + 1};
}

// A code applies from where it stands: a lower-case one to the rest of its line, an upper-case
// one to the rest of the subtitle. Only styles and colours are shown; the other codes (font,
// size, position, character set) are dropped, never shown as text.
void ApplyControlCode(const ControlCode& code, Style& line, Style& whole)
{
    const bool forAll = code.Letter.isUpper();
    const QChar kind = code.Letter.toLower();
    for (Style* style : {&line, forAll ? &whole : &line}) {
        if (kind == QLatin1Char('y')) {
            for (const QString& part : code.Value.toLower().split(QLatin1Char(','))) {
                const QString flag = part.trimmed();
                style->Italic |= flag == QLatin1String("i");
                style->Bold |= flag == QLatin1String("b");
                style->Underline |= flag == QLatin1String("u");
            }
        } else if (kind == QLatin1Char('c') && code.Value.startsWith(QLatin1Char('$'))) {
            style->Color = ColorFromBgr(QStringView(code.Value).mid(1));
        }
    }
}

// True when the text had a code.
bool FrameBasedMarkup(const QString& text, RichTextBuilder& rich)
{
    Style whole;
    bool coded = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        if (n > 0)
            rich.Break();
        const QString& line = lines[n];
        Style style = whole;
        qsizetype plainFrom = 0;
        for (qsizetype at = line.indexOf(QLatin1Char('{')); at >= 0 && at < line.size();) {
            const std::optional<ControlCode> code = ControlCodeAt(line, at);
            if (!code) {
                at = line.indexOf(QLatin1Char('{'), at + 1);
                continue;
            }
            rich.Append(QStringView(line).mid(plainFrom, at - plainFrom), style);
            coded = true;
            if (rich.TakeTag())
                ApplyControlCode(*code, style, whole);
            plainFrom = at = code->End;
            at = line.indexOf(QLatin1Char('{'), at);
        }
        rich.Append(QStringView(line).mid(plainFrom), style);
    }
    return coded;
}

// A tag's name begins with a letter ("<i>", "</font>", "<c.yellow>"), or it is a WebVTT time
// ("<00:01.500>"); any other "<" ("2<3", "<3 you") is text.
bool IsTagStart(const QString& text, qsizetype at)
{
    if (at < text.size() && text[at] == QLatin1Char('/'))
        ++at;
    if (at >= text.size())
        return false;
    if (text[at].isLetter())
        return true;
    for (qsizetype i = at; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('>'))
            return i > at;
        if (!c.isDigit() && c != QLatin1Char(':') && c != QLatin1Char('.'))
            return false;
    }
    return false;
}

// SubRip and WebVTT: HTML-like tags, a few entities, and SubStation overrides to drop.
void TagMarkup(const QString& text, RichTextBuilder& rich)
{
    static const std::vector<std::pair<QString, QChar>> Entities = {
        {QStringLiteral("&amp;"), QLatin1Char('&')}, {QStringLiteral("&lt;"), QLatin1Char('<')},
        {QStringLiteral("&gt;"), QLatin1Char('>')},  {QStringLiteral("&quot;"), QLatin1Char('"')},
        {QStringLiteral("&nbsp;"), QChar(0x00A0)},   {QStringLiteral("&lrm;"), QChar(0x200E)},
        {QStringLiteral("&rlm;"), QChar(0x200F)},
    };
    Style style;
    std::vector<QString> colors; // open <font> tags, innermost last
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n')) {
            rich.Break();
            ++i;
            continue;
        }
        if (c == QLatin1Char('<') && IsTagStart(text, i + 1)) {
            const qsizetype close = text.indexOf(QLatin1Char('>'), i);
            const qsizetype next = text.indexOf(QLatin1Char('<'), i + 1);
            if (close > 0 && (next < 0 || close < next)) {
                if (!rich.TakeTag()) {
                    i = close + 1;
                    continue;
                }
                const bool closing = text[i + 1] == QLatin1Char('/');
                const QString inside = text.mid(i + (closing ? 2 : 1), close - i - (closing ? 2 : 1));
                const QString name =
                    inside.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('.'), 0, 0).toLower();
                if (name == QLatin1String("i"))
                    style.Italic = !closing;
                else if (name == QLatin1String("b"))
                    style.Bold = !closing;
                else if (name == QLatin1String("u"))
                    style.Underline = !closing;
                else if (name == QLatin1String("font")) {
                    if (closing) {
                        if (!colors.empty())
                            colors.pop_back();
                    } else {
                        QString color;
                        const qsizetype at = inside.indexOf(QLatin1String("color"), 0, Qt::CaseInsensitive);
                        const qsizetype equals = at < 0 ? -1 : inside.indexOf(QLatin1Char('='), at);
                        if (equals > 0) {
                            QString value = inside.mid(equals + 1).trimmed();
                            if (value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\''))) {
                                const qsizetype end = value.indexOf(value[0], 1);
                                value = value.mid(1, end < 0 ? -1 : end - 1);
                            } else {
                                value = value.section(QLatin1Char(' '), 0, 0);
                            }
                            color = ColorName(value);
                        }
                        colors.push_back(color);
                    }
                    style.Color = colors.empty() ? QString() : colors.back();
                }
                i = close + 1;
                continue;
            }
        }
        if (c == QLatin1Char('{') && i + 1 < n && text[i + 1] == QLatin1Char('\\')) {
            const qsizetype close = text.indexOf(QLatin1Char('}'), i);
            if (close > 0) {
                i = close + 1;
                continue;
            }
        }
        if (c == QLatin1Char('&')) {
            bool matched = false;
            for (const auto& [entity, character] : Entities) {
                if (QStringView(text).mid(i).startsWith(entity)) {
                    rich.Append(character, style);
                    i += entity.size();
                    matched = true;
                    break;
                }
            }
            if (matched)
                continue;
        }
        rich.Append(c, style);
        ++i;
    }
}

// One override tag of SubStation ("i1", "b700", "c&H0000FF&", "r"), applied to the style.
void ApplyOverride(QStringView tag, Style& style)
{
    const auto flag = [&](QLatin1Char name, bool& into) {
        if (tag.size() >= 2 && tag[0] == name && tag.mid(1).toInt() >= 0) {
            bool ok = false;
            const int value = tag.mid(1).toInt(&ok);
            if (ok)
                into = value != 0;
        }
    };
    flag(QLatin1Char('i'), style.Italic);
    flag(QLatin1Char('b'), style.Bold);
    flag(QLatin1Char('u'), style.Underline);
    QStringView color;
    if (tag.startsWith(QLatin1String("c&H"), Qt::CaseInsensitive))
        color = tag.mid(3);
    else if (tag.startsWith(QLatin1String("1c&H"), Qt::CaseInsensitive))
        color = tag.mid(4);
    if (!color.isNull()) {
        if (color.endsWith(QLatin1Char('&')))
            color.chop(1);
        style.Color = ColorFromBgr(color);
    }
    if (tag.startsWith(QLatin1Char('r')) && !tag.startsWith(QLatin1String("rnd")))
        style = Style();
}

void SubStationMarkup(const QString& text, RichTextBuilder& rich)
{
    Style style;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        if (c == QLatin1Char('{')) {
            const qsizetype close = text.indexOf(QLatin1Char('}'), i);
            if (close > 0) {
                const QStringView block = QStringView(text).mid(i + 1, close - i - 1);
                for (qsizetype from = 0; from < block.size();) {
                    qsizetype to = block.indexOf(QLatin1Char('\\'), from);
                    if (to < 0)
                        to = block.size();
                    const QStringView tag = block.mid(from, to - from).trimmed();
                    if (!tag.isEmpty() && rich.TakeTag())
                        ApplyOverride(tag, style);
                    from = to + 1;
                }
                i = close + 1;
                continue;
            }
        }
        if (c == QLatin1Char('\\') && i + 1 < n) {
            const QChar next = text[i + 1];
            if (next == QLatin1Char('N') || next == QLatin1Char('n')) {
                rich.Break();
                i += 2;
                continue;
            }
            if (next == QLatin1Char('h')) {
                rich.Append(QChar(0x00A0), style);
                i += 2;
                continue;
            }
        }
        if (c == QLatin1Char('\n'))
            rich.Break();
        else
            rich.Append(c, style);
        ++i;
    }
}

} // namespace

ShownSubtitle ShowSubtitleMarkup(const std::vector<std::string_view>& texts, SubtitleFormat format)
{
    RichTextBuilder rich;
    bool coded = format == SubtitleFormat::SubRip || format == SubtitleFormat::WebVtt ||
                 format == SubtitleFormat::SubStation;
    bool any = false;
    for (const std::string_view bytes : texts) {
        if (bytes.empty())
            continue; // an empty subtitle takes no line
        if (any)
            rich.NextSubtitle();
        any = true;
        rich.StartSubtitle();
        const QString text = SubtitleDisplayText(bytes);
        switch (format) {
        case SubtitleFormat::SubRip:
        case SubtitleFormat::WebVtt:
            TagMarkup(text, rich);
            break;
        case SubtitleFormat::SubStation:
            SubStationMarkup(text, rich);
            break;
        case SubtitleFormat::FrameBased:
        case SubtitleFormat::Mpl2:
        case SubtitleFormat::TMPlayer:
        case SubtitleFormat::SubViewer:
        case SubtitleFormat::Unknown:
            coded |= FrameBasedMarkup(text, rich);
            break;
        }
    }
    if (!any)
        return {};
    return rich.Result(coded);
}

ShownSubtitle ShowSubtitleMarkup(std::string_view bytes, SubtitleFormat format)
{
    return ShowSubtitleMarkup(std::vector<std::string_view>{bytes}, format);
}
