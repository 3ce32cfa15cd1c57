#pragma once

#include <QString>
#include <iosfwd>
#include <memory>

struct Program;
class FileDrops;
class MixerApi;
class MovieChapters;
class MovieLayouts;
class MovieOperations;
class MovieScreenshots;
class MovieTracks;
class PlaybackClock;
class PlaybackSettings;
class PictureSurface;
class PlayerKeys;
class PlayList;
class PlaybackLoop;
class PlaceKeeper;
class SettingsStore;
class SubtitleEngine;
class FrameRateMismatch;
class SubtitleFitting;
class SubtitleSourceSwitch;
class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TMediaPlayer;
class TMidiMixer;
class WindowSubtitleView;

// The composition root's parts: the movie engine, the mixer component over the given mixer API, the
// four windows in their order (the control panel first, the other three hidden), the subtitle
// engine bound to them and the playback clock that the engine's position drives, all entered into
// the program. The program hands the mixer that is its own sound stream;
// tests hand a scripted one. A mixer that fails to open is reported once on `errors` and the
// program goes on (see CreateMidiMixer1).
//
// Torn down in reverse: the engine's device is closed first, since it still draws into the movie
// window, and the mixer component goes before the mixer API it holds open.
class ProgramParts
{
public:
    // The files the program keeps between runs; an empty path keeps that part for the run only
    // (the tests' parts, unless they test what is kept).
    struct KeptFiles
    {
        QString Settings;
        QString Places;
    };
    // Where the desktop keeps a user's files: the settings in $XDG_CONFIG_HOME/zarvio, the places
    // and recent files in $XDG_STATE_HOME/zarvio.
    static KeptFiles DesktopFiles();

    ProgramParts(Program& program, MixerApi& mixerApi, std::ostream& errors, const KeptFiles& kept = {});
    ~ProgramParts();
    ProgramParts(const ProgramParts&) = delete;
    ProgramParts& operator=(const ProgramParts&) = delete;

    // Shows the control panel, centred, and handles the command line once the event loop runs:
    // its messages come after the panel was mapped.
    void Start();

    PlaybackClock& Clock() { return *clock_; }

private:
    void Wire(Program& program);
    void WireTracks(Program& program);
    void WireChaptersAndLoop(Program& program);

    Program& program_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<PlaybackSettings> settings_;
    std::unique_ptr<PictureSurface> pictures_; // chosen here, outlives the engine that draws on it
    std::unique_ptr<TMediaPlayer> player_;
    std::unique_ptr<TMidiMixer> mixer_;
    std::unique_ptr<WindowSubtitleView> subtitleView_;
    std::unique_ptr<SubtitleSourceSwitch> subtitleSources_; // the file or the movie's own track
    std::unique_ptr<SubtitleEngine> subtitles_;
    std::unique_ptr<MovieTracks> tracks_;
    std::unique_ptr<TForm2> form2_;
    std::unique_ptr<MovieLayouts> layouts_;
    std::unique_ptr<MovieOperations> movies_;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TForm3> form3_;
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<PlaybackClock> clock_;
    std::unique_ptr<SubtitleFitting> fitting_;
    std::unique_ptr<FrameRateMismatch> rateMismatch_;
    std::unique_ptr<PlayList> list_;
    std::unique_ptr<MovieChapters> chapters_;
    std::unique_ptr<PlaybackLoop> loop_;
    std::unique_ptr<MovieScreenshots> screenshots_;
    std::unique_ptr<PlaceKeeper> places_;
    std::unique_ptr<PlayerKeys> keys_;
    std::unique_ptr<FileDrops> drops_;
};
