#include "core/CommandLine.h"

#include <algorithm>

#include "core/FilePaths.h"

namespace {

// The value of a "--picture=" option, when the argument is one with a value the player knows.
std::string_view PictureOptionValue(std::string_view argument)
{
    constexpr std::string_view prefix = "--picture=";
    if (!argument.starts_with(prefix))
        return {};
    const std::string_view value = argument.substr(prefix.size());
    return value == "auto" || value == "software" || value == "opengl" ? value : std::string_view();
}

} // namespace

const std::vector<std::string>& PlayerOptionWords()
{
    static const std::vector<std::string> words = {"--new-window", "--stats", "--picture=auto",
                                                   "--picture=software", "--picture=opengl"};
    return words;
}

namespace {

bool IsPlayerOption(std::string_view argument)
{
    const std::vector<std::string>& words = PlayerOptionWords();
    return std::find(words.begin(), words.end(), argument) != words.end();
}

// Written as an option: a dash and more, long or short. A lone "-" is a name, as it is for every
// other program.
bool LooksLikeOption(std::string_view argument)
{
    return argument.size() > 1 && argument.front() == '-';
}

} // namespace

bool IsSizeWord(std::string_view word)
{
    return word == "windowed" || word == "fullscreen";
}

bool IsFileList(const std::vector<std::string>& params)
{
    return !params.empty() && !IsSizeWord(params[0]) && IsExistingFile(params[0]);
}

DesignedParameters ReadDesignedParameters(const std::vector<std::string>& params)
{
    DesignedParameters designed;
    designed.Fullscreen = !params.empty() && params[0] == "fullscreen";
    if (params.size() >= 2)
        designed.Movie = params[1];
    if (params.size() >= 3)
        designed.Subtitles = params[2];
    return designed;
}

CommandLine ParseCommandLine(int argc, const char* const* argv)
{
    return ParseCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    if (arguments.size() == 1) {
        const std::string& argument = arguments.front();
        if (argument == "--help" || argument == "-h")
            line.Asked = CommandLine::Request::Help;
        else if (argument == "--version")
            line.Asked = CommandLine::Request::Version;
    }
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        // After "--" every word is a parameter, so a file named like an option opens however it
        // is named.
        if (optionsEnded) {
            line.Params.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--new-window")
            line.NewWindow = true;
        else if (argument == "--stats")
            line.Stats = true;
        else if (const std::string_view picture = PictureOptionValue(argument); !picture.empty())
            line.Picture = picture;
        else
            line.Params.push_back(argument);
        // A mistyped option, or a short one the player does not have ("-v"), would otherwise pass
        // for a size word or a file that is not there, and the player would open its panel as if
        // nothing were wrong. A file named like an option still opens.
        if (line.Asked == CommandLine::Request::Play && LooksLikeOption(argument) &&
            !IsPlayerOption(argument) && !IsExistingFile(argument)) {
            line.Asked = CommandLine::Request::UnknownOption;
            line.UnknownOption = argument;
        }
    }
    line.FileList = IsFileList(line.Params);
    line.NamesFiles = std::any_of(line.Params.begin(), line.Params.end(),
                                  [](const std::string& param) { return IsExistingFile(param); });
    line.Designed = ReadDesignedParameters(line.Params);
    return line;
}
