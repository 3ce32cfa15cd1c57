#include "panel/Sounds.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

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

// Plays through ALSA's "default" device and waits until the sound has been heard; `started` is
// called once the device has taken the first samples. Every failure (no card, no sound server, a
// device that goes away) ends the sound silently.
template <class Started>
void PlayOnDevice(const Wave& wave, Started started)
{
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
        // In pieces that the device's 50 ms buffer takes at once, so that the first returns as
        // soon as the sound has started.
        constexpr snd_pcm_uframes_t piece = 512;
        while (left > 0 && !failed) {
            snd_pcm_sframes_t written = snd_pcm_writei(pcm, at, std::min(left, piece));
            if (written < 0) {
                // An underrun or a suspend can be mended once; anything else ends the sound.
                failed = snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0;
                continue;
            }
            started();
            at += static_cast<snd_pcm_uframes_t>(written) * frameBytes;
            left -= static_cast<snd_pcm_uframes_t>(written);
        }
        if (!failed) {
            snd_pcm_drain(pcm);
        }
    }
    snd_pcm_close(pcm);
}

// The sound device, played on a thread of its own: through a sound server, opening, writing and
// draining wait for as long as the server does not answer (a stopped server: for good), and the
// UI thread must not wait with them.
//
// A sound is played to its end as the design asks, but the caller waits at most `Patience` for
// the device to take it, and at most the sound's length and `Patience` in all.
// While the device is stuck on a sound that overran, a new sound waits its turn without anyone
// waiting for it; only the newest waits, and it plays when the device answers again.
class SoundDevice
{
public:
    static constexpr std::chrono::milliseconds Patience{100};

    // The one device of the process, never destroyed: its thread may still be stuck in a sound
    // server when the program ends, and it must not take the program's end with it.
    static SoundDevice& Instance()
    {
        static SoundDevice* const device = new SoundDevice;
        return *device;
    }

    void Play(const Wave& wave)
    {
        std::unique_lock lock(mutex_);
        next_ = wave;
        const uint64_t ticket = ++asked_;
        changed_.notify_all();
        if (busy_) {
            return;
        }
        const auto frames = wave.samples.size() / (2 * wave.channels);
        const auto now = std::chrono::steady_clock::now();
        const auto end = now + std::chrono::milliseconds(1000 * frames / wave.rate) + Patience;
        if (!changed_.wait_until(lock, std::min(now + Patience, end),
                                 [this, ticket] { return started_ >= ticket; })) {
            return;
        }
        changed_.wait_until(lock, end, [this, ticket] { return finished_ >= ticket; });
    }

private:
    SoundDevice()
    {
        // alsa-lib prints its own complaints to stderr when there is no device; we stay silent.
        snd_lib_error_set_handler(&IgnoreAlsaMessage);
        std::thread([this] { Run(); }).detach();
    }

    void Run()
    {
        for (;;) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return next_.has_value(); });
            const Wave wave = std::move(*next_);
            next_.reset();
            const uint64_t ticket = asked_;
            busy_ = true;
            lock.unlock();

            PlayOnDevice(wave, [this, ticket] {
                std::lock_guard started(mutex_);
                if (started_ < ticket) {
                    started_ = ticket;
                    changed_.notify_all();
                }
            });

            lock.lock();
            started_ = ticket;
            finished_ = ticket;
            busy_ = false;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Wave> next_;
    uint64_t asked_ = 0;    // ticket of the newest sound asked for
    uint64_t started_ = 0;  // ticket of the newest sound the device took (or gave up)
    uint64_t finished_ = 0; // ticket of the newest sound that ended
    bool busy_ = false;     // the thread is on a sound
};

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
        SoundDevice::Instance().Play(*wave);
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

void SilenceSoundLibrary()
{
    snd_lib_error_set_handler(&IgnoreAlsaMessage);
}
