#pragma once

#include <QString>
#include <string_view>
#include <vector>

#include "subtitles/SubtitleFormats.h"

// What the subtitle label shows for a subtitle's text in the markup of its file's format.
struct ShownSubtitle
{
    QString Text;
    bool Rich = false; // Text is Qt rich text; otherwise it is shown as it is

    // What was left out because the band could never show it.
    struct Cuts
    {
        int Lines = 0; // lines past the 100 the band shows at most
        int Chars = 0; // characters past the 1000 of a line
        int Tags = 0;  // markup tags past the 256 style changes of one subtitle, read as no tag
    };
    Cuts Cut;
};

// Decodes the bytes as SubtitleDisplayText does, then reads the format's markup:
//   frame-based, MPL2 and TMPlayer: MicroDVD codes anywhere in a line ({y:i}, {y:b}, {y:u} for
//     the rest of that line, {Y:...} for the rest of the subtitle, {c:$BBGGRR} colours; other
//     {x:...} codes, such as {f:...}, {s:...} and {P:...}, are dropped). Everything else is text
//     as it is, "&" and "<" included; without a code the text is plain.
//   SubRip and WebVTT: <i> <b> <u> and <font color=...>; every other tag (WebVTT's classes,
//     voices, timestamps) and SubStation overrides {\...} are dropped, while a "<" that opens no
//     tag ("2<3") is text; the entities &amp; &lt;
//     &gt; &quot; &nbsp; &lrm; &rlm; are read.
//   SubStation: overrides {\i1} {\b1} {\u1} {\c&HBBGGRR&} {\r} (and their 0 forms) are kept,
//     every other override is dropped; \N and \n are line breaks, \h a hard blank.
// Line breaks become breaks of the rich text; blanks are kept as they are. The work is bounded by
// what the band can show: see ShownSubtitle::Cuts.
ShownSubtitle ShowSubtitleMarkup(std::string_view bytes, SubtitleFormat format);

// Several subtitles shown together, in the order given, each on lines of its own below the one
// before; the style of one never carries into the next. Plain text when none has markup.
ShownSubtitle ShowSubtitleMarkup(const std::vector<std::string_view>& texts, SubtitleFormat format);
