/*
 * Answers the command lines that ask for text instead of a movie, and gives the exit code for
 * each. The texts are looked up in the user's language, which takes a Qt application object with
 * the translations installed, so a short-lived one is made around each use of the usage text. A
 * plain play request returns before any of this, and the version needs no translation and so no
 * such object. Asked-for text goes to out, the complaint about an unknown option to err.
 */
#include "app/Usage.h"

#include <QCoreApplication>

#include "core/CommandLine.h"
#include "core/Translations.h"
#include "core/Version.h"

// Builds the text from two separately translated halves and returns it as UTF-8. It installs no
// translations itself: without them, translate hands back the English source text.
std::string UsageText()
{
    // The whole English text is the key of its translation. Changing even one blank in it makes
    // the lookup miss, and this half is then printed in English until the translations follow.
    return QCoreApplication::translate(
               "Usage",
               "Usage: zarvio [--new-window] [--stats] [--picture=auto|software|opengl]\n"
               "              [<moviesize>] [<moviefile>] [<subtitlefile>]\n"
               "       zarvio [--new-window] [--stats] [--picture=auto|software|opengl] <file>...\n"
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
               "then the eject button to choose a movie and a subtitle file. A path with blanks must\n"
               "be quoted.\n"
               "\n"
               "The second form, what a file manager runs, takes movies and subtitle files in any\n"
               "order, when the first names an existing file. A subtitle file, known by its extension\n"
               "or its text, goes with the movie of its name, else with the movie named before it; a\n"
               "movie without one takes the subtitle file of its name beside it. The movies play one\n"
               "after the other, windowed. Page Down and Page Up play the next and the previous one;\n"
               "for a movie alone, they step through the movies of its folder.\n"
               "\n"
               "While Zarvio runs on the desktop, a new start with files opens them in the running\n"
               "player.\n"
               "\n"
               "  --new-window  play in a player of its own, not in the one that runs\n"
               "  --stats       print at exit the frames drawn and dropped and the CPU time used\n"
               "  --picture=auto|software|opengl\n"
               "                what draws the pictures: a graphics processor through OpenGL, or\n"
               "                the processor alone; auto, the default, takes OpenGL where a\n"
               "                graphics processor draws it\n"
               "  -h, --help    print this text and exit\n"
               "  --version     print the program's version and exit\n"
               "\n"
               "Keys: see the KEYS section of the manual page, zarvio(1).\n")
               .toStdString() +
           // A text of its own, so that the translations of the text above still hold.
           QCoreApplication::translate(
               "Usage", "Among them:\n"
                        "  Right, Left   5 seconds on or back\n"
                        "  Ctrl+Right, Ctrl+Left\n"
                        "                a minute on or back\n"
                        "  Ctrl+T        go to a time: 1:23:45, 83:45 or 5025 (seconds)\n"
                        "  Home          back to the movie's start\n"
                        "  ] and [       play faster and slower; Backspace: at the movie's own speed\n"
                        "  Ctrl+plus and Ctrl+minus\n"
                        "                the sound 100 ms later or earlier than the picture\n"
                        "  M (or the desktop's mute key)\n"
                        "                Zarvio's sound off and on\n"
                        "  Page Down     the next chapter; after the last one, or without chapters,\n"
                        "                the next movie\n"
                        "  Page Up       the start of this chapter, or the one before within its\n"
                        "                first three seconds; there in the first one, or without\n"
                        "                chapters, the previous movie\n"
                        "  L             A-B loop: A at the frame shown, then B; a third time ends it\n"
                        "  Shift+S       save the picture shown as a PNG file in the Zarvio folder\n"
                        "                of your pictures\n"
                        "  D             deinterlacing off and on\n"
                        "  X             stop\n"
                        "  H             hide the control panel\n"
                        "  I, C          the about and the options window\n")
               .toStdString();
}

std::string VersionText()
{
    return std::string("Zarvio ") + ZarvioVersion + "\n";
}

namespace {

// The texts above in the user's language. Qt's translations need its application object, which is
// made here without a display and gone before the player makes its own.
class TranslatedTexts
{
public:
    // Qt is given the program's name alone, never the user's options, so it cannot act on them or
    // take them out. The cast is there because Qt wants a char**.
    explicit TranslatedTexts(const char* program)
        : argv_{const_cast<char*>(program), nullptr}, application_(argc_, argv_)
    {
        // Has to come after application_ is built, since the translations are installed on it.
        InstallTranslations(application_);
    }

private:
    // QCoreApplication keeps a reference to argc and the pointer to argv for as long as it lives.
    // Both are therefore members declared before application_: they are set up first and destroyed
    // last. Moving them below it would hand Qt values not yet set.
    int argc_ = 1;
    char* argv_[2];
    QCoreApplication application_;
};

} // namespace

std::optional<int> AnswerInformationRequest(const CommandLine& line, const char* program, std::ostream& out,
                                            std::ostream& err)
{
    std::string answer;
    switch (line.Asked) {
    case CommandLine::Request::Play:
        // Nothing was made up to here, so the caller is free to create its own application object;
        // Qt allows one at a time in a process.
        return std::nullopt;
    case CommandLine::Request::Help: {
        // Needs a name: an unnamed temporary would be gone at the semicolon, and UsageText would
        // find no translations. The braces of the case end its life, while answer keeps its own
        // copy of the text.
        const TranslatedTexts texts(program);
        answer = UsageText();
        break;
    }
    case CommandLine::Request::Version:
        answer = VersionText();
        break;
    case CommandLine::Request::UnknownOption: {
        const TranslatedTexts texts(program);
        // The option comes as the bytes typed in the terminal, so it is decoded from the local
        // encoding before it goes into the message. For "zarvio --foo", err gets a line naming
        // --foo, an empty line and the usage, and the exit code is 2.
        err << QCoreApplication::translate("Usage", "zarvio: unknown option %1")
                   .arg(QString::fromLocal8Bit(line.UnknownOption))
                   .toStdString()
            << "\n\n"
            << UsageText();
        err.flush();
        return 2;
    }
    }
    out << answer;
    // Flushed before the test below, because buffered text can fail to be written as late as here,
    // for example on a full disk. That failure then shows in the stream's state and gives exit
    // code 1 instead of 0.
    out.flush();
    return out ? 0 : 1;
}
