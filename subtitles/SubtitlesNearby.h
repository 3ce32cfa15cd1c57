#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <vector>

// The subtitle files a movie may go with, as subtitle download tools and releases name and place
// them, best first:
// - the file FindSubtitleBeside finds (the movie's exact name), always first;
// - in the movie's folder, `Movie.LANG.ext`, `Movie.LANG.forced.ext` and `Movie.LANG.sdh.ext`;
// - in its `Subs/`, `Subtitles/` and `subs/` folders, `Movie.ext`, those forms and numbered files
//   (`2_English.srt`); in `Subs/Movie/`, numbered files and files named for a language alone.
// LANG is a two- or three-letter language code or a language's English name, in any case; ext one
// of the subtitle extensions. After the exact name, files in `language` (a code, empty for none)
// come first, then English ones, then those of no stated language, then the rest; within one
// language, the movie's folder before the others in the order above, a full file before a forced
// one before one for the hard of hearing, then by extension and name.
// Paths are bytes, as the file system spells them.
std::vector<std::string> FindSubtitlesNearby(const std::string& moviePath, const std::string& language);

// The best of those: what a movie opened without a subtitle file takes. Empty when there is none.
std::string FindSubtitleFor(const std::string& moviePath, const std::string& language);

// The language a file's name part names: its shortest ISO 639 code in small letters ("pl" for "PL",
// "pol", "Polish"); empty when the part names no language.
std::string SubtitleLanguageCode(std::string_view part);

// The language subtitles are wanted in: `chosen` (a code, the user's choice), or, when that is
// empty, the language of the user's locale; empty under the C locale, which names none.
std::string WantedSubtitleLanguage(const QString& chosen);
