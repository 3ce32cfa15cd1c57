#pragma once

#include <memory>

struct Program;
class TForm1;
class TForm2;
class TForm3;
class TForm4;

// Creates the four windows in their order (the control panel first, the other three hidden) and
// enters them into the program; destroys them in reverse order, the control panel last but its
// media player first, since the player still draws into the movie window.
class ProgramWindows
{
public:
    explicit ProgramWindows(Program& program);
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

private:
    Program& program_;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TForm4> form4_;
};
