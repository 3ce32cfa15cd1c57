#include "panel/Sounds.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <alsa/asoundlib.h>

#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

// The innermost live SoundSink. Kept here, not passed around, because the two play calls stand
// for the platform's one global "play this sound" call; only tests ever set it.
SoundSink*& CurrentSink()
{
    static SoundSink* sink = nullptr;
    return sink;
}

struct Wave
{
    int channels = 0;
    unsigned rate = 0;
    QByteArray samples; // 16-bit little-endian PCM
};

// Reads a RIFF WAVE file of 16-bit PCM: the format chunk and the data chunk, in whichever order,
// skipping any other chunk. Anything else (or any chunk running past the end) is not ours to play.
std::optional<Wave> ParseWave(const QByteArray& file)
{
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE") {
        return std::nullopt;
    }
    Wave wave;
    bool haveFormat = false, haveData = false;
    qsizetype at = 12;
    while (at + 8 <= file.size()) {
        const QByteArray id = file.mid(at, 4);
        const quint32 length = qFromLittleEndian<quint32>(file.constData() + at + 4);
        const qsizetype body = at + 8;
        if (length > static_cast<quint64>(file.size() - body)) {
            return std::nullopt;
        }
        if (id == "fmt " && length >= 16) {
            const char* f = file.constData() + body;
            const auto tag = qFromLittleEndian<quint16>(f);
            wave.channels = qFromLittleEndian<quint16>(f + 2);
            wave.rate = qFromLittleEndian<quint32>(f + 4);
            const auto bits = qFromLittleEndian<quint16>(f + 14);
            if (tag != 1 || bits != 16 || wave.channels < 1 || wave.channels > 2 || wave.rate == 0) {
                return std::nullopt;
            }
            haveFormat = true;
        } else if (id == "data") {
            wave.samples = file.mid(body, length);
            haveData = true;
        }
        at = body + length + (length & 1);
    }
    if (!haveFormat || !haveData) {
        return std::nullopt;
    }
    return wave;
}

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...)
{}

// Plays through ALSA's "default" device and waits until the sound has been heard. Every failure
// (no card, no sound server, a device that goes away) ends the sound silently.
void PlayOnDevice(const Wave& wave)
{
    // alsa-lib prints its own complaints to stderr when there is no device; we stay silent.
    snd_lib_error_set_handler(&IgnoreAlsaMessage);
    snd_pcm_t* pcm = nullptr;
    // Opened without blocking so a device held by another program fails at once instead of
    // waiting; the writes then block as playing needs.
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        return;
    }
    const bool ready = snd_pcm_nonblock(pcm, 0) == 0 &&
                       snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED,
                                          static_cast<unsigned>(wave.channels), wave.rate, 1, 50000) == 0;
    if (ready) {
        const char* at = wave.samples.constData();
        const snd_pcm_uframes_t frameBytes = 2 * static_cast<snd_pcm_uframes_t>(wave.channels);
        snd_pcm_uframes_t left = static_cast<snd_pcm_uframes_t>(wave.samples.size()) / frameBytes;
        bool failed = false;
        while (left > 0 && !failed) {
            snd_pcm_sframes_t written = snd_pcm_writei(pcm, at, left);
            if (written < 0) {
                // An underrun or a suspend can be mended once; anything else ends the sound.
                failed = snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0;
                continue;
            }
            at += static_cast<snd_pcm_uframes_t>(written) * frameBytes;
            left -= static_cast<snd_pcm_uframes_t>(written);
        }
        if (!failed) {
            snd_pcm_drain(pcm);
        }
    }
    snd_pcm_close(pcm);
}

void Play(PanelSound sound)
{
    if (SoundSink* sink = CurrentSink()) {
        sink->Play(sound);
        return;
    }
    QFile file(sound == PanelSound::Click ? QStringLiteral(":/sounds/menuklik.wav")
                                          : QStringLiteral(":/sounds/woosh.wav"));
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    if (const std::optional<Wave> wave = ParseWave(file.readAll())) {
        PlayOnDevice(*wave);
    }
}

} // namespace

SoundSink::SoundSink() : outer_(CurrentSink())
{
    CurrentSink() = this;
}

SoundSink::~SoundSink()
{
    CurrentSink() = outer_;
}

void PlayClickSound()
{
    Play(PanelSound::Click);
}

void PlayWhooshSound()
{
    Play(PanelSound::Whoosh);
}
