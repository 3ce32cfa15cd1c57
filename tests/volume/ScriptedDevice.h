#pragma once

#include <string>

#include "tests/support/ScriptedMixerApi.h"

// A sound card as the mixer component expects one, and the way a sound server's mixer looks.
struct ScriptedDevice
{
    using Line = ScriptedMixerApi::Line;
    using Control = ScriptedMixerApi::Control;

    // A capture line first, then the speakers with volume, mute, treble and bass, a wave source
    // and the synthesizer with volume and mute; then a second speakers line and a second
    // synthesizer that must never be used.
    static ScriptedDevice SoundCard(ScriptedMixerApi& api, uint32_t channels = 2)
    {
        ScriptedDevice device;
        auto& card = api.AddDevice("Scripted Audio");
        Line& capture = api.AddDestination(card, MixerTypes::DstWaveIn, 2);
        api.AddControl(capture, MixerTypes::ControlVolume);
        device.Speakers = &api.AddDestination(card, MixerTypes::DstSpeakers, channels);
        device.OutputVolume = &api.AddControl(*device.Speakers, MixerTypes::ControlVolume);
        device.OutputMute = &api.AddControl(*device.Speakers, MixerTypes::ControlMute);
        device.Treble = &api.AddControl(*device.Speakers, MixerTypes::ControlTreble);
        device.Bass = &api.AddControl(*device.Speakers, MixerTypes::ControlBass);
        Line& wave = api.AddSource(*device.Speakers, MixerTypes::SrcWaveOut, 2);
        api.AddControl(wave, MixerTypes::ControlVolume);
        device.Synth = &api.AddSource(*device.Speakers, MixerTypes::SrcSynthesizer, 2);
        device.MidiVolume = &api.AddControl(*device.Synth, MixerTypes::ControlVolume);
        device.MidiMute = &api.AddControl(*device.Synth, MixerTypes::ControlMute);
        Line& secondSynth = api.AddSource(*device.Speakers, MixerTypes::SrcSynthesizer, 2);
        api.AddControl(secondSynth, MixerTypes::ControlVolume);
        Line& secondSpeakers = api.AddDestination(card, MixerTypes::DstSpeakers, 2);
        api.AddControl(secondSpeakers, MixerTypes::ControlVolume);
        return device;
    }

    // "Master" of a sound server: volume and mute on the speakers line, nothing else.
    static ScriptedDevice SoundServer(ScriptedMixerApi& api)
    {
        ScriptedDevice device;
        auto& server = api.AddDevice("PulseAudio");
        device.Speakers = &api.AddDestination(server, MixerTypes::DstSpeakers, 2);
        device.OutputVolume = &api.AddControl(*device.Speakers, MixerTypes::ControlVolume);
        device.OutputMute = &api.AddControl(*device.Speakers, MixerTypes::ControlMute);
        Line& capture = api.AddDestination(server, MixerTypes::DstWaveIn, 2);
        api.AddControl(capture, MixerTypes::ControlVolume);
        return device;
    }

    Line* Speakers = nullptr;
    Line* Synth = nullptr;
    Control* OutputVolume = nullptr;
    Control* OutputMute = nullptr;
    Control* Treble = nullptr;
    Control* Bass = nullptr;
    Control* MidiVolume = nullptr;
    Control* MidiMute = nullptr;
};
