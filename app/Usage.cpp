#include "app/Usage.h"

#include <string_view>

#include "core/Version.h"

std::string UsageText()
{
    return "Usage: zarvio [<moviesize>] [<moviefile>] [<subtitlefile>]\n"
           "       zarvio <moviefile> [<subtitlefile>]\n"
           "       zarvio --help | -h | --version\n"
           "\n"
           "Zarvio plays a movie with the subtitles of a frame-based subtitle file in a black band\n"
           "under the picture, windowed or fullscreen, driven from a small control panel.\n"
           "\n"
           "  moviesize     fullscreen shows the movie fullscreen, the picture scaled to the\n"
           "                screen's width (16:9 letterbox); anything else, such as windowed,\n"
           "                shows it in a window at its own size.\n"
           "  moviefile     the movie to play.\n"
           "  subtitlefile  its subtitle file.\n"
           "\n"
           "All three are optional: with none, click the cover of the control panel to open it,\n"
           "then the eject button to choose a movie and a subtitle file. When the first word names\n"
           "an existing file, it is the movie, played windowed, and a second word is its subtitle\n"
           "file. A path with blanks must be quoted.\n"
           "\n"
           "  -h, --help    print this text and exit\n"
           "  --version     print the program's version and exit\n"
           "\n"
           "Keys: see the KEYS section of the manual page, zarvio(1).\n";
}

std::string VersionText()
{
    return std::string("Zarvio ") + ZarvioVersion + "\n";
}

std::optional<int> AnswerInformationRequest(int argc, const char* const* argv, std::ostream& out)
{
    if (argc != 2)
        return std::nullopt;
    const std::string_view argument = argv[1];
    if (argument == "--help" || argument == "-h")
        out << UsageText();
    else if (argument == "--version")
        out << VersionText();
    else
        return std::nullopt;
    out.flush();
    return out ? 0 : 1;
}
