#include "volume/PanelMixer.h"

#include <QCoreApplication>
#include <exception>
#include <ostream>
#include <utility>

std::unique_ptr<TMidiMixer> CreateMidiMixer1(MixerApi& api, UserPrompts* prompts, std::ostream& errors)
{
    auto mixer = std::make_unique<TMidiMixer>(api, prompts);
    mixer->BeginLoading();
    mixer->SetMidiDeviceID(-2);
    mixer->SetActive(true);
    try {
        mixer->Loaded();
    } catch (const std::exception& error) {
        // Sound servers offer no synthesizer line; that is worth a word only when the output
        // volume, the one control the program uses, is missing too.
        if (!mixer->HasControl(mctOutputVolume))
            errors << error.what() << '\n';
    }
    // Said once: a server that is lost and found again, or a start without one, is one story.
    api.WatchServer([&errors, said = false](bool answers) mutable {
        if (answers || std::exchange(said, true))
            return;
        errors << QCoreApplication::translate("PanelMixer", NoSoundServerText).toStdString();
        errors.flush();
    });
    return mixer;
}
