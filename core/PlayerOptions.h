#pragma once

#include <string>
#include <string_view>
#include <vector>

// The options the player takes along with its files, anywhere on the command line:
// "--new-window" (no single player: this start plays on its own) and "--stats" (the playback
// figures at exit). Everything else is a parameter, as the shell passed it.
struct PlayerOptions
{
    bool NewWindow = false;
    bool Stats = false;
    std::vector<std::string> Params;
};

// Whether an argument is one of those options.
inline bool IsPlayerOption(std::string_view argument)
{
    return argument == "--new-window" || argument == "--stats";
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
        else
            options.Params.emplace_back(argument);
    }
    return options;
}
