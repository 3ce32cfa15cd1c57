#pragma once

#include <string>
#include <string_view>

// The subtitle file that goes with a movie: in the movie's folder, with the movie's name up to its
// last "." and one of the extensions .sub .srt .vtt .ass .ssa (in that order of preference),
// whatever their case; failing those, the movie's name with .txt when that file reads as subtitles
// in a format Zarvio knows. Only regular files count (a link to one counts). Empty when there is
// none.
// Paths are bytes, as the file system spells them.
std::string FindSubtitleBeside(const std::string& moviePath);

// A movie's folder ("" or ending in "/") and its name up to its last "." (the whole name when the
// only "." starts it): what its subtitle files are named and placed after.
struct MovieFileName
{
    std::string Folder;
    std::string Base;
};
MovieFileName SplitMovieFileName(const std::string& moviePath);

// Whether a path names a subtitle file by its extension: one of those above but .txt, whatever its
// case.
bool HasSubtitleExtension(const std::string& path);

// The place of a file name's extension among those above, .sub first; -1 for any other (and for
// .txt).
int SubtitleExtensionRank(std::string_view name);

// Whether the file's head, read as the subtitle engine reads it (its encoding found), is subtitles
// in one of the formats Zarvio reads. A head of blank lines alone says nothing.
bool ReadsAsSubtitles(const std::string& path);

// Whether a file is a subtitle file: by its extension, or by its content.
bool IsSubtitleFile(const std::string& path);
