/*
 * Looks for subtitle files in the movie's folder and four fixed subfolders and returns their paths
 * ranked. For each directory entry the extension is checked first, then the rest of the name is
 * matched against the patterns its folder allows, which yields a language code and a form. These
 * become a Candidate, whose key alone decides the order once all folders are read. Languages on
 * both sides must be in the same short code form, because they are compared as plain strings. No
 * state is kept between calls except the table of language names.
 */
#include "subtitles/SubtitlesNearby.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>

#include "subtitles/FindSubtitleBeside.h"

namespace {

// Changes ASCII letters only, whatever the locale; the table's keys and the looked-up parts both
// pass through here, so they still meet.
std::string Lowered(std::string_view text)
{
    std::string lowered(text);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

// Every language Qt knows by its English name in small letters ("polish", "norwegian bokmal").
const std::map<std::string, QLocale::Language>& LanguagesByName()
{
    // Built on the first call and kept, since walking all of Qt's languages for every file name
    // would be wasteful.
    static const std::map<std::string, QLocale::Language> names = [] {
        std::map<std::string, QLocale::Language> byName;
        for (int language = QLocale::AnyLanguage + 1; language <= QLocale::LastLanguage; ++language) {
            const auto known = static_cast<QLocale::Language>(language);
            const QString name = QLocale::languageToString(known);
            if (!name.isEmpty())
                byName.emplace(Lowered(name.toStdString()), known);
        }
        return byName;
    }();
    return names;
}

// A full file, one with the foreign lines of a movie alone, or one for the hard of hearing.
enum class Kind {
    // The order of the first three is a sort order: Candidate::Key compares the values, so moving
    // one changes which file wins.
    Full,
    Forced,
    HardOfHearing,
    None // no such part
};

// Compares the whole part, so "forced.sdh" is None and its file is passed over.
Kind KindOf(std::string_view part)
{
    const std::string lowered = Lowered(part);
    if (lowered == "forced")
        return Kind::Forced;
    if (lowered == "sdh")
        return Kind::HardOfHearing;
    return Kind::None;
}

// Where a folder is, seen from the movie, in the order its files are taken.
enum class Place {
    // Compared by value in Candidate::Key as well, so a new folder's position here sets its
    // precedence.
    Beside,
    Subs,
    Subtitles,
    SmallSubs,
    MovieFolder // Subs/Movie/
};

struct Found
{
    std::string Language; // a code; empty when the name states none
    Kind Form = Kind::Full;
};

// `LANG`, `LANG.forced` or `LANG.sdh` (`_` may part them, as in `English_SDH`).
std::optional<Found> LanguageAndForm(std::string_view text)
{
    // Cuts at the first separator: "English_SDH" gives "English" and "SDH", while "pt_BR" is
    // refused because "BR" is no form.
    const size_t cut = text.find_first_of("._");
    Found found;
    found.Language = SubtitleLanguageCode(text.substr(0, cut));
    if (found.Language.empty())
        return std::nullopt;
    if (cut != std::string_view::npos) {
        found.Form = KindOf(text.substr(cut + 1));
        if (found.Form == Kind::None)
            return std::nullopt;
    }
    return found;
}

// `base.LANG[.form]` after the movie's name, or the movie's name alone when `alone` may be taken.
std::optional<Found> NamedForMovie(std::string_view stem, std::string_view base, bool alone)
{
    if (!stem.starts_with(base))
        return std::nullopt;
    const std::string_view rest = stem.substr(base.size());
    if (rest.empty())
        return alone ? std::optional<Found>(Found{}) : std::nullopt;
    // Without the dot the name belongs to another movie: for base "Movie", "Movie2.en" leaves
    // "2.en" and is refused.
    if (rest.front() != '.')
        return std::nullopt;
    return LanguageAndForm(rest.substr(1));
}

// `2_English`, `3_English_SDH`.
std::optional<Found> Numbered(std::string_view stem)
{
    // For "2_English" this is 1, the index of the underscore; 0 means no leading number, npos a
    // name of digits alone or an empty one.
    const size_t digits = stem.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string_view::npos || stem[digits] != '_')
        return std::nullopt;
    return LanguageAndForm(stem.substr(digits + 1));
}

std::optional<Found> Recognised(std::string_view stem, std::string_view base, Place place)
{
    switch (place) {
    case Place::Beside:
        return NamedForMovie(stem, base, false); // the exact name is FindSubtitleBeside's
    case Place::Subs:
    case Place::Subtitles:
    case Place::SmallSubs:
        if (auto found = NamedForMovie(stem, base, true))
            return found;
        return Numbered(stem);
    case Place::MovieFolder:
        if (auto found = NamedForMovie(stem, base, true))
            return found;
        if (auto found = Numbered(stem))
            return found;
        return LanguageAndForm(stem);
    }
    return std::nullopt;
}

struct Candidate
{
    int LanguageRank;
    Place Where;
    Kind Form;
    int ExtensionRank;
    std::string Path;

    // Ties references to the members, so the result must not outlive the candidate. Path comes
    // last to settle ties, as directory entries arrive in no set order.
    auto Key() const { return std::tie(LanguageRank, Where, Form, ExtensionRank, Path); }
};

int LanguageRank(const std::string& found, const std::string& wanted)
{
    // With "pl" wanted, "pl" ranks 0, "en" 1, no stated language 2 and "de" 3. The empty check
    // keeps unlabelled files from ranking 0 when nothing is wanted.
    if (!wanted.empty() && found == wanted)
        return 0;
    if (found == "en")
        return 1;
    return found.empty() ? 2 : 3;
}

} // namespace

std::string SubtitleLanguageCode(std::string_view part)
{
    if (part.empty())
        return {};
    QLocale::Language language = QLocale::AnyLanguage;
    // Up to three characters are tried only as a code, anything longer only as an English name.
    if (part.size() <= 3) {
        // "sdh" is also a language's code, but never meant as one in a subtitle's name.
        if (KindOf(part) != Kind::None)
            return {};
        language = QLocale::codeToLanguage(QString::fromLatin1(Lowered(part)), QLocale::AnyLanguageCode);
    } else if (const auto named = LanguagesByName().find(Lowered(part)); named != LanguagesByName().end()) {
        language = named->second;
    }
    if (language == QLocale::AnyLanguage || language == QLocale::C)
        return {};
    return QLocale::languageToCode(language).toStdString();
}

std::vector<std::string> FindSubtitlesNearby(const std::string& moviePath, const std::string& language)
{
    std::vector<std::string> files;
    const std::string exact = FindSubtitleBeside(moviePath);
    // Kept out of the candidates, so sorting cannot move it from the front.
    if (!exact.empty())
        files.push_back(exact);

    const auto [folder, base] = SplitMovieFileName(moviePath);
    // An empty base is a prefix of every name, so unrelated files would match.
    if (base.empty())
        return files;

    const std::array<std::pair<Place, std::string>, 5> places = {{
        {Place::Beside, folder},
        {Place::Subs, folder + "Subs/"},
        {Place::Subtitles, folder + "Subtitles/"},
        {Place::SmallSubs, folder + "subs/"},
        {Place::MovieFolder, folder + "Subs/" + base + "/"},
    }};
    std::vector<Candidate> candidates;
    for (const auto& [place, path] : places) {
        std::error_code error;
        // An empty folder means the current directory; the error overload lets a folder that is
        // absent or cannot be opened be skipped without an exception.
        std::filesystem::directory_iterator entries(path.empty() ? std::string(".") : path, error);
        if (error)
            continue;
        for (const std::filesystem::directory_entry& entry : entries) {
            const std::string name = entry.path().filename().string();
            const int extension = SubtitleExtensionRank(name);
            if (extension < 0)
                continue;
            const std::optional<Found> found =
                Recognised(std::string_view(name).substr(0, name.rfind('.')), base, place);
            std::error_code statError;
            // The file type is asked for last, only for names that match; a directory named like a
            // subtitle, or an entry whose status fails, is dropped.
            if (!found || !entry.is_regular_file(statError))
                continue;
            candidates.push_back(
                {LanguageRank(found->Language, language), place, found->Form, extension, path + name});
        }
    }
    // Language outweighs place: with "pl" wanted, "Subs/Movie.pl.srt" comes before "Movie.en.srt"
    // beside the movie.
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.Key() < b.Key(); });
    for (const Candidate& candidate : candidates)
        files.push_back(candidate.Path);
    return files;
}

std::string FindSubtitleFor(const std::string& moviePath, const std::string& language)
{
    const std::vector<std::string> files = FindSubtitlesNearby(moviePath, language);
    return files.empty() ? std::string() : files.front();
}

std::string WantedSubtitleLanguage(const QString& chosen)
{
    // Returned as it stands, so it must already be the short lower-case code: "pol" would never
    // equal the "pl" that file names are reduced to.
    if (!chosen.isEmpty())
        return chosen.toStdString();
    const QLocale::Language language = QLocale().language();
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return {};
    return QLocale::languageToCode(language).toStdString();
}
