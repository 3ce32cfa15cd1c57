#include "subtitles/MovieSpeech.h"

#include <webrtc/modules/audio_processing/include/audio_processing.h>
#include <webrtc/modules/interface/module_common_types.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "subtitles/TranslatableText.h"

namespace {

// What the detector takes: 10 ms of mono 16-bit sound at 16 kHz.
constexpr int SampleRate = 16000;
// The share of the movie's length its sound must reach for a sound without speech to be one.
constexpr double ReadAtLeast = 0.9;
// 160 samples.
constexpr int FrameSamples = SampleRate / 100;

// These deleters let unique_ptr own FFmpeg objects. The free functions take the pointer's address
// to null it, which here touches only the deleter's own copy.
struct FormatClose
{
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
struct CodecFree
{
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct ResamplerFree
{
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};
struct PacketFree
{
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFree
{
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

// WebRTC's detector, judging 10 ms at a time. Its least strict setting: a missed line costs the
// fit more than a door slam taken for speech.
class VoiceDetector
{
public:
    VoiceDetector() : processing_(webrtc::AudioProcessing::Create())
    {
        // The frame size set here must agree with FrameSamples, or the detector would be given
        // frames of another length than it expects.
        if (!processing_ || processing_->voice_detection()->Enable(true) != 0 ||
            processing_->voice_detection()->set_likelihood(webrtc::VoiceDetection::kVeryLowLikelihood) != 0 ||
            processing_->voice_detection()->set_frame_size_ms(10) != 0)
            throw MovieSpeechError(QT_TRANSLATE_NOOP("MovieSpeech", "The voice detector cannot be started"));
        frame_.sample_rate_hz_ = SampleRate;
        frame_.num_channels_ = 1;
        frame_.samples_per_channel_ = FrameSamples;
    }

    bool Voiced(const int16_t* samples)
    {
        std::memcpy(frame_.data_, samples, FrameSamples * sizeof(int16_t));
        frame_.samples_per_channel_ = FrameSamples;
        // A frame that cannot be processed counts as unvoiced rather than ending the run.
        if (processing_->ProcessStream(&frame_) != 0)
            return false;
        return processing_->voice_detection()->stream_has_voice();
    }

private:
    std::unique_ptr<webrtc::AudioProcessing> processing_;
    webrtc::AudioFrame frame_;
};

// The loudness of 10 ms in dB below full scale; silence counts as -100.
double LoudnessDb(const int16_t* samples)
{
    double power = 0;
    for (int i = 0; i < FrameSamples; ++i)
        power += static_cast<double>(samples[i]) * samples[i];
    power /= FrameSamples * 32768.0 * 32768.0;
    // 1e-10 is exactly -100 dB, so the floor joins the curve without a jump, and log10 never sees
    // zero. A steady level of 16384, half of full scale, gives a power of 0.25, about -6 dB.
    return power > 1e-10 ? 10 * std::log10(power) : -100;
}

// Feeds the resampled sound to the detector 10 ms at a time.
class Judge
{
public:
    explicit Judge(SpeechSpans& spans) : spans_(spans) {}

    // Chunks may have any length: `pending_` carries an unfinished frame over to the next call. A
    // remainder shorter than 10 ms at the very end is not judged.
    void Take(const int16_t* samples, int count)
    {
        for (int i = 0; i < count; ++i) {
            pending_[filled_++] = samples[i];
            if (filled_ == FrameSamples) {
                // The time is the count of frames judged so far, so each full frame must advance
                // `judged_`, voiced or not.
                spans_.Add(judged_ * SpeechSpans::FrameMs, detector_.Voiced(pending_), LoudnessDb(pending_));
                ++judged_;
                filled_ = 0;
            }
        }
    }

private:
    SpeechSpans& spans_;
    VoiceDetector detector_;
    int16_t pending_[FrameSamples] = {};
    int filled_ = 0;
    int64_t judged_ = 0;
};

// What libavformat is handed for the movie at `path`: its absolute path as a local file. A name
// such as "http://host/talk.mkv" (a folder "http:" in the working folder) or "Dune:Part2.mkv" would
// otherwise be taken for a URL or a protocol; with "file:" in front the rest is only a path.
std::string LocalFileUrl(const std::string& path)
{
    std::string absolute = path;
    if (!absolute.empty() && absolute.front() != '/') {
        std::error_code error;
        absolute = std::filesystem::absolute(std::filesystem::path(path), error).native();
    }
    return "file:" + absolute;
}

// libavformat's interrupt callback: nonzero gives up the open or read that waits.
int Interrupted(void* cancel)
{
    return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

} // namespace

void SpeechSpans::Add(int64_t atMs, bool voiced, double loudnessDb)
{
    if (!voiced)
        return;
    // The gap runs from the end of the last voiced frame to the start of this one. A gap of
    // exactly `joinMs_` still joins; unvoiced frames inside it widen the span but add no loudness.
    if (!open_ || atMs - current_.EndMs > joinMs_) {
        Close();
        open_ = true;
        current_ = {atMs, atMs};
        loudness_.clear();
    }
    current_.EndMs = atMs + FrameMs;
    loudness_.push_back(loudnessDb);
}

void SpeechSpans::Close()
{
    if (!open_)
        return;
    open_ = false;
    // Returning here drops the span.
    if (current_.EndMs - current_.StartMs < leastMs_)
        return;
    std::sort(loudness_.begin(), loudness_.end());
    // Compares the loudness near both ends of the sorted list, leaving out a tenth on each side so
    // that single clicks or dropouts do not decide. With 25 values, indexes 2 and 22 are compared;
    // with fewer than 10, the extremes themselves. The list cannot be empty, as Add stores a value
    // whenever it opens a span.
    const size_t tenth = loudness_.size() / 10;
    if (loudness_[loudness_.size() - 1 - tenth] - loudness_[tenth] >= LeastLoudnessSpreadDb)
        spans_.push_back(current_);
}

std::vector<TimeSpan> SpeechSpans::Finish()
{
    Close();
    // Moves the result out, so this is meant to be called once.
    return std::move(spans_);
}

std::vector<TimeSpan> FindMovieSpeech(const std::string& path, const MovieSpeechProgress& progress)
{
    AVFormatContext* opened = avformat_alloc_context();
    if (!opened)
        throw MovieSpeechError(QT_TRANSLATE_NOOP("MovieSpeech", "The movie cannot be read"));
    // A cancel also ends an open or a read that waits (a network disk that stopped answering): the
    // libraries ask this callback, on the caller's thread, while they wait.
    if (progress.Cancel) {
        opened->interrupt_callback.callback = Interrupted;
        opened->interrupt_callback.opaque = const_cast<std::atomic<bool>*>(progress.Cancel);
    }
    const auto cancelled = [&progress] { return progress.Cancel && progress.Cancel->load(); };
    // Only the file protocol may be reached, for the movie and for anything its format would open
    // besides it: a file never makes the fit go out on the network.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const std::string url = LocalFileUrl(path);
    // On failure the context is freed and `opened` is null; `options` is left with what was not
    // taken.
    const int opening = avformat_open_input(&opened, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opening < 0) {
        if (cancelled())
            return {};
        throw MovieSpeechError(QT_TRANSLATE_NOOP("MovieSpeech", "The movie cannot be read"));
    }
    const std::unique_ptr<AVFormatContext, FormatClose> format(opened);
    if (const int rc = avformat_find_stream_info(format.get(), nullptr); rc < 0) {
        if (cancelled())
            return {};
        throw MovieSpeechError(QT_TRANSLATE_NOOP("MovieSpeech", "The movie cannot be read"));
    }
    const AVCodec* decoder = nullptr;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder)
        throw MovieSpeechError(QT_TRANSLATE_NOOP("MovieSpeech", "The movie has no sound track"));
    // Only the sound is read: the picture's packets are dropped by the demuxer.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        format->streams[i]->discard = static_cast<int>(i) == stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;

    const std::unique_ptr<AVCodecContext, CodecFree> codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), format->streams[stream]->codecpar) < 0 ||
        avcodec_open2(codec.get(), decoder, nullptr) < 0)
        throw MovieSpeechError(QT_TRANSLATE_NOOP("MovieSpeech", "The movie's sound cannot be decoded"));

    SwrContext* made = nullptr;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO; // taken as not const by this FFmpeg
    if (swr_alloc_set_opts2(&made, &mono, AV_SAMPLE_FMT_S16, SampleRate, &codec->ch_layout, codec->sample_fmt,
                            codec->sample_rate, 0, nullptr) < 0 ||
        swr_init(made) < 0) {
        swr_free(&made);
        throw MovieSpeechError(QT_TRANSLATE_NOOP("MovieSpeech", "The movie's sound cannot be converted"));
    }
    const std::unique_ptr<SwrContext, ResamplerFree> resampler(made);

    const std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    const std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    SpeechSpans spans;
    Judge judge(spans);
    std::vector<int16_t> converted;
    int64_t soundPackets = 0;
    int64_t samples = 0; // judged, at SampleRate
    const AVStream* sound = format->streams[stream];
    const double length = format->duration > 0 ? static_cast<double>(format->duration) / AV_TIME_BASE : 0;
    auto convert = [&](const AVFrame* decoded) {
        const int room = swr_get_out_samples(resampler.get(), decoded ? decoded->nb_samples : 0);
        if (room <= 0)
            return;
        converted.resize(static_cast<size_t>(room));
        auto* out = reinterpret_cast<uint8_t*>(converted.data());
        const int count = swr_convert(resampler.get(), &out, room,
                                      decoded ? const_cast<const uint8_t**>(decoded->extended_data) : nullptr,
                                      decoded ? decoded->nb_samples : 0);
        if (count > 0) {
            judge.Take(converted.data(), count);
            samples += count;
        }
    };
    auto drain = [&] {
        while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
            convert(frame.get());
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream) {
            ++soundPackets;
            // A damaged packet is skipped, as a player would play on.
            if (avcodec_send_packet(codec.get(), packet.get()) == 0)
                drain();
            if (progress.Done && length > 0 && packet->pts != AV_NOPTS_VALUE)
                progress.Done(std::clamp(static_cast<double>(packet->pts) * av_q2d(sound->time_base) / length,
                                         0.0, 1.0));
        }
        av_packet_unref(packet.get());
        if (cancelled())
            return spans.Finish();
    }
    if (cancelled()) // the read was given up, not at the end
        return spans.Finish();
    avcodec_send_packet(codec.get(), nullptr);
    drain();
    convert(nullptr); // what the resampler still holds
    // Nobody heard speak in a sound that is not there, or that stops long before the movie's
    // length says, is no word on the movie's speech: it is said as it is instead.
    if (soundPackets == 0)
        throw MovieSpeechError(QT_TRANSLATE_NOOP("MovieSpeech", "The movie's sound is empty"));
    if (samples == 0)
        throw MovieSpeechError(QT_TRANSLATE_NOOP("MovieSpeech", "The movie's sound cannot be decoded"));
    std::vector<TimeSpan> speech = spans.Finish();
    if (speech.empty() && length > 0 && static_cast<double>(samples) / SampleRate < ReadAtLeast * length)
        throw MovieSpeechError(
            QT_TRANSLATE_NOOP("MovieSpeech", "The movie's sound cannot be read: the file ends early"));
    if (progress.Done)
        progress.Done(1.0);
    return speech;
}
