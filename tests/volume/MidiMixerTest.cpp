/*
 * Exercises TMidiMixer over a scripted mixer API that logs the calls it gets, so the tests check
 * the requests made as well as the values that result. A test usually scripts its devices first,
 * opens the mixer through the fixture's loading sequence, and then compares the log, the count of
 * open handles and the stored values. Parameterised suites cover device identifiers, channel
 * counts, message texts and failing calls. The last two tests go through CreateMidiMixer1 and
 * check what reaches its error stream.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/ScriptedMixerApi.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/volume/ScriptedDevice.h"
#include "volume/EMMError.h"
#include "volume/MidiMixer.h"
#include "volume/PanelMixer.h"

namespace {

using Call = ScriptedMixerApi::Call;

// Google Test builds a new fixture for each test, so the call log and the scripted failures start
// empty. The mixers are locals of the test bodies and so are destroyed before Api, which they
// still need to close their handle.
class MidiMixerTest : public ::testing::Test
{
protected:
    // Opens the component as the control panel stores it: mixer device 0.
    void OpenFirstMixer(TMidiMixer& mixer)
    {
        // Between BeginLoading and Loaded the setters make no mixer calls, so the identifier is in
        // place before Loaded does the one open.
        mixer.BeginLoading();
        mixer.SetMidiDeviceID(-2);
        mixer.Loaded();
    }

    // The message of the error Open raises, and whether it was an EMMError.
    std::pair<std::string, bool> OpenError(TMidiMixer& mixer)
    {
        // The two handlers keep mixer errors apart from a missing line, which is reported as a
        // plain exception. The more specific one has to come first.
        try {
            OpenFirstMixer(mixer);
        } catch (const EMMError& error) {
            return {error.what(), true};
        } catch (const std::exception& error) {
            return {error.what(), false};
        }
        // An empty message stands for a successful open; the call error suite relies on it.
        return {"", false};
    }

    ScriptedMixerApi Api;
    ScriptedPrompts Prompts;
};

TEST_F(MidiMixerTest, OpenTakesTheFirstSpeakersLineAndTheFirstSynthesizerUnderIt)
{
    // The controls get values that differ from one another, so a value stored under the wrong
    // control fails a check. They are set before the open because opening is what reads them.
    ScriptedDevice card = ScriptedDevice::SoundCard(Api);
    Api.SetValues(card.OutputVolume->Record.ControlId, {40000, 30000});
    Api.SetValues(card.OutputMute->Record.ControlId, {1, 1});
    Api.SetValues(card.Treble->Record.ControlId, {5, 6});
    Api.SetValues(card.Bass->Record.ControlId, {7, 8});
    Api.SetValues(card.MidiVolume->Record.ControlId, {1000, 2000});
    Api.SetValues(card.MidiMute->Record.ControlId, {0, 0});
    TMidiMixer mixer(Api);

    OpenFirstMixer(mixer);

    EXPECT_TRUE(mixer.Active());
    EXPECT_EQ(mixer.ControlValue(mctOutputVolume), (MixerValue{40000, 30000}));
    EXPECT_EQ(mixer.ControlValue(mctOutputMute), (MixerValue{1, 1}));
    EXPECT_EQ(mixer.ControlValue(mctOutputTreble), (MixerValue{5, 6}));
    EXPECT_EQ(mixer.ControlValue(mctOutputBass), (MixerValue{7, 8}));
    EXPECT_EQ(mixer.ControlValue(mctMidiVolume), (MixerValue{1000, 2000}));
    EXPECT_EQ(mixer.ControlValue(mctMidiMute), (MixerValue{0, 0}));

    // The search stops at the first match: destination 1 of three, source 1 of three.
    std::vector<std::pair<uint32_t, uint32_t>> asked;
    for (const auto& call : Api.CallsOf(Call::GetLineInfo))
        asked.emplace_back(call.Destination, call.LineBy == MixerLineBy::Source ? call.Source : 99);
    // 99 marks a query by destination, where no source is asked for. Destination 0 is passed over,
    // destination 1 is taken, and under it source 0 is passed over and source 1 is taken.
    EXPECT_EQ(asked, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 99}, {1, 99}, {1, 0}, {1, 1}}));

    std::vector<std::pair<uint32_t, uint32_t>> lookedUp;
    for (const auto& call : Api.CallsOf(Call::GetLineControl))
        lookedUp.emplace_back(call.LineId, call.ControlType);
    const uint32_t output = card.Speakers->Record.LineId;
    const uint32_t midi = card.Synth->Record.LineId;
    // The output line's controls come before those of the MIDI line. A device without a
    // synthesizer thereby still gets its output controls, which the failed open test below depends
    // on.
    EXPECT_EQ(lookedUp, (std::vector<std::pair<uint32_t, uint32_t>>{
                            {output, MixerTypes::ControlVolume},
                            {output, MixerTypes::ControlMute},
                            {output, MixerTypes::ControlTreble},
                            {output, MixerTypes::ControlBass},
                            {midi, MixerTypes::ControlVolume},
                            {midi, MixerTypes::ControlMute},
                        }));

    for (const auto& read : Api.CallsOf(Call::GetControlDetails))
        EXPECT_EQ(read.Details.Channels, 2u);
}

// The identifier given to the component, and the way of opening and the number that the mixer call
// should then carry.
struct DeviceIdCase
{
    const char* Name;
    int32_t MidiDeviceID;
    MixerOpenBy By;
    uint32_t DeviceId;
};

class MidiMixerDeviceIdTest : public MidiMixerTest, public ::testing::WithParamInterface<DeviceIdCase>
{};

TEST_P(MidiMixerDeviceIdTest, OpensTheMixerTheIdentifierNames)
{
    ScriptedDevice::SoundCard(Api);
    ScriptedDevice::SoundCard(Api);
    // Each MIDI identifier among the cases needs a mapping, or its open would find no device. They
    // share one target because the test looks at the arguments of the open, not at which card
    // answers.
    Api.MapMidiOutput(MidiMapperId, 1);
    Api.MapMidiOutput(0, 1);
    Api.MapMidiOutput(3, 1);
    const DeviceIdCase& wanted = GetParam();
    TMidiMixer mixer(Api);
    mixer.BeginLoading();
    mixer.SetMidiDeviceID(wanted.MidiDeviceID);
    mixer.Loaded();

    const auto opens = Api.CallsOf(Call::Open);
    // Stops the test here when the count is wrong, since the next lines index into the list.
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].OpenBy, wanted.By);
    EXPECT_EQ(opens[0].DeviceId, wanted.DeviceId);
    EXPECT_TRUE(mixer.Active());
}

// -2 is translated to mixer 0 and -1 to the MIDI mapper, while 0 and 3 pass through unchanged as
// MIDI output numbers.
INSTANTIATE_TEST_SUITE_P(Identifiers, MidiMixerDeviceIdTest,
                         ::testing::Values(DeviceIdCase{"FirstMixer", -2, MixerOpenBy::MixerId, 0},
                                           DeviceIdCase{"MidiMapper", -1, MixerOpenBy::MidiOutId,
                                                        MidiMapperId},
                                           DeviceIdCase{"MidiOutput0", 0, MixerOpenBy::MidiOutId, 0},
                                           DeviceIdCase{"MidiOutput3", 3, MixerOpenBy::MidiOutId, 3}),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

TEST_F(MidiMixerTest, MissingLinesNameTheDevice)
{
    {
        // This device has a recording destination and no speakers, so the search already fails at
        // the output line. The sound server further down has speakers but no synthesizer, and
        // fails one step later.
        auto& device = Api.AddDevice("Line Only");
        Api.AddDestination(device, MixerTypes::DstWaveIn, 2);
        TMidiMixer mixer(Api);
        EXPECT_EQ(OpenError(mixer),
                  std::make_pair(std::string("Can't find audio output mixer line for Line Only"), false));
        EXPECT_FALSE(mixer.Active());
    }
    // A second API, so that mixer device 0 is the sound server and not the device added above.
    ScriptedMixerApi server;
    ScriptedDevice::SoundServer(server);
    TMidiMixer mixer(server);
    try {
        OpenFirstMixer(mixer);
        FAIL() << "no error";
    } catch (const EMMError&) {
        FAIL() << "a missing line is no mixer error";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Can't find MIDI output source line for PulseAudio");
    }
    EXPECT_FALSE(mixer.Active());
}

TEST_F(MidiMixerTest, AFailedOpenKeepsTheMixerForTheOutputControlsAlreadyFound)
{
    ScriptedDevice server = ScriptedDevice::SoundServer(Api);
    {
        TMidiMixer mixer(Api);
        EXPECT_THROW(OpenFirstMixer(mixer), std::runtime_error);
        // The open fails at the synthesizer line, after the output controls were found. The handle
        // has to stay open for them, or the write below could not reach the device.
        EXPECT_EQ(Api.OpenHandles(), 1u);

        mixer.SetControlValue(mctOutputVolume, {65534, 65534});
        EXPECT_EQ(Api.ValuesOf(server.OutputVolume->Record.ControlId), (std::vector<uint32_t>{65534, 65534}));

        // Trying again replaces the handle instead of leaking it.
        EXPECT_THROW(mixer.SetActive(true), std::runtime_error);
        EXPECT_EQ(Api.OpenHandles(), 1u);
        // One close and one handle still open show that the retry gave up the old handle before it
        // kept a new one.
        EXPECT_EQ(Api.CallsOf(Call::Close).size(), 1u);
    }
    // Leaving the scope destroys the mixer, and that closes the handle even though the open had
    // failed.
    EXPECT_EQ(Api.OpenHandles(), 0u);
}

TEST_F(MidiMixerTest, AbsentToneControlsReadAsZeroWithoutAskingTheMixer)
{
    ScriptedDevice server = ScriptedDevice::SoundServer(Api);
    // The sound server has no synthesizer of its own, so one is added to let the open succeed. It
    // gets a volume but no mute, which makes the MIDI mute absent as well.
    ScriptedMixerApi::Line& synth = Api.AddSource(*server.Speakers, MixerTypes::SrcSynthesizer, 2);
    Api.AddControl(synth, MixerTypes::ControlVolume);
    TMidiMixer mixer(Api);
    OpenFirstMixer(mixer);

    EXPECT_TRUE(mixer.Active());
    EXPECT_FALSE(mixer.HasControl(mctOutputTreble));
    EXPECT_FALSE(mixer.HasControl(mctOutputBass));
    EXPECT_FALSE(mixer.HasControl(mctMidiMute));
    EXPECT_EQ(mixer.ControlValue(mctOutputTreble), (MixerValue{0, 0}));
    EXPECT_EQ(Api.CallsOf(Call::GetControlDetails).size(), 3u); // output volume and mute, MIDI volume

    // Writing an absent control makes no mixer call and raises no error. The value is still
    // stored, so it reads back as 9 and 9 just below.
    const size_t calls = Api.Calls.size();
    mixer.SetControlValue(mctOutputBass, {9, 9});
    EXPECT_EQ(Api.Calls.size(), calls);
    EXPECT_EQ(mixer.ControlValue(mctOutputBass), (MixerValue{9, 9}));
}

TEST_F(MidiMixerTest, UniformControlsAreReadAndWrittenWithOneChannel)
{
    ScriptedDevice card = ScriptedDevice::SoundCard(Api);
    // The flag has to be set before the open, because that is when the mixer looks the control up
    // and reads it.
    card.OutputVolume->Record.Flags = MixerTypes::ControlFlagUniform;
    Api.SetValues(card.OutputVolume->Record.ControlId, {1234, 1234});
    TMidiMixer mixer(Api);
    OpenFirstMixer(mixer);
    EXPECT_EQ(mixer.ControlValue(mctOutputVolume), (MixerValue{1234, 1234}));
    // The output volume is the first control read during the open, hence index 0.
    EXPECT_EQ(Api.CallsOf(Call::GetControlDetails)[0].Details.Channels, 1u);

    // Two different values go in, but a uniform control takes one channel: 500 is sent and then
    // holds for both channels of the device, and 600 is left out.
    mixer.SetControlValue(mctOutputVolume, {500, 600});
    const auto write = Api.CallsOf(Call::SetControlDetails).back();
    EXPECT_EQ(write.Details.Channels, 1u);
    EXPECT_EQ(write.Written[0], 500u);
    EXPECT_EQ(Api.ValuesOf(card.OutputVolume->Record.ControlId), (std::vector<uint32_t>{500, 500}));
}

class MidiMixerChannelsTest : public MidiMixerTest, public ::testing::WithParamInterface<uint32_t>
{};

// Runs for mono, stereo and six channels. The component keeps a pair of values whatever the width,
// so a mono line has to fill both from one channel, and a wider line needs values for the channels
// beyond the pair.
TEST_P(MidiMixerChannelsTest, ReadsTheFirstTwoChannelsAndWritesEveryChannel)
{
    const uint32_t channels = GetParam();
    ScriptedDevice card = ScriptedDevice::SoundCard(Api, channels);
    std::vector<uint32_t> before(channels);
    // Counts up from 7, so that each channel is recognisable. The pair read is 7 and 8, or 7 twice
    // on a mono line.
    for (uint32_t channel = 0; channel < channels; ++channel)
        before[channel] = 7 + channel;
    Api.SetValues(card.OutputVolume->Record.ControlId, before);
    TMidiMixer mixer(Api);
    OpenFirstMixer(mixer);
    EXPECT_EQ(mixer.ControlValue(mctOutputVolume), (MixerValue{7, channels == 1 ? 7u : 8u}));

    mixer.SetControlValue(mctOutputVolume, {100, 200});

    const auto write = Api.CallsOf(Call::SetControlDetails).back();
    EXPECT_EQ(write.Details.Channels, channels);
    EXPECT_EQ(write.Written[0], 100u);
    // The buffer holds the pair even for a mono line; the channel count passed along limits that
    // line to the first value.
    EXPECT_EQ(write.Written[1], 200u);
    // A surround output keeps centre, rear and LFE sounding: they take the louder of the pair.
    std::vector<uint32_t> expected(channels, 200);
    // Gives {100} for mono, {100, 200} for stereo, and 100 followed by five times 200 for six
    // channels.
    expected[0] = 100;
    EXPECT_EQ(Api.ValuesOf(card.OutputVolume->Record.ControlId), expected);
    // The component still reports the pair it was given, not the values spread over the further
    // channels.
    EXPECT_EQ(mixer.ControlValue(mctOutputVolume), (MixerValue{100, 200}));
}

INSTANTIATE_TEST_SUITE_P(LineWidths, MidiMixerChannelsTest, ::testing::Values(1u, 2u, 6u),
                         [](const auto& testInfo) { return "Channels" + std::to_string(testInfo.param); });

TEST_F(MidiMixerTest, SettersActOnlyOnAChange)
{
    ScriptedDevice::SoundCard(Api);
    // This device has no lines, so opening it by mistake would raise an error. The MIDI output
    // used below is mapped past it.
    Api.AddDevice("Second");
    ScriptedDevice::SoundCard(Api);
    Api.MapMidiOutput(MidiMapperId, 0);
    Api.MapMidiOutput(1, 2);
    TMidiMixer mixer(Api); // MidiDeviceID -1, Active wanted, nothing open
    EXPECT_TRUE(Api.Calls.empty());

    mixer.SetActive(true); // already the wanted state: nothing
    EXPECT_TRUE(Api.Calls.empty());
    mixer.SetActive(false); // nothing open: nothing to close
    EXPECT_TRUE(Api.Calls.empty());
    mixer.SetMidiDeviceID(1); // closed: only stored
    EXPECT_TRUE(Api.Calls.empty());

    // The SetActive(false) above makes the first of these calls a change, so it opens the mixer.
    // The second one finds the mixer active and does nothing.
    mixer.SetActive(true);
    mixer.SetActive(true);
    EXPECT_EQ(Api.CallsOf(Call::Open).size(), 1u);

    // The identifier it already has, so the open mixer is left alone.
    mixer.SetMidiDeviceID(1);
    EXPECT_EQ(Api.CallsOf(Call::Open).size(), 1u);

    mixer.SetMidiDeviceID(-1); // open: close, then open the new one
    const auto opens = Api.CallsOf(Call::Open);
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[1].DeviceId, MidiMapperId);
    EXPECT_EQ(Api.CallsOf(Call::Close).size(), 1u);
    EXPECT_TRUE(mixer.Active());
    EXPECT_EQ(Api.OpenHandles(), 1u);

    // Closes the handle at once, without waiting for the mixer to be destroyed.
    mixer.SetActive(false);
    EXPECT_FALSE(mixer.Active());
    EXPECT_EQ(Api.OpenHandles(), 0u);
}

TEST_F(MidiMixerTest, LoadingOpensOnlyWhenLoadedAndOnlyIfActiveIsWanted)
{
    ScriptedDevice::SoundCard(Api);
    {
        TMidiMixer mixer(Api);
        mixer.BeginLoading();
        mixer.SetMidiDeviceID(-2);
        // While loading, the wish is just recorded and the last one counts. Switching off and on
        // again therefore still leads to a single open in Loaded.
        mixer.SetActive(false);
        mixer.SetActive(true);
        EXPECT_TRUE(Api.Calls.empty());
        mixer.Loaded();
        EXPECT_EQ(Api.CallsOf(Call::Open).size(), 1u);
        EXPECT_TRUE(mixer.Active());
    }
    // The log still holds the calls of the first mixer, which would spoil the check for an empty
    // log at the end.
    Api.Calls.clear();
    TMidiMixer mixer(Api);
    mixer.BeginLoading();
    mixer.SetActive(false);
    mixer.Loaded();
    EXPECT_TRUE(Api.Calls.empty());
}

TEST_F(MidiMixerTest, AChangeNoticeRereadsTheControlAndRaisesOnControlChange)
{
    ScriptedDevice card = ScriptedDevice::SoundCard(Api);
    // The prompts are passed in so that an error during a notice has somewhere to be shown.
    TMidiMixer mixer(Api, &Prompts);
    OpenFirstMixer(mixer);
    std::vector<std::pair<TMidiMixer*, TMixerControlType>> raised;
    mixer.OnControlChange = [&](TMidiMixer& sender, TMixerControlType control) {
        raised.emplace_back(&sender, control);
    };

    // Opening has already read the controls, so the count afterwards is the baseline: a notice for
    // an unknown control must not add to it.
    const size_t reads = Api.CallsOf(Call::GetControlDetails).size();
    Api.Notify(9999);
    Api.Notify(0); // the identifier of no control, not even of an absent one
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(Api.CallsOf(Call::GetControlDetails).size(), reads);

    Api.SetValues(card.OutputMute->Record.ControlId, {1, 1});
    // Changing the scripted value tells the component nothing by itself. The notice makes it read
    // the control again, and the new value has to be stored once the handler has been raised.
    Api.Notify(card.OutputMute->Record.ControlId);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0], std::make_pair(&mixer, mctOutputMute));
    EXPECT_EQ(mixer.ControlValue(mctOutputMute), (MixerValue{1, 1}));

    // A failing re-read is shown like any handler's error and raises nothing.
    Api.Fail(Call::GetControlDetails, 5);
    Api.Notify(card.MidiVolume->Record.ControlId);
    EXPECT_EQ(raised.size(), 1u);
    // The error ends up in the prompts and does not leave Notify as an exception, which would have
    // failed the test.
    EXPECT_EQ(Prompts.Errors,
              QStringList{"Multimedia System Error 5 - Device handle is invalid in mixerGetControlDetails."});
}

struct MessageCase
{
    uint32_t Code;
    const char* Message;
};

class EMMErrorTest : public ::testing::TestWithParam<MessageCase>
{};

TEST_P(EMMErrorTest, FillsTheMessageFromTheCodeTables)
{
    EXPECT_EQ(EMMError::Message(GetParam().Code, "mixerSetControlDetails"), GetParam().Message);
}

// The codes sit on both sides of the edges: 1 and 20 have system texts while 0 and 21 are unknown,
// and 1024 and 1026 have mixer texts while 1023 and 1027 are unknown.
INSTANTIATE_TEST_SUITE_P(
    Codes, EMMErrorTest,
    ::testing::Values(
        MessageCase{0, "Multimedia Unknown Error 0 - Unknown error in mixerSetControlDetails"},
        MessageCase{1, "Multimedia System Error 1 - Unspecified error in mixerSetControlDetails"},
        MessageCase{12, "Multimedia System Error 12 - Handle being used simultaneously on another thread (eg "
                        "callback) in mixerSetControlDetails"},
        MessageCase{
            20, "Multimedia System Error 20 - Driver does not call DriverCallback in mixerSetControlDetails"},
        MessageCase{21, "Multimedia Unknown Error 21 - Unknown error in mixerSetControlDetails"},
        MessageCase{1023, "Multimedia Unknown Error 1023 - Unknown error in mixerSetControlDetails"},
        MessageCase{1024, "Multimedia Mixer Error 1024 - Invalid Mixer Line in mixerSetControlDetails"},
        MessageCase{1026, "Multimedia Mixer Error 1026 - Invalid Mixer Value in mixerSetControlDetails"},
        MessageCase{1027, "Multimedia Unknown Error 1027 - Unknown error in mixerSetControlDetails"}),
    [](const auto& testInfo) { return "Code" + std::to_string(testInfo.param.Code); });

// One mixer call that fails with a code, and what is left after the open. MixerStaysOpen is about
// the handle and not about Active: a failed open may keep its handle.
struct CallErrorCase
{
    const char* Name;
    Call Failing;
    MixerResult Code;
    const char* Message; // empty: Open succeeds
    bool MixerStaysOpen;
};

class MidiMixerCallErrorTest : public MidiMixerTest, public ::testing::WithParamInterface<CallErrorCase>
{};

TEST_P(MidiMixerCallErrorTest, ErrorsOfTheMixerCallsLeaveTheComponentInactive)
{
    ScriptedDevice::SoundCard(Api);
    // Scripted before the component exists, so the failure meets the calls made while opening.
    Api.Fail(GetParam().Failing, GetParam().Code);
    TMidiMixer mixer(Api);
    const auto [message, isMixerError] = OpenError(mixer);
    EXPECT_EQ(message, GetParam().Message);
    // Active exactly when no error was raised, which covers the two cases where the open succeeds
    // despite the failing call.
    EXPECT_EQ(mixer.Active(), message.empty());
    EXPECT_EQ(Api.OpenHandles(), GetParam().MixerStaysOpen ? 1u : 0u);
}

// Only a failing mixerOpen leaves no handle. A failing capabilities call leaves the name in the
// message empty, and a failing line query is reported as a missing line. In the control lookup,
// 1024 and 1025 mean that the control is absent and the open goes on, while 7 is raised as an
// error.
INSTANTIATE_TEST_SUITE_P(
    Calls, MidiMixerCallErrorTest,
    ::testing::Values(
        CallErrorCase{"OpenFails", Call::Open, 2,
                      "Multimedia System Error 2 - Device ID out of range in mixerOpen", false},
        CallErrorCase{"CapabilitiesFail", Call::GetDevCaps, 1, "Can't find audio output mixer line for ",
                      true},
        CallErrorCase{"LineInfoFails", Call::GetLineInfo, 1024,
                      "Can't find audio output mixer line for Scripted Audio", true},
        CallErrorCase{"LookUpFails", Call::GetLineControl, 7,
                      "Multimedia System Error 7 - Memory allocation error in mixerGetLineControls", true},
        CallErrorCase{"NoLineMeansAbsent", Call::GetLineControl, 1024, "", true},
        CallErrorCase{"NoControlMeansAbsent", Call::GetLineControl, 1025, "", true},
        CallErrorCase{"ReadFails", Call::GetControlDetails, 1026,
                      "Multimedia Mixer Error 1026 - Invalid Mixer Value in mixerGetControlDetails", true}),
    [](const auto& testInfo) { return std::string(testInfo.param.Name); });

TEST_F(MidiMixerTest, WriteErrorsNameTheWriteCall)
{
    ScriptedDevice::SoundCard(Api);
    TMidiMixer mixer(Api);
    OpenFirstMixer(mixer);
    // 1025 is an error here, though the control lookup takes the same code as a sign that the
    // control is absent. 21 has no text of its own and gets the unknown wording.
    for (const auto& [code, message] :
         {std::pair<MixerResult, const char*>{1025, "Multimedia Mixer Error 1025 - Invalid Mixer Control in "
                                                    "mixerSetControlDetails"},
          {21, "Multimedia Unknown Error 21 - Unknown error in mixerSetControlDetails"}}) {
        Api.Fail(Call::SetControlDetails, code);
        try {
            mixer.SetControlValue(mctOutputVolume, {1, 1});
            // Records the failure without leaving the test, so the second code is tried as well.
            ADD_FAILURE() << "no error for " << code;
        } catch (const EMMError& error) {
            EXPECT_STREQ(error.what(), message);
        }
        EXPECT_EQ(mixer.ControlValue(mctOutputVolume), (MixerValue{1, 1})); // stored before the write
    }
}

TEST_F(MidiMixerTest, ThePanelsMixerReportsAFailedOpenOnceAndGoesOn)
{
    // Build scripts the devices, Errors is the exact text expected on the error stream, and
    // VolumeWritten tells whether a later write reaches the mixer.
    struct Case
    {
        const char* Name;
        void (*Build)(ScriptedMixerApi&);
        const char* Errors;
        bool Active;
        bool VolumeWritten;
    };
    const Case cases[] = {
        {"sound card", [](ScriptedMixerApi& api) { ScriptedDevice::SoundCard(api); }, "", true, true},
        // The missing synthesizer line is worth a word only when the output volume is missing too.
        {"sound server", [](ScriptedMixerApi& api) { ScriptedDevice::SoundServer(api); }, "", false, true},
        {"no output volume",
         [](ScriptedMixerApi& api) {
             // Speakers with a mute and nothing else: the output volume is absent and so is the
             // synthesizer, which makes the failed open worth reporting.
             auto& device = api.AddDevice("Mute Only");
             api.AddControl(api.AddDestination(device, MixerTypes::DstSpeakers, 2), MixerTypes::ControlMute);
         },
         "Can't find MIDI output source line for Mute Only\n", false, false},
        {"no sound", [](ScriptedMixerApi&) {},
         "Multimedia System Error 2 - Device ID out of range in mixerOpen\n", false, false},
    };
    for (const Case& wanted : cases) {
        SCOPED_TRACE(wanted.Name);
        // A new API for each case, since the counts of opens and writes below are totals of its
        // log.
        ScriptedMixerApi api;
        wanted.Build(api);
        std::ostringstream errors;
        auto mixer = CreateMidiMixer1(api, &Prompts, errors);
        // A mixer is returned even when its open failed, so the caller has an object to use in
        // each case.
        ASSERT_NE(mixer, nullptr);
        EXPECT_EQ(errors.str(), wanted.Errors);
        EXPECT_EQ(mixer->Active(), wanted.Active);
        EXPECT_EQ(mixer->MidiDeviceID(), -2);
        // One open in each case: a failed one is not tried again.
        ASSERT_EQ(api.CallsOf(Call::Open).size(), 1u);
        EXPECT_EQ(api.CallsOf(Call::Open)[0].OpenBy, MixerOpenBy::MixerId);

        EXPECT_NO_THROW(mixer->SetControlValue(mctOutputVolume, {65534, 65534}));
        // The write reaches the mixer where the output volume was found, even if the component is
        // not active, as with the sound server. In the last two cases it is dropped without an
        // error.
        EXPECT_EQ(api.CallsOf(Call::SetControlDetails).size(), wanted.VolumeWritten ? 1u : 0u);
    }
    // The failures of opening go to the stream passed in and not to the prompts.
    EXPECT_TRUE(Prompts.Errors.isEmpty());
}

// The sound server's answers, as the mixer tells them, and what standard error gets: one plain
// sentence the first time there is none, whatever comes after; nothing while one answers.
TEST_F(MidiMixerTest, ThePanelsMixerSaysOnceThatThereIsNoSoundServer)
{
    // The whole stream is compared, so a repeated sentence fails: the fifth case answers false
    // three times and still expects the text once.
    const std::pair<std::vector<bool>, std::string> cases[] = {
        {{}, ""},
        {{true}, ""},
        {{true, true}, ""},
        {{false}, NoSoundServerText},
        {{false, false, true, false}, NoSoundServerText},
        {{true, false, true}, NoSoundServerText}, // a server that went away
    };
    for (const auto& [answers, said] : cases) {
        SCOPED_TRACE(::testing::PrintToString(answers));
        ScriptedMixerApi api;
        // This device has an output volume, so its missing synthesizer is not reported and the
        // stream stays empty until the first answer.
        ScriptedDevice::SoundServer(api);
        std::ostringstream errors;
        auto mixer = CreateMidiMixer1(api, &Prompts, errors);
        for (const bool answer : answers)
            api.AnswerServer(answer);
        EXPECT_EQ(errors.str(), said);
        EXPECT_NO_THROW(mixer->SetControlValue(mctOutputVolume, {100, 100})) << "the control stays usable";
    }
}

} // namespace
