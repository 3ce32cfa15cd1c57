#pragma once

#include "playback/MediaPlayer.h"

// Everything the engine reads comes from the file alone: no configuration, scripts, network
// helpers, neighbouring subtitle or sound files, or references to other files.
inline constexpr const char* EngineOptions[][2] = {
    {"config", "no"},
    {"terminal", "no"},
    {"vo", "libmpv"},
    {"hwdec", "no"},
    {"keepaspect", "no"}, // the picture fills the display rectangle, as the program sizes it
    {"keep-open", "yes"}, // the last frame stays on screen at the end
    {"idle", "yes"},
    {"pause", "yes"},                  // nothing moves before Play
    {"ao", "pulse,alsa"},              // PulseAudio (or PipeWire's server for it), else ALSA's default
    {"audio-fallback-to-null", "yes"}, // no sound device: play silently rather than fail
    {"hr-seek", "yes"},
    {"hr-seek-demuxer-offset", "1"},
    {"load-scripts", "no"},
    {"osc", "no"},
    {"ytdl", "no"},
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
    {"load-auto-profiles", "no"},
    {"sub-auto", "no"}, // the program shows its own subtitles
    // and the movie's own ones as text in its band, never on the picture
    {"sub-visibility", "no"},
    {"audio-file-auto", "no"},
    {"cover-art-auto", "no"},
    {"access-references", "no"}, // playlists (m3u, pls, HLS) are not followed
    // The engine reads the named file itself and hands its bytes to the demuxers; whatever a
    // demuxer would open besides it goes through these protocols, and none is allowed: an SDP
    // file's RTP ports are never bound and a concat script's or a DASH manifest's other files are
    // never opened. (A whitelist of `file` alone would still let the concat script read them.)
    {"demuxer-lavf-o", "protocol_whitelist=none"},
    {"ordered-chapters", "no"},
    {"input-default-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"osd-level", "0"},
    {"audio-client-name", TMediaPlayer::SoundClientName},
    // The software renderer cannot turn a picture: given the file's rotation it crops the frame by
    // the turned size, which fails an assertion inside the engine and aborts the program. The
    // frames are turned upright by a filter instead (see UprightFilter), before they reach it.
    {"video-rotate", "no"},
};
