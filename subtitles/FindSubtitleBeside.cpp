/*
 * Pairs a movie with a subtitle file in its folder and decides whether a path is a subtitle file
 * at all. The search splits the movie's path into folder and base name, walks the folder once
 * keeping the best ranked name, and opens a .txt candidate only when that walk found nothing else.
 * The extension checks share the same ranking, and the content check reads a file's head through
 * SubtitleReader.
 */
#include "subtitles/FindSubtitleBeside.h"

#include <array>
#include <filesystem>
#include <string_view>

#include "subtitles/InOutError.h"
#include "subtitles/SubtitleFormats.h"
#include "subtitles/SubtitleReader.h"

namespace {

// The index is the rank, lower being preferred. Entries must be lower case, since SameExtension
// lowers only the file's side.
constexpr std::array<std::string_view, 5> Extensions = {".sub", ".srt", ".vtt", ".ass", ".ssa"};
// Also the name of many a text file beside a movie: taken only when its content is subtitles.
constexpr std::string_view TextExtension = ".txt";

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameExtension(std::string_view extension, std::string_view wanted)
{
    return extension.size() == wanted.size() && std::equal(extension.begin(), extension.end(), wanted.begin(),
                                                           [](char a, char b) { return Lower(a) == b; });
}

// The place of name's extension among Extensions when name is base + one of them; -1 otherwise.
int ExtensionRank(std::string_view name, std::string_view base)
{
    // The base must match exactly, case included. What remains must be the whole extension: for
    // base "film", "film.en.srt" leaves ".en.srt" and gets -1.
    if (!name.starts_with(base))
        return -1;
    const std::string_view extension = name.substr(base.size());
    for (size_t rank = 0; rank < Extensions.size(); ++rank) {
        if (SameExtension(extension, Extensions[rank]))
            return static_cast<int>(rank);
    }
    return -1;
}

} // namespace

MovieFileName SplitMovieFileName(const std::string& moviePath)
{
    const size_t slash = moviePath.rfind('/');
    MovieFileName parts;
    parts.Folder = slash == std::string::npos ? std::string() : moviePath.substr(0, slash + 1);
    const std::string movieName = moviePath.substr(parts.Folder.size());
    const size_t dot = movieName.rfind('.');
    // "/v/a.b.mkv" gives "/v/" and "a.b"; a name like ".mkv" stays whole.
    parts.Base = dot == std::string::npos || dot == 0 ? movieName : movieName.substr(0, dot);
    return parts;
}

std::string FindSubtitleBeside(const std::string& moviePath)
{
    const auto [folder, base] = SplitMovieFileName(moviePath);
    // A path ending in "/" has no base, and an empty one would match a file named just ".srt".
    if (base.empty())
        return {};

    std::error_code error;
    std::filesystem::directory_iterator entries(folder.empty() ? std::string(".") : folder, error);
    if (error)
        return {};
    // One past the last rank, so the first match of any extension is taken.
    int bestRank = static_cast<int>(Extensions.size());
    std::string best;
    std::string text; // base.txt, the last choice
    for (const std::filesystem::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        const int rank = ExtensionRank(name, base);
        if (rank < 0 && name.starts_with(base) &&
            SameExtension(std::string_view(name).substr(base.size()), TextExtension) &&
            (text.empty() || name < text))
            text = name;
        // Directory order is unspecified, so equal ranks are settled by byte order: "film.SRT"
        // wins over "film.srt".
        if (rank < 0 || rank > bestRank || (rank == bestRank && name >= best))
            continue;
        std::error_code statError;
        // Follows links; a failed status query counts as not regular and the entry is passed over.
        if (!entry.is_regular_file(statError))
            continue;
        bestRank = rank;
        best = name;
    }
    if (best.empty() && !text.empty() && ReadsAsSubtitles(folder + text))
        best = text;
    return best.empty() ? std::string() : folder + best;
}

bool HasSubtitleExtension(const std::string& path)
{
    // Without a slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole path.
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    return dot != std::string_view::npos && dot > 0 && ExtensionRank(name, name.substr(0, dot)) >= 0;
}

int SubtitleExtensionRank(std::string_view name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? -1 : ExtensionRank(name, name.substr(0, dot));
}

bool ReadsAsSubtitles(const std::string& path)
{
    try {
        SubtitleReader reader;
        reader.Open(path);
        const std::string head = reader.ReadHead(SubtitleHeadBytes);
        // Text has no NUL once decoded: a movie's head that happens to begin like a subtitle line has.
        return head.find('\0') == std::string::npos &&
               head.find_first_not_of(" \t\r\n") != std::string::npos &&
               DetectSubtitleFormat(head) != SubtitleFormat::Unknown;
    } catch (const std::exception&) {
        // A file that cannot be opened or read counts as not being subtitles, so callers need not
        // handle the error.
        return false;
    }
}

bool IsSubtitleFile(const std::string& path)
{
    // The file is opened only when its extension does not already decide.
    return HasSubtitleExtension(path) || ReadsAsSubtitles(path);
}
