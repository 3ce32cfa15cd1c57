#pragma once

#include <optional>
#include <ostream>
#include <string>

// The usage text printed by "zarvio --help": the command line's forms and where the keys are
// described.
std::string UsageText();

// "Zarvio <version>", as "zarvio --version" prints it.
std::string VersionText();

// Answers "--help", "-h" and "--version" when it is the only argument: prints to out and returns
// the exit code. An unknown option, a word starting with "--" that is neither "--new-window", "--stats" nor
// an existing file, names itself and prints the usage to err, and returns 2. Any other command
// line returns nothing and is the player's to handle. Needs no display, so it runs before the
// application object is made.
std::optional<int> AnswerInformationRequest(int argc, const char* const* argv, std::ostream& out,
                                            std::ostream& err);
