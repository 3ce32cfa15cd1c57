#pragma once

// Whether the sound server the engine's sound output goes to takes connections now: PulseAudio's
// (or PipeWire's) socket named by $PULSE_SERVER, or the usual one under $XDG_RUNTIME_DIR. A server
// that is named otherwise (over the network, several at once), or not named at all, cannot be told.
// Answers at once: it only tries the socket, which a server that was killed leaves behind
// unanswered.
enum class SoundServerState { Answers, Silent, CannotTell };
SoundServerState ProbeSoundServer();
