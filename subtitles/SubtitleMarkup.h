#pragma once

#include <QString>
#include <string_view>

#include "subtitles/SubtitleFormats.h"

// What the subtitle label shows for a subtitle's text in the markup of its file's format.
struct ShownSubtitle
{
    QString Text;
    bool Rich = false; // Text is Qt rich text; otherwise it is shown as it is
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
// Line breaks become breaks of the rich text; blanks are kept as they are.
ShownSubtitle ShowSubtitleMarkup(std::string_view bytes, SubtitleFormat format);
