#pragma once

#include <optional>
#include <ostream>
#include <string>

struct CommandLine;

// The usage text printed by "zarvio --help": the command line's forms and where the keys are
// described.
std::string UsageText();

// "Zarvio <version>", as "zarvio --version" prints it.
std::string VersionText();

// Answers what the command line asks for besides playing: the usage for "--help" and "-h", the
// version for "--version", printed to out, and returns the exit code. An unknown option names
// itself and prints the usage to err, and returns 2. The player's own command line returns nothing
// and is the player's to handle. Needs no display, so it runs before the application object is
// made; `program` is the program's name, as main has it.
std::optional<int> AnswerInformationRequest(const CommandLine& line, const char* program, std::ostream& out,
                                            std::ostream& err);
