#pragma once

#include <string>

// The subtitle file that goes with a movie: in the movie's folder, with the movie's name up to its
// last "." and one of the extensions .sub .srt .vtt .ass .ssa (in that order of preference),
// whatever their case; failing those, the movie's name with .txt when that file reads as subtitles
// in a format Zarvio knows. Only regular files count (a link to one counts). Empty when there is
// none.
// Paths are bytes, as the file system spells them.
std::string FindSubtitleBeside(const std::string& moviePath);

// Whether a path names a subtitle file by its extension: one of those above but .txt, whatever its
// case.
bool HasSubtitleExtension(const std::string& path);
