#pragma once

#include <QtGlobal>
#include <iosfwd>
#include <memory>

#include "volume/MidiMixer.h"

class MixerApi;
class UserPrompts;

// Creates the control panel's `MidiMixer1` as it is stored with the panel: `MidiDeviceID` -2 (the
// first mixer device) and `Active` true, read while loading and then opened.
//
// A failed open must not stop the program: sound servers offer no synthesizer line, and a machine
// may have no sound at all. The component is returned all the same; when the mixer itself opened,
// its output volume keeps working for the slider. The error's text goes to `errors` once, and only
// when the output volume is missing (the slider then has nothing to drive).
//
// Without a sound server the volume control has nothing to set: that is said once, in words, to
// `errors`, the first time the mixer's sound server does not answer (NoSoundServerText). A server
// that answers says nothing, and one that comes later serves the control without another word.
std::unique_ptr<TMidiMixer> CreateMidiMixer1(MixerApi& api, UserPrompts* prompts, std::ostream& errors);

inline constexpr const char* NoSoundServerText =
    QT_TRANSLATE_NOOP("PanelMixer", "zarvio: no sound server; the volume control is off until one starts.\n");
