#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The command line's two forms of parameters. Paths are bytes, as the shell passed them.

// Whether a word is one of the size words, "windowed" and "fullscreen", spelled exactly.
bool IsSizeWord(std::string_view word);

// Whether the parameters are the form a file manager and most users type, "<file> [<file>...]":
// the first is not a size word but names an existing file. Every other command line is the form
// "<moviesize> <moviefile> <subtitlefile>".
bool IsFileList(const std::vector<std::string>& params);

// The form "<moviesize> <moviefile> <subtitlefile>", each part optional; parameters after the
// third are not read.
struct DesignedParameters
{
    bool Fullscreen = false;              // the size word is "fullscreen"; anything else is windowed
    std::optional<std::string> Movie;     // the second parameter, as given
    std::optional<std::string> Subtitles; // the third
};
DesignedParameters ReadDesignedParameters(const std::vector<std::string>& params);

// Every option word the player takes, spelled as it must be: "--new-window", "--stats" and
// "--picture=" with each of its values. The usage names each of them.
const std::vector<std::string>& PlayerOptionWords();

// The process's command line, read once, by main, before anything of Qt or the window system is
// touched; start-up hands it to the parts that need it. The player's options stand anywhere on the
// line: "--new-window" (no single player: this start plays on its own), "--stats" (the playback
// figures at exit) and "--picture=auto|software|opengl" (what draws the pictures). Everything else
// is a parameter, as the shell passed it, a file named like an option too; every word after a
// "--" is a parameter, whatever it looks like.
struct CommandLine
{
    enum class Request {
        Play,          // the player's own command line
        Help,          // "--help" or "-h", alone
        Version,       // "--version", alone
        UnknownOption, // a word starting with "-" (not "-" alone) that is neither an option nor
                       // an existing file
    };
    Request Asked = Request::Play;
    std::string UnknownOption; // the first such word, for Request::UnknownOption

    bool NewWindow = false;
    bool Stats = false;
    std::string Picture = "auto";

    std::vector<std::string> Params; // the parameters in their order
    bool FileList = false;           // they are the form "<file> [<file>...]" (IsFileList)
    bool NamesFiles = false;         // one of them names an existing file, which a running player can open
    DesignedParameters Designed;     // they read as "<moviesize> <moviefile> <subtitlefile>"
};

// From main's arguments, the program's name first.
CommandLine ParseCommandLine(int argc, const char* const* argv);
// From the arguments after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
