#pragma once

// The panel's two sounds. Both calls are synchronous: they return when the sound has ended (about
// 13 ms for the click, about 301 ms for the whoosh) and block the UI thread meanwhile. Without a
// sound device they return at once, silently: a sound that cannot be played is ignored.
//
// The waiting is bounded: a sound device (a sound server) that takes no sound within 100 ms, or
// has not finished it 100 ms after its length, is no longer waited for. The sound then
// plays when the device answers again, as does the newest sound asked for in the meantime.
void PlayClickSound();
void PlayWhooshSound();

// alsa-lib prints its own complaints to stderr when there is no sound device or server, also when
// the movie engine tries its ALSA output: the program stays silent about them. Call before any sound
// is tried.
void SilenceSoundLibrary();

enum class PanelSound { Click, Whoosh };

// Where the sounds go. While a SoundSink lives, PlayClickSound and PlayWhooshSound hand their
// sound to it instead of the sound device, so tests can see which sounds were asked for, in which
// order, without playing them. Sinks nest: the newest one gets the sounds. UI thread only.
class SoundSink
{
public:
    SoundSink();
    virtual ~SoundSink();
    SoundSink(const SoundSink&) = delete;
    SoundSink& operator=(const SoundSink&) = delete;

    virtual void Play(PanelSound sound) = 0;

private:
    SoundSink* outer_;
};
