/*
 * Presents ALSA's simple mixer elements as destination lines, source lines and numbered controls.
 * One worker thread makes the calls on open mixers, so the caller's wait for an answer can end
 * after a set patience even if the sound server hangs. The caller's side queues tasks under the
 * worker's mutex and waits on a condition variable. Reads are answered from a shared model that
 * the worker keeps up to date, writes are merged per control before they go out, and changes come
 * back to the caller's thread as queued Qt notices.
 */
#include "volume/AlsaMixerApi.h"

#include <alsa/asoundlib.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// alsa-lib reports every failed open on stderr by itself; our caller reports errors its own way.
void SilentAlsaErrors(const char*, int, const char*, int, const char*, ...)
{}

// Top of the range in which callers see volumes. Each element's own range is mapped to and from
// it, while mutes use just 0 and 1.
constexpr uint32_t FullScale = 65535;

using Clock = std::chrono::steady_clock;

// alsa-lib returns errors as negated errno values, so the sign is turned before the match: -ENODEV
// is found as ENODEV. Errors without a code of their own end as NoDriver.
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

// Counts cards rather than using n as the card number, because the numbers can have gaps: with
// cards 0 and 2, n = 1 gives card 2. Starting from -1 asks snd_card_next for the first card, and
// it sets card back to -1 after the last.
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
    // Runs on across the cards. If the first card has one output port and the second has two, n =
    // 2 is the second port of the second card.
    uint32_t index = 0;
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0) {
        snd_ctl_t* ctl = nullptr;
        // A card that cannot be opened is passed over and its ports take no numbers, so those of
        // later cards move up.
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
            // The query fails for a device without an output stream, which therefore takes no
            // number. index is compared with n before it is raised.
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

// Finds the ALSA name to open. By mixer number, 0 is the default device and 1 the first card,
// hence deviceId - 1 in the lookup. By MIDI output, the mapper's number gives the default device
// and the others count ports from 0. The result is empty if no card was found.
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

// Ignores case. The size test comes first because std::equal would otherwise read past the end of
// a name shorter than the prefix.
bool NameStartsWith(const std::string& name, const char* prefix)
{
    const std::string wanted(prefix);
    return name.size() >= wanted.size() &&
           std::equal(wanted.begin(), wanted.end(), name.begin(), [](char a, char b) {
               // tolower accepts no negative values other than EOF, and a plain char above 127 can
               // be negative, hence the casts.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

// What both threads know of one open mixer. The lines and the controls' descriptions are fixed
// once the mixer is open; the values, the removals and the loss of the mixer change later and are
// guarded by the worker's mutex.
struct AlsaMixerApi::Model
{
    // A line's record as callers get it, with the places of its controls. These are indexes
    // because the model's list of controls grows while lines are built, which would leave pointers
    // dangling.
    struct Line
    {
        MixerLine Record;
        std::vector<size_t> Controls; // indexes into Controls
    };
    struct Control
    {
        uint32_t Id = 0; // index + 1
        uint32_t LineId = 0;
        uint32_t Type = 0;
        bool Mute = false;
        // True if the control has one value for the whole element: it is mono, its channels are
        // joined, or it has a single channel.
        bool Uniform = false;
    };

    std::string ProductName;
    std::vector<Line> Destinations;
    std::vector<std::vector<Line>> Sources; // per destination
    std::vector<Control> Controls;

    // Entry i belongs to the control with identifier i + 1, here and in Removed. AddControl
    // extends these lists together with Controls, which keeps them in step.
    std::vector<std::vector<uint32_t>> Values; // per control, one value of 0..65535 per channel
    std::vector<char> Removed;                 // per control: ALSA removed its element
    bool Gone = false;                         // the device or the sound server went away

    // Identifiers start at 1, so 0 and numbers past the end give null.
    const Control* FindControl(uint32_t id) const
    {
        return id >= 1 && id <= Controls.size() ? &Controls[id - 1] : nullptr;
    }

    // Searches both kinds of line by one number. They are told apart by the upper 16 bits: 0xFFFF
    // for a destination, the source's index + 1 for a source.
    const Line* FindLine(uint32_t lineId) const
    {
        for (const Line& line : Destinations)
            if (line.Record.LineId == lineId)
                return &line;
        for (const std::vector<Line>& sources : Sources)
            for (const Line& line : sources)
                if (line.Record.LineId == lineId)
                    return &line;
        return nullptr;
    }
};

namespace {

// One control of the classic model on one ALSA simple element; the worker's side.
struct AlsaControl
{
    // Selects which alsa-lib functions are called. Treble and bass are PlaybackVolume too; what
    // tells them apart for callers is the Type in Model::Control.
    enum class Kind { PlaybackVolume, PlaybackMute, CaptureVolume, CaptureMute };

    uint32_t Id = 0;
    Kind What = Kind::PlaybackVolume;
    snd_mixer_elem_t* Element = nullptr; // null once ALSA removed the element
    // Not empty for a control in the mixer's list, since AddControl drops elements without
    // channels. Read relies on this when it takes size() - 1.
    std::vector<snd_mixer_selem_channel_id_t> Channels;
    std::vector<uint32_t> LastSeen; // values in 0..65535, to tell a real change from an echo

    bool IsPlayback() const { return What == Kind::PlaybackVolume || What == Kind::PlaybackMute; }
    bool IsMute() const { return What == Kind::PlaybackMute || What == Kind::CaptureMute; }

    // Gives one channel's value as callers see it. Element must not be null, and an index past the
    // last channel reads the last one.
    uint32_t Read(size_t index) const
    {
        const snd_mixer_selem_channel_id_t channel = Channels[std::min(index, Channels.size() - 1)];
        if (IsMute()) {
            int on = 1;
            if (IsPlayback())
                snd_mixer_selem_get_playback_switch(Element, channel, &on);
            else
                snd_mixer_selem_get_capture_switch(Element, channel, &on);
            // ALSA's switch is on while sound passes, the reverse of a mute, so on reads as 0 and
            // off as 1.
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
        return Scaled(value, minimum, maximum);
    }

    // An element's raw value in 0..65535.
    static uint32_t Scaled(long raw, long minimum, long maximum)
    {
        // A range without width has no scale and would lead to a division by zero below.
        if (maximum <= minimum)
            return 0;
        // Worked out in double because raw * 65535 could overflow a 32-bit long. In a range of
        // 0..87, raw 43 gives 43 * 65535 / 87 = 32390.9, which rounds to 32391.
        const double scaled = std::round(double(raw - minimum) * FullScale / double(maximum - minimum));
        return static_cast<uint32_t>(std::clamp(scaled, 0.0, double(FullScale)));
    }

    // `channel` empty: every channel at once.
    int Write(std::optional<snd_mixer_selem_channel_id_t> channel, uint32_t value) const
    {
        // The reverse of Read: 0 turns the switch on, and a nonzero value turns it off.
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
        // In a range of 0..87, value 32391 comes to 43, and the loop below keeps it since 43 reads
        // back as 32391. Value 32768 comes to 44; none of 43, 44 and 45 reads back as 32768, so 44
        // stays.
        long raw = minimum + std::lround(share * double(maximum - minimum));
        // Of the nearest raw values, the lowest that reads back as this very value: writing what
        // was read must change nothing (a sound server's 32768 of 65536 reads as 32768, which
        // would be written as 32769; both read as 32768).
        for (long candidate : {raw - 1, raw, raw + 1})
            if (candidate >= minimum && candidate <= maximum &&
                Scaled(candidate, minimum, maximum) == value) {
                raw = candidate;
                break;
            }
        if (IsPlayback())
            return channel ? snd_mixer_selem_set_playback_volume(Element, *channel, raw)
                           : snd_mixer_selem_set_playback_volume_all(Element, raw);
        return channel ? snd_mixer_selem_set_capture_volume(Element, *channel, raw)
                       : snd_mixer_selem_set_capture_volume_all(Element, raw);
    }

    // One value per channel in the order of Channels, or an empty list once the element is gone.
    std::vector<uint32_t> ReadAll() const
    {
        std::vector<uint32_t> values;
        if (Element != nullptr)
            for (size_t index = 0; index < Channels.size(); ++index)
                values.push_back(Read(index));
        return values;
    }
};

} // namespace

// One open ALSA mixer: owned and used by the worker thread only.
struct AlsaMixerApi::OpenMixer
{
    snd_mixer_t* Mixer = nullptr;
    // Shared with the caller's side, so the model can outlive this mixer when the worker closes it
    // first.
    std::shared_ptr<Model> Lines = std::make_shared<Model>();
    std::vector<AlsaControl> Controls; // index = control identifier - 1
    std::vector<uint32_t> Changed;     // collected while alsa-lib dispatches, published afterwards
    // The worker's own copy of Model::Gone, which it can test without taking the mutex.
    bool Gone = false;

    OpenMixer() = default;
    // alsa-lib keeps this object's address as callback data of the elements, so the object must
    // stay where it is.
    OpenMixer(const OpenMixer&) = delete;
    OpenMixer& operator=(const OpenMixer&) = delete;
    // Also runs when Open returns early, and so closes a mixer that was opened but could not be
    // attached or loaded.
    ~OpenMixer()
    {
        if (Mixer != nullptr)
            snd_mixer_close(Mixer);
    }

    // Opens the device and builds its lines; opened is set on success alone. It runs on the worker
    // thread without the mutex, as these calls can block.
    static MixerResult Open(uint32_t deviceId, MixerOpenBy by, std::unique_ptr<OpenMixer>& opened)
    {
        const std::optional<std::string> name = DeviceName(deviceId, by);
        if (!name)
            return MixerCodes::BadDeviceId;
        auto mixer = std::make_unique<OpenMixer>();
        int error = snd_mixer_open(&mixer->Mixer, 0);
        if (error < 0)
            return ResultOf(error);
        // The order matters: the device is attached, the simple element class registered, and then
        // loading creates the elements that BuildLines walks. The chain stops at the first
        // failure, with its code in error.
        if ((error = snd_mixer_attach(mixer->Mixer, name->c_str())) < 0 ||
            (error = snd_mixer_selem_register(mixer->Mixer, nullptr, nullptr)) < 0 ||
            (error = snd_mixer_load(mixer->Mixer)) < 0)
            return ResultOf(error);

        std::string& product = mixer->Lines->ProductName;
        product = *name;
        snd_hctl_t* hctl = nullptr;
        snd_ctl_card_info_t* info = nullptr;
        if (snd_mixer_get_hctl(mixer->Mixer, name->c_str(), &hctl) == 0 &&
            snd_ctl_card_info_malloc(&info) == 0) {
            // The name belongs to info, so it is copied before info is freed. If the card gives no
            // name, the ALSA device name set above stays.
            if (snd_ctl_card_info(snd_hctl_ctl(hctl), info) == 0 && *snd_ctl_card_info_get_name(info) != '\0')
                product = snd_ctl_card_info_get_name(info);
            snd_ctl_card_info_free(info);
        }
        // Cuts a long name to 31 bytes. The min is needed because resize would pad a shorter name
        // with null bytes.
        product.resize(std::min<size_t>(product.size(), 31));
        mixer->BuildLines();
        opened = std::move(mixer);
        return MixerCodes::NoError;
    }

    // Caller holds the worker's mutex.
    void Publish(const AlsaControl& control)
    {
        // Copies what the worker saw last to where GetControlDetails reads it. Both lists are
        // indexed by identifier - 1.
        Lines->Values[control.Id - 1] = control.LastSeen;
        Lines->Removed[control.Id - 1] = control.Element == nullptr;
    }

    // Writes one control, then reads it back, because the element may round to its own steps.
    // LastSeen thus holds what was really set, and the echo of this write later compares as equal.
    // values must not be empty.
    MixerResult Write(uint32_t controlId, const std::vector<uint32_t>& values)
    {
        if (controlId < 1 || controlId > Controls.size() || Controls[controlId - 1].Element == nullptr)
            return MixerCodes::InvalidControl;
        AlsaControl& control = Controls[controlId - 1];
        // Every element write is a round trip to a sound server (8 ms to 14 ms measured through
        // PulseAudio on a busy machine), so equal values go out in one write.
        const size_t channels = std::min(values.size(), control.Channels.size());
        const bool allEqual =
            std::all_of(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(channels),
                        [&values](uint32_t value) { return value == values[0]; });
        int error = 0;
        // A single value goes to the whole element, as do equal values that cover its channels:
        // {500, 500} on a stereo control is one call, {500, 900} is two. On a six-channel control,
        // {500, 500} goes to the first two channels alone.
        if (values.size() == 1 || (allEqual && channels == control.Channels.size())) {
            error = control.Write(std::nullopt, values[0]);
        } else {
            // Stops at the first channel that fails; those before it keep their new values.
            for (size_t index = 0; index < channels && error >= 0; ++index)
                error = control.Write(control.Channels[index], values[index]);
        }
        if (error < 0)
            return ResultOf(error);
        control.LastSeen = control.ReadAll();
        return MixerCodes::NoError;
    }

    // Called by alsa-lib inside snd_mixer_handle_events when an element changes or goes. It
    // updates LastSeen and collects identifiers in Changed, which HandleEvents publishes
    // afterwards. The loop does not stop at the first match because one element can carry several
    // controls, such as volume and mute.
    static int ElementChanged(snd_mixer_elem_t* element, unsigned int mask)
    {
        auto* self = static_cast<OpenMixer*>(snd_mixer_elem_get_callback_private(element));
        for (AlsaControl& control : self->Controls) {
            if (control.Element != element)
                continue;
            // The removal mask has all bits set, so it is compared as a whole and ahead of the bit
            // test below, which it would also pass. The pointer is dropped because alsa-lib frees
            // the element after this call.
            if (mask == SND_CTL_EVENT_MASK_REMOVE) {
                control.Element = nullptr;
                control.LastSeen.clear();
                self->Changed.push_back(control.Id);
                continue;
            }
            if ((mask & (SND_CTL_EVENT_MASK_VALUE | SND_CTL_EVENT_MASK_INFO)) == 0)
                continue;
            std::vector<uint32_t> now = control.ReadAll();
            if (now != control.LastSeen) {
                control.LastSeen = std::move(now);
                // A control that changes twice in one dispatch is listed once, as LastSeen already
                // holds its newest values.
                if (std::find(self->Changed.begin(), self->Changed.end(), control.Id) == self->Changed.end())
                    self->Changed.push_back(control.Id);
            }
        }
        return 0;
    }

    // Adds a control to the mixer, to the model and to line. Its identifier is the list's size +
    // 1, so the first gets 1. An element without channels in the wanted direction adds nothing and
    // uses up no identifier.
    void AddControl(Model::Line& line, uint32_t type, AlsaControl::Kind what, snd_mixer_elem_t* element)
    {
        AlsaControl control;
        control.Id = static_cast<uint32_t>(Controls.size() + 1);
        control.What = what;
        control.Element = element;
        const bool playback = control.IsPlayback();
        const bool mono =
            playback ? snd_mixer_selem_is_playback_mono(element) : snd_mixer_selem_is_capture_mono(element);
        if (mono) {
            control.Channels.push_back(SND_MIXER_SCHN_MONO);
        } else {
            // A card may have some channel positions and not others, so each is asked for;
            // Channels then maps the caller's plain channel index to ALSA's position.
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
        control.LastSeen = control.ReadAll();
        // A second control on the same element sets the same callback again; ElementChanged finds
        // both by comparing the element.
        snd_mixer_elem_set_callback(element, &OpenMixer::ElementChanged);
        snd_mixer_elem_set_callback_private(element, this);

        Model::Control& record = Lines->Controls.emplace_back();
        record.Id = control.Id;
        record.LineId = line.Record.LineId;
        record.Type = type;
        record.Mute = control.IsMute();
        record.Uniform = mono || joined || control.Channels.size() == 1;
        Lines->Values.push_back(control.LastSeen);
        Lines->Removed.push_back(0);
        // Taken before the push below, so it is the new control's index, which is the same in the
        // model's list.
        line.Controls.push_back(Controls.size());
        Controls.push_back(std::move(control));
    }

    // Counts channels by the same rules by which AddControl collects them, so a line's record
    // agrees with its own volume and mute.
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
        // Keeps just the elements of index 0, so that a name stands for one element and named
        // needs no index.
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

        // The order of the names is the preference. A card with Speaker and PCM but no Master gets
        // Speaker as the destination, and PCM becomes one of its sources.
        snd_mixer_elem_t* speakers = nullptr;
        for (const char* name : {"Master", "Speaker", "PCM", "Front", "Headphone"})
            if (snd_mixer_elem_t* element = named(name); element != nullptr && isPlayback(element)) {
                speakers = element;
                break;
            }
        // Takes the first element that can capture, in ALSA's order; it may be one that also
        // serves as the speakers or as a source.
        snd_mixer_elem_t* capture = nullptr;
        for (auto& [name, element] : elements)
            if (snd_mixer_selem_has_capture_volume(element) || snd_mixer_selem_has_capture_switch(element)) {
                capture = element;
                break;
            }

        std::vector<Model::Line>& destinations = Lines->Destinations;
        // Adds a destination together with its empty source list, so the two lists stay parallel.
        // Destination 0 gets the line id 0xFFFF0000 and destination 1 gets 0xFFFF0001. The
        // returned reference holds until the next call, which may move the lines.
        auto addDestination = [this, &destinations](uint32_t componentType,
                                                    uint32_t channels) -> Model::Line& {
            Model::Line& line = destinations.emplace_back();
            line.Record.Destination = static_cast<uint32_t>(destinations.size() - 1);
            line.Record.LineId = 0xFFFF0000u | line.Record.Destination;
            line.Record.ComponentType = componentType;
            line.Record.Channels = channels;
            Lines->Sources.emplace_back();
            return line;
        };

        // Without speakers, the capture line becomes destination 0; with neither, the mixer has no
        // lines at all.
        if (speakers != nullptr) {
            Model::Line& line = addDestination(MixerTypes::DstSpeakers, ChannelsOf(speakers, true));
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
                std::vector<Model::Line>& sources = Lines->Sources[destination];
                // The reference stays good through the AddControl calls below, which do not add to
                // sources.
                Model::Line& source = sources.emplace_back();
                source.Record.Destination = destination;
                source.Record.Source = static_cast<uint32_t>(sources.size() - 1);
                // The upper half counts sources from 1: source 0 of destination 0 is 0x00010000
                // and source 1 is 0x00020000.
                source.Record.LineId = ((source.Record.Source + 1) << 16) | destination;
                source.Record.ComponentType = MixerTypes::SrcUndefined;
                // The name has to begin with one of these, so "Synth Mono" is a synthesizer line
                // and "Mono Synth" is not.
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
            destinations[destination].Record.Connections =
                static_cast<uint32_t>(Lines->Sources[destination].size());
        }
        // The capture line gets its own volume and mute, and its source list stays empty.
        if (capture != nullptr) {
            Model::Line& line = addDestination(MixerTypes::DstWaveIn, ChannelsOf(capture, false));
            if (snd_mixer_selem_has_capture_volume(capture))
                AddControl(line, MixerTypes::ControlVolume, AlsaControl::Kind::CaptureVolume, capture);
            if (snd_mixer_selem_has_capture_switch(capture))
                AddControl(line, MixerTypes::ControlMute, AlsaControl::Kind::CaptureMute, capture);
        }
    }
};

// The thread that makes every ALSA call, and what it shares with the caller's thread. Tasks run in
// the order they were queued; between tasks the thread waits on the open mixers' descriptors.
struct AlsaMixerApi::Worker
{
    // The newest values asked for each control of one mixer, and how far they have gone out.
    struct Writes
    {
        // A newer write to the same control replaces the one still waiting, so a dragged slider
        // sends its latest position instead of all those in between.
        std::map<uint32_t, std::vector<uint32_t>> Pending; // control identifier: one value per channel
        uint64_t Queued = 0;                               // ticket of the newest write asked for
        uint64_t Applied = 0; // ticket of the newest write that went out (or failed)
        MixerResult Result = MixerCodes::NoError;
        // Keeps at most one ApplyWrites task waiting per mixer; that task takes along whatever was
        // added before it runs.
        bool TaskQueued = false;
    };

    std::mutex Mutex;
    std::condition_variable Answered;
    // Guarded by Mutex.
    std::deque<std::function<void()>> Tasks;
    // Tested only once Tasks is empty, so tasks queued earlier still run before the thread ends.
    bool Quit = false;
    bool Exited = false;
    // True while a task runs or events are handled. It is false while the thread waits in poll, so
    // a long quiet spell does not count as stuck.
    bool Running = false;
    Clock::time_point RunningSince;
    std::map<MixerHandle, Writes> WritesOf;
    // Mixers whose open answered after its caller had stopped waiting, by what was asked; the
    // next open of the same device takes one at once.
    std::map<std::pair<uint32_t, MixerOpenBy>, std::pair<MixerHandle, std::shared_ptr<Model>>> Late;
    AlsaMixerApi* Api = nullptr; // null once the API goes: no more notices
    QObject* Context = nullptr;

    // The worker thread's own.
    std::map<MixerHandle, std::unique_ptr<OpenMixer>> Mixers;

    // Watch polls this next to the mixers' descriptors, so a new task can end its wait. It is
    // non-blocking, so neither a read of the empty counter nor a write to a full one can hold a
    // thread up.
    const int Wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

    Worker() = default;
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    ~Worker()
    {
        if (Wake >= 0)
            close(Wake);
    }

    // Caller holds Mutex.
    void Post(std::function<void()> task)
    {
        Tasks.push_back(std::move(task));
        // The eventfd stays readable until it is read, so a task posted just before the thread
        // enters poll still ends that wait at once.
        WakeUp();
    }

    void WakeUp() const
    {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(Wake, &one, sizeof one);
    }

    // Caller holds Mutex. The thread has been inside one call for longer than a caller waits.
    bool Stuck(std::chrono::milliseconds patience) const
    {
        return Running && Clock::now() - RunningSince > patience;
    }

    // Caller holds Mutex.
    void Announce(MixerHandle handle, uint32_t controlId)
    {
        if (Context == nullptr)
            return;
        // Copied while the mutex is held, as Api may be cleared right afterwards. The queued call
        // runs in the thread that Context belongs to.
        AlsaMixerApi* api = Api;
        QMetaObject::invokeMethod(
            Context, [api, handle, controlId] { api->Deliver(handle, controlId); }, Qt::QueuedConnection);
    }

    // Takes one task at a time and runs it without the mutex, so callers can queue more meanwhile.
    // With no task waiting, it goes to Watch.
    void Run()
    {
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard lock(Mutex);
                if (!Tasks.empty()) {
                    task = std::move(Tasks.front());
                    Tasks.pop_front();
                    Running = true;
                    RunningSince = Clock::now();
                } else if (Quit) {
                    break;
                }
            }
            if (task) {
                task();
                std::lock_guard lock(Mutex);
                Running = false;
                continue;
            }
            Watch();
        }
        // Closes the mixers on the thread that used them, and before Exited is set, so the
        // destructor's join has next to nothing left to wait for.
        Mixers.clear();
        std::lock_guard lock(Mutex);
        Exited = true;
        Answered.notify_all();
    }

    // Waits for a task or for a mixer's event, and handles the events.
    void Watch()
    {
        // Entry 0 is the wake descriptor, and each mixer's own follow as one run. For two mixers
        // with one and three descriptors, the runs start at 1 and 2.
        std::vector<pollfd> descriptors{{Wake, POLLIN, 0}};
        std::vector<std::tuple<MixerHandle, size_t, unsigned>> owners; // handle, first descriptor, count
        for (auto& [handle, mixer] : Mixers) {
            if (mixer->Gone)
                continue;
            const int count = snd_mixer_poll_descriptors_count(mixer->Mixer);
            if (count <= 0)
                continue;
            const size_t first = descriptors.size();
            descriptors.resize(first + static_cast<size_t>(count));
            const int filled =
                snd_mixer_poll_descriptors(mixer->Mixer, &descriptors[first], static_cast<unsigned>(count));
            // Fewer entries than announced may be filled, or an error returned. The rest is cut
            // off, because an entry left at zero would make poll watch descriptor 0.
            descriptors.resize(first + static_cast<size_t>(std::max(filled, 0)));
            owners.emplace_back(handle, first, static_cast<unsigned>(std::max(filled, 0)));
        }
        // Waits without a time limit. A signal ends it with an error, and Run then simply comes
        // back here.
        if (poll(descriptors.data(), descriptors.size(), -1) <= 0)
            return;
        if (descriptors[0].revents != 0) {
            // Reading sets the counter back to 0, however many wake-ups it holds; without it poll
            // would return at once each time.
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t got = read(Wake, &count, sizeof count);
        }
        for (const auto& [handle, first, count] : owners) {
            auto found = Mixers.find(handle);
            if (found == Mixers.end() || count == 0)
                continue;
            unsigned short revents = 0;
            // alsa-lib has to translate the raw results, since a plugin's descriptors need not
            // report input as plain input.
            snd_mixer_poll_descriptors_revents(found->second->Mixer, &descriptors[first], count, &revents);
            if (revents != 0)
                HandleEvents(handle, *found->second, (revents & (POLLERR | POLLHUP | POLLNVAL)) != 0);
        }
    }

    // Lets alsa-lib dispatch what has arrived, outside the mutex because that may block, and then
    // publishes the controls that ElementChanged collected.
    void HandleEvents(MixerHandle handle, OpenMixer& mixer, bool hungUp)
    {
        {
            std::lock_guard lock(Mutex);
            Running = true;
            RunningSince = Clock::now();
        }
        // A negative result or a hang-up means the device or the sound server went away; its
        // descriptors would only report the same again and again.
        const bool gone = snd_mixer_handle_events(mixer.Mixer) < 0 || hungUp;
        std::vector<uint32_t> changed;
        changed.swap(mixer.Changed);
        std::lock_guard lock(Mutex);
        Running = false;
        if (gone) {
            mixer.Gone = true;
            mixer.Lines->Gone = true;
        }
        for (uint32_t controlId : changed) {
            const AlsaControl& control = mixer.Controls[controlId - 1];
            mixer.Publish(control);
            // A removed control raises no notice; callers find out through InvalidControl when
            // they next read or write it.
            if (control.Element != nullptr)
                Announce(handle, controlId);
        }
    }

    // Sends the newest values asked for the controls of one mixer.
    void ApplyWrites(MixerHandle handle)
    {
        // The batch is taken out under the mutex and written without it, so the caller can go on
        // queuing while ALSA is slow.
        std::map<uint32_t, std::vector<uint32_t>> pending;
        uint64_t ticket = 0;
        {
            std::lock_guard lock(Mutex);
            auto found = WritesOf.find(handle);
            // Close erases the entry, so a missing one means the mixer was closed while this task
            // waited, and its writes are dropped.
            if (found == WritesOf.end())
                return;
            pending.swap(found->second.Pending);
            // The ticket covers everything asked for so far. TaskQueued is cleared in the same
            // step, so a write that comes later queues a task of its own.
            ticket = found->second.Queued;
            found->second.TaskQueued = false;
        }
        auto open = Mixers.find(handle);
        OpenMixer* mixer = open == Mixers.end() ? nullptr : open->second.get();
        MixerResult result = MixerCodes::NoError;
        std::vector<uint32_t> written;
        for (const auto& [controlId, values] : pending) {
            const MixerResult code = mixer == nullptr ? MixerCodes::InvalidHandle
                                     : mixer->Gone    ? MixerCodes::NoDriver
                                                      : mixer->Write(controlId, values);
            // A failure does not stop the batch: the remaining controls are still written, and the
            // first error is kept as the result.
            if (code == MixerCodes::NoError)
                written.push_back(controlId);
            else if (result == MixerCodes::NoError)
                result = code;
        }
        std::lock_guard lock(Mutex);
        // ALSA tells the other programs but not the writer; the notice is raised here, queued like
        // any other, and the echo that some servers send back is recognised as no change.
        for (uint32_t controlId : written) {
            // written has entries only if a mixer was found, so mixer is not null here.
            mixer->Publish(mixer->Controls[controlId - 1]);
            Announce(handle, controlId);
        }
        // Looked up again because Close may have erased the entry during the writes, which would
        // leave the earlier iterator dangling.
        if (auto found = WritesOf.find(handle); found != WritesOf.end()) {
            // Moves on after a failure too; otherwise the caller would wait out its whole patience
            // for an answer that is already known.
            found->second.Applied = ticket;
            found->second.Result = result;
        }
        Answered.notify_all();
    }
};

AlsaMixerApi::AlsaMixerApi(std::chrono::milliseconds patience)
    : patience_(patience), context_(std::make_unique<QObject>()), worker_(std::make_shared<Worker>())
{
    // alsa-lib has one error handler for the whole process, so this silences it for other users of
    // the library as well.
    snd_lib_error_set_handler(&SilentAlsaErrors);
    worker_->Api = this;
    worker_->Context = context_.get();
    // Started last, when Api and Context are set. The thread holds its own share of the worker,
    // which therefore lives on if the destructor has to detach the thread.
    thread_ = std::thread([worker = worker_] { worker->Run(); });
}

// Cuts off the notices, asks the thread to finish and waits for it up to the patience.
AlsaMixerApi::~AlsaMixerApi()
{
    std::unique_lock lock(worker_->Mutex);
    worker_->Api = nullptr;
    worker_->Context = nullptr;
    worker_->Quit = true;
    worker_->WakeUp();
    // A thread stuck in a sound server that does not answer is left to end on its own; it keeps
    // what it uses.
    const bool exited = worker_->Answered.wait_for(lock, patience_, [this] { return worker_->Exited; });
    lock.unlock();
    // The thread can no longer reach the object, since Context was cleared under the mutex.
    // Notices still queued for it are discarded with it, so none calls Deliver on a destroyed API.
    context_.reset();
    if (exited)
        thread_.join();
    else
        thread_.detach();
}

// mixers_ is used without a lock, so the public calls belong on the thread that built this object,
// where the notices arrive too.
AlsaMixerApi::Opened* AlsaMixerApi::Find(MixerHandle handle)
{
    auto found = mixers_.find(handle);
    return found == mixers_.end() ? nullptr : &found->second;
}

// Has the worker open the device and waits for its reply up to the patience; handle is set on
// success alone. If the reply comes too late, the mixer is kept in Late, and the next call for the
// same device gets it without a new open.
MixerResult AlsaMixerApi::Open(MixerHandle& handle, uint32_t deviceId, MixerOpenBy by, ChangeNotice notice)
{
    struct Reply
    {
        bool Done = false;
        bool Abandoned = false;
        MixerResult Code = MixerCodes::NoError;
        std::shared_ptr<Model> Lines;
    };
    // Shared with the task, which may finish long after this call has returned. Its fields are
    // used under the mutex, which settles whether the answer or the time limit came first.
    auto reply = std::make_shared<Reply>();
    Worker& worker = *worker_;
    std::unique_lock lock(worker.Mutex);
    // A mixer that came too late for an earlier open is taken as it is: its values are current,
    // since the worker has been following its events.
    if (auto late = worker.Late.find({deviceId, by}); late != worker.Late.end()) {
        const auto [opened, lines] = late->second;
        worker.Late.erase(late);
        if (lines->Gone) {
            // Closed through a task because Mixers belongs to the worker thread.
            worker.Post([&worker, opened] { worker.Mixers.erase(opened); });
            return MixerCodes::NoDriver;
        }
        lock.unlock();
        mixers_[opened] = Opened{lines, std::move(notice)};
        handle = opened;
        return MixerCodes::NoError;
    }
    // A new task would have to wait behind the stuck call, so the answer is given at once instead
    // of after another full wait.
    if (worker.Stuck(patience_))
        return MixerCodes::NoDriver;
    // Counts failed attempts too, so no handle is given out twice and an old notice cannot reach a
    // mixer opened later.
    const MixerHandle opened = nextHandle_++;
    worker.Post([&worker, reply, opened, deviceId, by] {
        std::unique_ptr<OpenMixer> mixer;
        // Opening can block, so the mutex is taken after it, for the hand-over.
        const MixerResult code = OpenMixer::Open(deviceId, by, mixer);
        std::lock_guard replied(worker.Mutex);
        reply->Code = code;
        if (code == MixerCodes::NoError) {
            reply->Lines = mixer->Lines;
            if (reply->Abandoned) {
                // One late mixer per device is enough; an older one is closed.
                auto& late = worker.Late[{deviceId, by}];
                if (late.second)
                    worker.Mixers.erase(late.first);
                late = {opened, mixer->Lines};
            }
            worker.Mixers[opened] = std::move(mixer);
        }
        reply->Done = true;
        worker.Answered.notify_all();
    });
    // At the time limit Done is tested once more under the mutex. Abandoned is thus set before the
    // task can reply, and the task is sure to see it.
    if (!worker.Answered.wait_for(lock, patience_, [&reply] { return reply->Done; })) {
        reply->Abandoned = true;
        return MixerCodes::NoDriver;
    }
    if (reply->Code != MixerCodes::NoError)
        return reply->Code;
    lock.unlock();
    mixers_[opened] = Opened{reply->Lines, std::move(notice)};
    handle = opened;
    return MixerCodes::NoError;
}

// Runs on the caller's thread, from the calls that Announce queued.
void AlsaMixerApi::Deliver(MixerHandle handle, uint32_t controlId)
{
    // The handle may have been closed by an earlier notice or since this one was queued.
    Opened* opened = Find(handle);
    if (opened == nullptr || !opened->Notice)
        return;
    // A copy, because the notice may close this very mixer, which destroys the stored function
    // while it would still be running.
    const ChangeNotice notice = opened->Notice;
    notice(controlId);
}

// This and the next two queries read parts of the model that are fixed once the mixer is open, so
// they take no lock and do not wait for the worker.
MixerResult AlsaMixerApi::GetDevCaps(MixerHandle handle, MixerCaps& caps)
{
    Opened* opened = Find(handle);
    if (opened == nullptr)
        return MixerCodes::InvalidHandle;
    caps.ProductName = opened->Lines->ProductName;
    caps.Destinations = static_cast<uint32_t>(opened->Lines->Destinations.size());
    return MixerCodes::NoError;
}

// line is both question and answer: Destination, and Source when a source is asked for, select the
// record that then overwrites it. On an error it stays as it was.
MixerResult AlsaMixerApi::GetLineInfo(MixerHandle handle, MixerLine& line, MixerLineBy by)
{
    Opened* opened = Find(handle);
    if (opened == nullptr)
        return MixerCodes::InvalidHandle;
    const Model& lines = *opened->Lines;
    if (line.Destination >= lines.Destinations.size())
        return MixerCodes::InvalidLine;
    if (by == MixerLineBy::Destination) {
        line = lines.Destinations[line.Destination].Record;
        return MixerCodes::NoError;
    }
    const std::vector<Model::Line>& sources = lines.Sources[line.Destination];
    if (line.Source >= sources.size())
        return MixerCodes::InvalidLine;
    line = sources[line.Source].Record;
    return MixerCodes::NoError;
}

// Finds the first control of the wanted type on one line; control is left untouched if there is
// none.
MixerResult AlsaMixerApi::GetLineControl(MixerHandle handle, uint32_t lineId, uint32_t controlType,
                                         MixerControl& control)
{
    Opened* opened = Find(handle);
    if (opened == nullptr)
        return MixerCodes::InvalidHandle;
    const Model& lines = *opened->Lines;
    const Model::Line* line = lines.FindLine(lineId);
    if (line == nullptr)
        return MixerCodes::InvalidLine;
    for (size_t index : line->Controls) {
        const Model::Control& candidate = lines.Controls[index];
        if (candidate.Type != controlType)
            continue;
        control = {};
        control.ControlId = candidate.Id;
        control.ControlType = candidate.Type;
        control.Flags = candidate.Uniform ? MixerTypes::ControlFlagUniform : 0;
        control.MultipleItems = 0;
        control.Minimum = 0;
        control.Maximum = candidate.Mute ? 1 : static_cast<int32_t>(FullScale);
        return MixerCodes::NoError;
    }
    return MixerCodes::InvalidControl;
}

// The checks that reading and writing share. values may be longer than details.Channels but not
// shorter, and zero channels are refused, so the callers can use the first value freely.
MixerResult AlsaMixerApi::CheckDetails(MixerHandle handle, const MixerDetails& details, size_t values,
                                       Opened*& opened)
{
    opened = Find(handle);
    if (opened == nullptr)
        return MixerCodes::InvalidHandle;
    if (opened->Lines->FindControl(details.ControlId) == nullptr)
        return MixerCodes::InvalidControl;
    if (details.Channels == 0 || values < details.Channels)
        return MixerCodes::InvalidParam;
    return MixerCodes::NoError;
}

// Answers with what the worker published last and makes no ALSA call of its own.
MixerResult AlsaMixerApi::GetControlDetails(MixerHandle handle, const MixerDetails& details,
                                            std::span<uint32_t> values)
{
    Opened* opened = nullptr;
    if (const MixerResult checked = CheckDetails(handle, details, values.size(), opened))
        return checked;
    const Model& lines = *opened->Lines;
    std::lock_guard lock(worker_->Mutex);
    const std::vector<uint32_t>& seen = lines.Values[details.ControlId - 1];
    if (lines.Removed[details.ControlId - 1] || seen.empty())
        return MixerCodes::InvalidControl;
    // Channels beyond the control's own repeat its last value: a mono control asked for two
    // channels gives its one value twice.
    for (uint32_t channel = 0; channel < details.Channels; ++channel)
        values[channel] = seen[std::min<size_t>(channel, seen.size() - 1)];
    return MixerCodes::NoError;
}

// Stores the values as the newest for this control and waits up to the patience for them to go
// out. NoError therefore also stands for a write that is still queued.
MixerResult AlsaMixerApi::SetControlDetails(MixerHandle handle, const MixerDetails& details,
                                            std::span<const uint32_t> values)
{
    Opened* opened = nullptr;
    if (const MixerResult checked = CheckDetails(handle, details, values.size(), opened))
        return checked;
    const Model& lines = *opened->Lines;

    Worker& worker = *worker_;
    std::unique_lock lock(worker.Mutex);
    if (lines.Removed[details.ControlId - 1])
        return MixerCodes::InvalidControl;
    if (lines.Gone)
        return MixerCodes::NoDriver;
    Worker::Writes& writes = worker.WritesOf[handle];
    writes.Pending[details.ControlId].assign(values.begin(), values.begin() + details.Channels);
    // After four earlier writes this one is ticket 5. A batch that ends at 4 does not end the wait
    // below; one that sets Applied to 5 does.
    const uint64_t ticket = ++writes.Queued;
    if (!writes.TaskQueued) {
        writes.TaskQueued = true;
        worker.Post([&worker, handle] { worker.ApplyWrites(handle); });
    }
    // Without an answer in time the write stays queued: the newest values go out when the mixer
    // answers again.
    if (worker.Stuck(patience_))
        return MixerCodes::NoError;
    // The reference to writes holds during the wait: map entries do not move, and Close, which
    // erases them, is called from this same thread.
    if (!worker.Answered.wait_for(lock, patience_, [&writes, ticket] { return writes.Applied >= ticket; }))
        return MixerCodes::NoError;
    return writes.Result;
}

// Forgets the mixer at once, so notices still queued for it come to nothing in Deliver. The worker
// closes the device later, and this call does not wait for that.
MixerResult AlsaMixerApi::Close(MixerHandle handle)
{
    if (mixers_.erase(handle) == 0)
        return MixerCodes::InvalidHandle;
    Worker& worker = *worker_;
    std::lock_guard lock(worker.Mutex);
    // Values that have not gone out yet are dropped with the entry.
    worker.WritesOf.erase(handle);
    worker.Post([&worker, handle] { worker.Mixers.erase(handle); });
    return MixerCodes::NoError;
}
