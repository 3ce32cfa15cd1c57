#include "app/ProgramParts.h"

#include "app/FileDrops.h"
#include "app/PlayerKeys.h"
#include "app/WindowSubtitleView.h"
#include "core/Program.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/OptionsDialog.h"
#include "panel/ControlPanel.h"
#include "playback/MediaPlayer.h"
#include "playback/MovieWindow.h"
#include "subtitles/SubtitleEngine.h"
#include "volume/MidiMixer.h"
#include "volume/PanelMixer.h"

ProgramParts::ProgramParts(Program& program, MixerApi& mixerApi, std::ostream& errors) : program_(program)
{
    player_ = std::make_unique<TMediaPlayer>();
    program.MediaPlayer1 = player_.get();
    mixer_ = CreateMidiMixer1(mixerApi, program.Prompts, errors);
    program.MidiMixer1 = mixer_.get();
    subtitleView_ = std::make_unique<WindowSubtitleView>(program);
    subtitles_ = std::make_unique<SubtitleEngine>(program.State, *subtitleView_);
    program.Subtitles = subtitles_.get();

    form1_ = std::make_unique<TForm1>(program);
    program.Form1 = form1_.get();
    program.Panel = form1_.get();
    form2_ = std::make_unique<TForm2>(program);
    program.Form2 = form2_.get();
    form3_ = std::make_unique<TForm3>(program);
    program.Form3 = form3_.get();
    form4_ = std::make_unique<TForm4>(program);
    program.Form4 = form4_.get();
    QObject::connect(form4_.get(), &TForm4::DelayChanged, form4_.get(),
                     [engine = subtitles_.get()](int32_t frames) { engine->SetDelay(frames); });
    subtitles_->SetDelay(form4_->Delay());

    keys_ = std::make_unique<PlayerKeys>(program);
    drops_ = std::make_unique<FileDrops>(program);
    for (QWidget* window : {static_cast<QWidget*>(form1_.get()), static_cast<QWidget*>(form2_.get())}) {
        window->installEventFilter(keys_.get());
        window->setAcceptDrops(true);
        window->installEventFilter(drops_.get());
    }
}

ProgramParts::~ProgramParts()
{
    drops_.reset();
    keys_.reset();
    player_->Close();
    form4_.reset();
    form3_.reset();
    form2_.reset();
    form1_.reset();
    // Nothing may reach the parts any more; the player state and the command line stay.
    program_.Form1 = nullptr;
    program_.Form2 = nullptr;
    program_.Form3 = nullptr;
    program_.Form4 = nullptr;
    program_.Panel = nullptr;
    program_.Subtitles = nullptr;
    program_.MidiMixer1 = nullptr;
    program_.MediaPlayer1 = nullptr;
}
