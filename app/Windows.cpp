/*
 * Owns the four windows and lends the program plain pointers to them.
 */
#include "app/Windows.h"

#include "app/Program.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/OptionsDialog.h"
#include "panel/ControlPanel.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieWindow.h"

ProgramWindows::ProgramWindows(Program& program) : program_(program)
{
    form1_ = std::make_unique<TForm1>(program);
    // Entered before the next window is built, so that constructor can already reach this one.
    program.Form1 = form1_.get();
    form2_ = std::make_unique<TForm2>(program);
    program.Form2 = form2_.get();
    form3_ = std::make_unique<TForm3>(program);
    program.Form3 = form3_.get();
    form4_ = std::make_unique<TForm4>(program);
    program.Form4 = form4_.get();
}

ProgramWindows::~ProgramWindows()
{
    form1_->MediaPlayer1->Close();
    // Reset by hand because the members' own destruction would come after the pointers are nulled.
    form4_.reset();
    form3_.reset();
    form2_.reset();
    form1_.reset();
    program_.Form1 = nullptr;
    program_.Form2 = nullptr;
    program_.Form3 = nullptr;
    program_.Form4 = nullptr;
}
