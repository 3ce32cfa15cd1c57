#include "volume/AlsaMixerApi.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QSocketNotifier>

namespace {

// alsa-lib reports every failed open on stderr by itself; our caller reports errors its own way.
void SilentAlsaErrors(const char*, int, const char*, int, const char*, ...)
{}

constexpr uint32_t FullScale = 65535;

MixerResult ResultOf(int error)
{
    switch (-error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return MixerCodes::BadDeviceId;
    case EBUSY:
        return MixerCodes::Allocated;
    case ENOMEM:
        return MixerCodes::NoMemory;
    default:
        return MixerCodes::NoDriver;
    }
}

std::optional<int> NthCard(uint32_t n)
{
    int card = -1;
    for (uint32_t index = 0; snd_card_next(&card) == 0 && card >= 0; ++index)
        if (index == n)
            return card;
    return std::nullopt;
}

// The card of the n-th MIDI output port, counting the ports of every card in ALSA's order.
std::optional<int> CardOfMidiOutput(uint32_t n)
{
    uint32_t index = 0;
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0) {
        snd_ctl_t* ctl = nullptr;
        if (snd_ctl_open(&ctl, ("hw:" + std::to_string(card)).c_str(), 0) < 0)
            continue;
        snd_rawmidi_info_t* info = nullptr;
        snd_rawmidi_info_malloc(&info);
        bool found = false;
        int device = -1;
        while (!found && info != nullptr && snd_ctl_rawmidi_next_device(ctl, &device) == 0 && device >= 0) {
            snd_rawmidi_info_set_device(info, static_cast<unsigned>(device));
            snd_rawmidi_info_set_subdevice(info, 0);
            snd_rawmidi_info_set_stream(info, SND_RAWMIDI_STREAM_OUTPUT);
            if (snd_ctl_rawmidi_info(ctl, info) == 0)
                found = index++ == n;
        }
        snd_rawmidi_info_free(info);
        snd_ctl_close(ctl);
        if (found)
            return card;
    }
    return std::nullopt;
}

std::optional<std::string> DeviceName(uint32_t deviceId, MixerOpenBy by)
{
    if (by == MixerOpenBy::MixerId) {
        if (deviceId == 0)
            return "default";
        if (auto card = NthCard(deviceId - 1))
            return "hw:" + std::to_string(*card);
        return std::nullopt;
    }
    if (deviceId == MidiMapperId)
        return "default";
    if (auto card = CardOfMidiOutput(deviceId))
        return "hw:" + std::to_string(*card);
    return std::nullopt;
}

bool NameStartsWith(const std::string& name, const char* prefix)
{
    const std::string wanted(prefix);
    return name.size() >= wanted.size() &&
           std::equal(wanted.begin(), wanted.end(), name.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

// One control of the classic model on one ALSA simple element.
struct AlsaControl
{
    enum class Kind { PlaybackVolume, PlaybackMute, CaptureVolume, CaptureMute };

    uint32_t Id = 0;
    uint32_t LineId = 0;
    uint32_t Type = 0;
    Kind What = Kind::PlaybackVolume;
    snd_mixer_elem_t* Element = nullptr; // null once ALSA removed the element
    std::vector<snd_mixer_selem_channel_id_t> Channels;
    bool Uniform = false;
    std::vector<uint32_t> LastSeen; // values in 0..65535, to tell a real change from an echo

    bool IsPlayback() const { return What == Kind::PlaybackVolume || What == Kind::PlaybackMute; }
    bool IsMute() const { return What == Kind::PlaybackMute || What == Kind::CaptureMute; }

    uint32_t Read(size_t index) const
    {
        const snd_mixer_selem_channel_id_t channel = Channels[std::min(index, Channels.size() - 1)];
        if (IsMute()) {
            int on = 1;
            if (IsPlayback())
                snd_mixer_selem_get_playback_switch(Element, channel, &on);
            else
                snd_mixer_selem_get_capture_switch(Element, channel, &on);
            return on ? 0 : 1;
        }
        long minimum = 0, maximum = 0, value = 0;
        if (IsPlayback()) {
            snd_mixer_selem_get_playback_volume_range(Element, &minimum, &maximum);
            snd_mixer_selem_get_playback_volume(Element, channel, &value);
        } else {
            snd_mixer_selem_get_capture_volume_range(Element, &minimum, &maximum);
            snd_mixer_selem_get_capture_volume(Element, channel, &value);
        }
        if (maximum <= minimum)
            return 0;
        const double scaled = std::round(double(value - minimum) * FullScale / double(maximum - minimum));
        return static_cast<uint32_t>(std::clamp(scaled, 0.0, double(FullScale)));
    }

    // `channel` empty: every channel at once.
    int Write(std::optional<snd_mixer_selem_channel_id_t> channel, uint32_t value) const
    {
        if (IsMute()) {
            const int on = value == 0 ? 1 : 0;
            if (IsPlayback())
                return channel ? snd_mixer_selem_set_playback_switch(Element, *channel, on)
                               : snd_mixer_selem_set_playback_switch_all(Element, on);
            return channel ? snd_mixer_selem_set_capture_switch(Element, *channel, on)
                           : snd_mixer_selem_set_capture_switch_all(Element, on);
        }
        long minimum = 0, maximum = 0;
        if (IsPlayback())
            snd_mixer_selem_get_playback_volume_range(Element, &minimum, &maximum);
        else
            snd_mixer_selem_get_capture_volume_range(Element, &minimum, &maximum);
        // ALSA ignores values outside the element's range, so they are clamped here.
        const double share = double(std::min(value, FullScale)) / FullScale;
        const long raw = minimum + std::lround(share * double(maximum - minimum));
        if (IsPlayback())
            return channel ? snd_mixer_selem_set_playback_volume(Element, *channel, raw)
                           : snd_mixer_selem_set_playback_volume_all(Element, raw);
        return channel ? snd_mixer_selem_set_capture_volume(Element, *channel, raw)
                       : snd_mixer_selem_set_capture_volume_all(Element, raw);
    }

    std::vector<uint32_t> ReadAll() const
    {
        std::vector<uint32_t> values;
        if (Element != nullptr)
            for (size_t index = 0; index < Channels.size(); ++index)
                values.push_back(Read(index));
        return values;
    }
};

struct AlsaLine
{
    MixerLine Record;
    std::vector<size_t> Controls; // indexes into OpenMixer::Controls
};

struct AlsaMixerApi::OpenMixer
{
    snd_mixer_t* Mixer = nullptr;
    std::string ProductName;
    std::vector<AlsaLine> Destinations;
    std::vector<std::vector<AlsaLine>> Sources; // per destination
    std::vector<AlsaControl> Controls;
    std::vector<QPointer<QSocketNotifier>> Notifiers;
    ChangeNotice Notice;
    std::vector<uint32_t> Pending; // collected while alsa-lib dispatches, delivered afterwards

    ~OpenMixer()
    {
        StopWatching();
        if (Mixer != nullptr)
            snd_mixer_close(Mixer);
    }

    void StopWatching()
    {
        // A notifier may be the very sender whose signal is being handled.
        for (QPointer<QSocketNotifier>& notifier : Notifiers)
            if (notifier) {
                notifier->setEnabled(false);
                notifier->deleteLater();
            }
        Notifiers.clear();
    }

    AlsaControl* FindControl(uint32_t id)
    {
        return id >= 1 && id <= Controls.size() ? &Controls[id - 1] : nullptr;
    }

    AlsaLine* FindLine(uint32_t lineId)
    {
        for (AlsaLine& line : Destinations)
            if (line.Record.LineId == lineId)
                return &line;
        for (std::vector<AlsaLine>& sources : Sources)
            for (AlsaLine& line : sources)
                if (line.Record.LineId == lineId)
                    return &line;
        return nullptr;
    }

    static int ElementChanged(snd_mixer_elem_t* element, unsigned int mask)
    {
        auto* self = static_cast<OpenMixer*>(snd_mixer_elem_get_callback_private(element));
        for (AlsaControl& control : self->Controls) {
            if (control.Element != element)
                continue;
            if (mask == SND_CTL_EVENT_MASK_REMOVE) {
                control.Element = nullptr;
                continue;
            }
            if ((mask & (SND_CTL_EVENT_MASK_VALUE | SND_CTL_EVENT_MASK_INFO)) == 0)
                continue;
            std::vector<uint32_t> now = control.ReadAll();
            if (now != control.LastSeen) {
                control.LastSeen = std::move(now);
                if (std::find(self->Pending.begin(), self->Pending.end(), control.Id) == self->Pending.end())
                    self->Pending.push_back(control.Id);
            }
        }
        return 0;
    }

    void AddControl(AlsaLine& line, uint32_t type, AlsaControl::Kind what, snd_mixer_elem_t* element)
    {
        AlsaControl control;
        control.Id = static_cast<uint32_t>(Controls.size() + 1);
        control.LineId = line.Record.LineId;
        control.Type = type;
        control.What = what;
        control.Element = element;
        const bool playback = control.IsPlayback();
        const bool mono =
            playback ? snd_mixer_selem_is_playback_mono(element) : snd_mixer_selem_is_capture_mono(element);
        if (mono) {
            control.Channels.push_back(SND_MIXER_SCHN_MONO);
        } else {
            for (int channel = 0; channel <= SND_MIXER_SCHN_LAST; ++channel) {
                const auto id = static_cast<snd_mixer_selem_channel_id_t>(channel);
                if (playback ? snd_mixer_selem_has_playback_channel(element, id)
                             : snd_mixer_selem_has_capture_channel(element, id))
                    control.Channels.push_back(id);
            }
        }
        if (control.Channels.empty())
            return;
        bool joined = false;
        switch (what) {
        case AlsaControl::Kind::PlaybackVolume:
            joined = snd_mixer_selem_has_playback_volume_joined(element);
            break;
        case AlsaControl::Kind::PlaybackMute:
            joined = snd_mixer_selem_has_playback_switch_joined(element);
            break;
        case AlsaControl::Kind::CaptureVolume:
            joined = snd_mixer_selem_has_capture_volume_joined(element);
            break;
        case AlsaControl::Kind::CaptureMute:
            joined = snd_mixer_selem_has_capture_switch_joined(element);
            break;
        }
        control.Uniform = mono || joined || control.Channels.size() == 1;
        control.LastSeen = control.ReadAll();
        snd_mixer_elem_set_callback(element, &OpenMixer::ElementChanged);
        snd_mixer_elem_set_callback_private(element, this);
        line.Controls.push_back(Controls.size());
        Controls.push_back(std::move(control));
    }

    uint32_t ChannelsOf(snd_mixer_elem_t* element, bool playback)
    {
        if (playback ? snd_mixer_selem_is_playback_mono(element) : snd_mixer_selem_is_capture_mono(element))
            return 1;
        uint32_t count = 0;
        for (int channel = 0; channel <= SND_MIXER_SCHN_LAST; ++channel) {
            const auto id = static_cast<snd_mixer_selem_channel_id_t>(channel);
            if (playback ? snd_mixer_selem_has_playback_channel(element, id)
                         : snd_mixer_selem_has_capture_channel(element, id))
                ++count;
        }
        return count;
    }

    // Builds the classic line model from the loaded simple elements.
    void BuildLines()
    {
        std::vector<std::pair<std::string, snd_mixer_elem_t*>> elements;
        for (snd_mixer_elem_t* element = snd_mixer_first_elem(Mixer); element != nullptr;
             element = snd_mixer_elem_next(element))
            if (snd_mixer_selem_get_index(element) == 0)
                elements.emplace_back(snd_mixer_selem_get_name(element), element);
        auto named = [&elements](const char* name) -> snd_mixer_elem_t* {
            for (auto& [elementName, element] : elements)
                if (elementName == name)
                    return element;
            return nullptr;
        };
        auto isPlayback = [](snd_mixer_elem_t* element) {
            return snd_mixer_selem_has_playback_volume(element) ||
                   snd_mixer_selem_has_playback_switch(element);
        };

        snd_mixer_elem_t* speakers = nullptr;
        for (const char* name : {"Master", "Speaker", "PCM", "Front", "Headphone"})
            if (snd_mixer_elem_t* element = named(name); element != nullptr && isPlayback(element)) {
                speakers = element;
                break;
            }
        snd_mixer_elem_t* capture = nullptr;
        for (auto& [name, element] : elements)
            if (snd_mixer_selem_has_capture_volume(element) || snd_mixer_selem_has_capture_switch(element)) {
                capture = element;
                break;
            }

        auto addDestination = [this](uint32_t componentType, uint32_t channels) -> AlsaLine& {
            AlsaLine& line = Destinations.emplace_back();
            line.Record.Destination = static_cast<uint32_t>(Destinations.size() - 1);
            line.Record.LineId = 0xFFFF0000u | line.Record.Destination;
            line.Record.ComponentType = componentType;
            line.Record.Channels = channels;
            Sources.emplace_back();
            return line;
        };

        if (speakers != nullptr) {
            AlsaLine& line = addDestination(MixerTypes::DstSpeakers, ChannelsOf(speakers, true));
            const uint32_t destination = line.Record.Destination;
            if (snd_mixer_selem_has_playback_volume(speakers))
                AddControl(line, MixerTypes::ControlVolume, AlsaControl::Kind::PlaybackVolume, speakers);
            if (snd_mixer_selem_has_playback_switch(speakers))
                AddControl(line, MixerTypes::ControlMute, AlsaControl::Kind::PlaybackMute, speakers);
            if (snd_mixer_elem_t* treble = named("Treble");
                treble && snd_mixer_selem_has_playback_volume(treble))
                AddControl(line, MixerTypes::ControlTreble, AlsaControl::Kind::PlaybackVolume, treble);
            if (snd_mixer_elem_t* bass = named("Bass"); bass && snd_mixer_selem_has_playback_volume(bass))
                AddControl(line, MixerTypes::ControlBass, AlsaControl::Kind::PlaybackVolume, bass);

            for (auto& [name, element] : elements) {
                if (element == speakers || name == "Treble" || name == "Bass" || !isPlayback(element))
                    continue;
                std::vector<AlsaLine>& sources = Sources[destination];
                AlsaLine& source = sources.emplace_back();
                source.Record.Destination = destination;
                source.Record.Source = static_cast<uint32_t>(sources.size() - 1);
                source.Record.LineId = ((source.Record.Source + 1) << 16) | destination;
                source.Record.ComponentType = MixerTypes::SrcUndefined;
                for (const char* synth : {"Synth", "MIDI", "Wavetable", "FM", "Music"})
                    if (NameStartsWith(name, synth))
                        source.Record.ComponentType = MixerTypes::SrcSynthesizer;
                if (name == "PCM" || name == "Wave")
                    source.Record.ComponentType = MixerTypes::SrcWaveOut;
                source.Record.Channels = ChannelsOf(element, true);
                if (snd_mixer_selem_has_playback_volume(element))
                    AddControl(source, MixerTypes::ControlVolume, AlsaControl::Kind::PlaybackVolume, element);
                if (snd_mixer_selem_has_playback_switch(element))
                    AddControl(source, MixerTypes::ControlMute, AlsaControl::Kind::PlaybackMute, element);
            }
            // The destination's record is copied out by value, so its source count is set last.
            Destinations[destination].Record.Connections = static_cast<uint32_t>(Sources[destination].size());
        }
        if (capture != nullptr) {
            AlsaLine& line = addDestination(MixerTypes::DstWaveIn, ChannelsOf(capture, false));
            if (snd_mixer_selem_has_capture_volume(capture))
                AddControl(line, MixerTypes::ControlVolume, AlsaControl::Kind::CaptureVolume, capture);
            if (snd_mixer_selem_has_capture_switch(capture))
                AddControl(line, MixerTypes::ControlMute, AlsaControl::Kind::CaptureMute, capture);
        }
    }
};

AlsaMixerApi::AlsaMixerApi() : context_(std::make_unique<QObject>())
{
    snd_lib_error_set_handler(&SilentAlsaErrors);
}

AlsaMixerApi::~AlsaMixerApi()
{
    mixers_.clear();
    context_.reset();
}

AlsaMixerApi::OpenMixer* AlsaMixerApi::Find(MixerHandle handle)
{
    auto found = mixers_.find(handle);
    return found == mixers_.end() ? nullptr : found->second.get();
}

MixerResult AlsaMixerApi::Open(MixerHandle& handle, uint32_t deviceId, MixerOpenBy by, ChangeNotice notice)
{
    const std::optional<std::string> name = DeviceName(deviceId, by);
    if (!name)
        return MixerCodes::BadDeviceId;

    auto mixer = std::make_unique<OpenMixer>();
    int error = snd_mixer_open(&mixer->Mixer, 0);
    if (error < 0)
        return ResultOf(error);
    if ((error = snd_mixer_attach(mixer->Mixer, name->c_str())) < 0 ||
        (error = snd_mixer_selem_register(mixer->Mixer, nullptr, nullptr)) < 0 ||
        (error = snd_mixer_load(mixer->Mixer)) < 0)
        return ResultOf(error);

    mixer->ProductName = *name;
    snd_hctl_t* hctl = nullptr;
    snd_ctl_card_info_t* info = nullptr;
    if (snd_mixer_get_hctl(mixer->Mixer, name->c_str(), &hctl) == 0 && snd_ctl_card_info_malloc(&info) == 0) {
        if (snd_ctl_card_info(snd_hctl_ctl(hctl), info) == 0 && *snd_ctl_card_info_get_name(info) != '\0')
            mixer->ProductName = snd_ctl_card_info_get_name(info);
        snd_ctl_card_info_free(info);
    }
    mixer->ProductName.resize(std::min<size_t>(mixer->ProductName.size(), 31));
    mixer->BuildLines();
    mixer->Notice = std::move(notice);

    const MixerHandle opened = nextHandle_++;
    const int count = snd_mixer_poll_descriptors_count(mixer->Mixer);
    std::vector<pollfd> descriptors(static_cast<size_t>(std::max(count, 0)));
    const int filled =
        snd_mixer_poll_descriptors(mixer->Mixer, descriptors.data(), static_cast<unsigned>(count));
    for (int index = 0; index < filled; ++index) {
        const pollfd& descriptor = descriptors[static_cast<size_t>(index)];
        const auto type = (descriptor.events & POLLOUT) != 0 && (descriptor.events & POLLIN) == 0
                              ? QSocketNotifier::Write
                              : QSocketNotifier::Read;
        auto* notifier = new QSocketNotifier(descriptor.fd, type, context_.get());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                         [this, opened] { HandleEvents(opened); });
        mixer->Notifiers.emplace_back(notifier);
    }
    mixers_[opened] = std::move(mixer);
    handle = opened;
    return MixerCodes::NoError;
}

void AlsaMixerApi::HandleEvents(MixerHandle handle)
{
    OpenMixer* mixer = Find(handle);
    if (mixer == nullptr)
        return;
    // A negative result means the device or the sound server went away; its descriptors would
    // only report the same again and again.
    if (snd_mixer_handle_events(mixer->Mixer) < 0)
        mixer->StopWatching();
    std::vector<uint32_t> pending;
    pending.swap(mixer->Pending);
    for (uint32_t controlId : pending)
        Deliver(handle, controlId);
}

void AlsaMixerApi::Deliver(MixerHandle handle, uint32_t controlId)
{
    // The handle may have been closed by an earlier notice or since this one was queued.
    OpenMixer* mixer = Find(handle);
    if (mixer == nullptr || !mixer->Notice)
        return;
    const ChangeNotice notice = mixer->Notice;
    notice(controlId);
}

MixerResult AlsaMixerApi::GetDevCaps(MixerHandle handle, MixerCaps& caps)
{
    OpenMixer* mixer = Find(handle);
    if (mixer == nullptr)
        return MixerCodes::InvalidHandle;
    caps.ProductName = mixer->ProductName;
    caps.Destinations = static_cast<uint32_t>(mixer->Destinations.size());
    return MixerCodes::NoError;
}

MixerResult AlsaMixerApi::GetLineInfo(MixerHandle handle, MixerLine& line, MixerLineBy by)
{
    OpenMixer* mixer = Find(handle);
    if (mixer == nullptr)
        return MixerCodes::InvalidHandle;
    if (line.Destination >= mixer->Destinations.size())
        return MixerCodes::InvalidLine;
    if (by == MixerLineBy::Destination) {
        line = mixer->Destinations[line.Destination].Record;
        return MixerCodes::NoError;
    }
    const std::vector<AlsaLine>& sources = mixer->Sources[line.Destination];
    if (line.Source >= sources.size())
        return MixerCodes::InvalidLine;
    line = sources[line.Source].Record;
    return MixerCodes::NoError;
}

MixerResult AlsaMixerApi::GetLineControl(MixerHandle handle, uint32_t lineId, uint32_t controlType,
                                         MixerControl& control)
{
    OpenMixer* mixer = Find(handle);
    if (mixer == nullptr)
        return MixerCodes::InvalidHandle;
    AlsaLine* line = mixer->FindLine(lineId);
    if (line == nullptr)
        return MixerCodes::InvalidLine;
    for (size_t index : line->Controls) {
        const AlsaControl& candidate = mixer->Controls[index];
        if (candidate.Type != controlType)
            continue;
        control = {};
        control.ControlId = candidate.Id;
        control.ControlType = candidate.Type;
        control.Flags = candidate.Uniform ? MixerTypes::ControlFlagUniform : 0;
        control.MultipleItems = 0;
        control.Minimum = 0;
        control.Maximum = candidate.IsMute() ? 1 : static_cast<int32_t>(FullScale);
        return MixerCodes::NoError;
    }
    return MixerCodes::InvalidControl;
}

namespace {

// The control a details request names, checked before the mixer is touched.
MixerResult ResolveControl(AlsaMixerApi::OpenMixer* mixer, const MixerDetails& details, size_t bufferSize,
                           AlsaControl*& control)
{
    if (mixer == nullptr)
        return MixerCodes::InvalidHandle;
    control = mixer->FindControl(details.ControlId);
    if (control == nullptr || control->Element == nullptr)
        return MixerCodes::InvalidControl;
    if (details.Channels == 0 || bufferSize < details.Channels)
        return MixerCodes::InvalidParam;
    return MixerCodes::NoError;
}

} // namespace

MixerResult AlsaMixerApi::GetControlDetails(MixerHandle handle, const MixerDetails& details,
                                            std::span<uint32_t> values)
{
    AlsaControl* control = nullptr;
    if (MixerResult code = ResolveControl(Find(handle), details, values.size(), control))
        return code;
    for (uint32_t channel = 0; channel < details.Channels; ++channel)
        values[channel] = control->Read(channel);
    return MixerCodes::NoError;
}

MixerResult AlsaMixerApi::SetControlDetails(MixerHandle handle, const MixerDetails& details,
                                            std::span<const uint32_t> values)
{
    AlsaControl* control = nullptr;
    if (MixerResult code = ResolveControl(Find(handle), details, values.size(), control))
        return code;
    // Every element write is a round trip to a sound server (8 ms to 14 ms measured through
    // PulseAudio on a busy machine), so equal values go out in one write.
    const size_t channels = std::min<size_t>(details.Channels, control->Channels.size());
    const bool allEqual = std::all_of(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(channels),
                                      [&values](uint32_t value) { return value == values[0]; });
    int error = 0;
    if (details.Channels == 1 || (allEqual && channels == control->Channels.size())) {
        error = control->Write(std::nullopt, values[0]);
    } else {
        for (size_t index = 0; index < channels && error >= 0; ++index)
            error = control->Write(control->Channels[index], values[index]);
    }
    if (error < 0)
        return ResultOf(error);

    // ALSA tells the other programs but not the writer; the notice is raised here, queued like
    // any other, and the echo that some servers send back is recognised as no change.
    control->LastSeen = control->ReadAll();
    const uint32_t controlId = control->Id;
    QMetaObject::invokeMethod(
        context_.get(), [this, handle, controlId] { Deliver(handle, controlId); }, Qt::QueuedConnection);
    return MixerCodes::NoError;
}

MixerResult AlsaMixerApi::Close(MixerHandle handle)
{
    auto found = mixers_.find(handle);
    if (found == mixers_.end())
        return MixerCodes::InvalidHandle;
    mixers_.erase(found);
    return MixerCodes::NoError;
}
