#pragma once

#include <string>
#include <string_view>
#include <vector>

// The options the player takes along with its files, anywhere on the command line:
// "--new-window" (no single player: this start plays on its own), "--stats" (the playback
// figures at exit) and "--picture=auto|software|opengl" (what draws the pictures). Everything else
// is a parameter, as the shell passed it.
struct PlayerOptions
{
    bool NewWindow = false;
    bool Stats = false;
    std::string Picture = "auto";
    std::vector<std::string> Params;
};

// The value of a "--picture=" option, when the argument is one with a value the player knows.
inline std::string_view PictureOptionValue(std::string_view argument)
{
    constexpr std::string_view prefix = "--picture=";
    if (!argument.starts_with(prefix))
        return {};
    const std::string_view value = argument.substr(prefix.size());
    return value == "auto" || value == "software" || value == "opengl" ? value : std::string_view();
}

// Whether an argument is one of those options.
inline bool IsPlayerOption(std::string_view argument)
{
    return argument == "--new-window" || argument == "--stats" || !PictureOptionValue(argument).empty();
}

// The options and the parameters of the process's arguments after the program's name.
inline PlayerOptions SplitPlayerOptions(int argc, const char* const* argv)
{
    PlayerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--new-window")
            options.NewWindow = true;
        else if (argument == "--stats")
            options.Stats = true;
        else if (const std::string_view picture = PictureOptionValue(argument); !picture.empty())
            options.Picture = picture;
        else
            options.Params.emplace_back(argument);
    }
    return options;
}
