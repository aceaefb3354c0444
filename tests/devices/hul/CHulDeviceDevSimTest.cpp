/*
 * Runs Hul devices against the simulator program and checks that what a device sends is what a
 * later read brings back. Both tests hand the sequence to shared templates and supply the Hul
 * parts: models, a table of edits, and callbacks for the steps particular to this family. In the
 * second test the values go from the table through the device to the unit, the document is then
 * changed offline, and the read has to replace those changes with the unit's values. The constants
 * and lHeldValue address parameters in the same terms as the table rows.
 */
#include "devices/DevSimEditReadBack.h"
#include "devices/DevSimFamilyRun.h"
#include "devices/DeviceCommandCases.h"
#include "devices/hul/HulDeviceFixture.h"
#include "devices/hul/HulSimCopy.h"

#include <algorithm>
#include <array>

// Every Hul model, two outputs or four. The document changes the level of input B offline.
TEST_F(CHulDeviceFixture, EveryModelIsReadEditedStoredRecalledAndSentThroughTheSimulatorProgram)
{
    // The offline change is made to channel 1, which is input B because the inputs come first. The
    // designated initialisers must stay in the order in which CDevSimFamily declares its members.
    vRunThroughTheProgram(m_cServices, m_cCore,
                          CDevSimFamily<CHulDevice, CSimHulUnit::CImage>{
                              .aulModels = {203, 205, 208, 219, 223, 226, 227, 229, 234, 238},
                              .fnCopy = cCopyOf,
                              .fnDifference = strFirstDifference,
                              .cFresh = cPresentSets(CSimHulUnit::cFactorySettings()),
                              .afnSteps = vecEditStoreAndRecall<CHulDevice>(m_cCore, {2, 13, 20, 8, 9}),
                              .fnChangeOffline = [](CHulDevice& cDevice, int32_t lLevel)
                              { vSetBlockValue(cDevice.m_cProcObjs.m_acChannelGain[1], 0, VALUE_GAIN, lLevel); },
                          });
    // Slots count from 0, so element 3 is the fourth preset. The cast is to a reference and throws
    // std::bad_cast for a device of another class, where a pointer cast would give null.
    for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
        EXPECT_NE(dynamic_cast<CHulDevice&>(*pcDevice).m_abPresetStored[3], 0);
}

namespace
{
using namespace BlockCodes;

// Object numbers for the table's object column, used beside those that come from BlockCodes.
constexpr int32_t OBJECT_COMPRESSOR = 5;
constexpr int32_t OBJECT_DYNAMIC_EQ = 6;
// In a row whose channel is -1 the command number stands in the parameter column, as with
// COMMAND_DEVICE_NAME.
constexpr int32_t COMMAND_DEVICE_NAME = 4;
constexpr int32_t COMMAND_CHANNEL_NAME = 5;
constexpr int32_t COMMAND_STORE = 8;
constexpr int32_t COMMAND_PRESET_ROW = 13;
constexpr int32_t COMMAND_RECALL_OPTION = 14;
constexpr int32_t COMMAND_SAMPLE_RATE = 15;
constexpr int32_t LIMITER_RELEASE = 2;
constexpr int32_t LIMITER_CLIP_THRESHOLD = 3;
constexpr int32_t DYNAMIC_FREQUENCY = 2;
constexpr int32_t DYNAMIC_BYPASS = 11;
// Outputs 3 and 4 of the four-output model (channels 4 and 5) are linked while the table edits: an edit of one
// reaches both, so the two never edit the same block.
constexpr std::array<uint8_t, 8> LINKED_MASKS = {1, 2, 4, 8, 1, 2, 0x0C, 0x0C};
// Inputs use the first four bytes and outputs the last four, each half counting its bits from 0.
// Here every byte holds just its own bit, so nothing is linked. In LINKED_MASKS the last two bytes
// are 0x0C, bits 2 and 3 of the output half, which joins outputs 3 and 4.
constexpr std::array<uint8_t, 8> OWN_MASKS = {1, 2, 4, 8, 1, 2, 4, 8};

// Each kind of edit the Hul editor makes on the four-output model: inputs 0-1, outputs 2-5. Preset 1, which the run
// stores first, takes the name and recall options.
const std::vector<CDevSimEditCase>& cHulEdits()
{
    // After the label a row gives channel, object, parameter, index and one further index, the
    // same order lHeldValue puts into its binding. Next come the value kind and two values: the
    // first is the one the unit must hold at the end, the second the offline one that the read
    // replaces. Name rows carry two strings instead. The two always differ, since equal values
    // would let a read that changed nothing pass. Output delay on channel 4, for instance, is 8000
    // against 400, and fnReadBack expects 8000.
    static const std::vector<CDevSimEditCase> cCases = {
        {"input level", 0, OBJECT_GAIN, GAIN_LEVEL, 0, 0, VALUE_GAIN, -650, 300},
        {"input mute", 1, OBJECT_GAIN, GAIN_MUTE, 0, 0, VALUE_FLAG, 1, 0},
        {"input polarity", 0, OBJECT_GAIN, GAIN_POLARITY, 0, 0, VALUE_FLAG, 1, 0},
        {"input delay", 1, OBJECT_DELAY, 0, 0, 0, VALUE_DELAY, 2500, 700},
        {"input EQ gain", 0, OBJECT_FILTER, FILTER_GAIN, 2, 0, VALUE_GAIN, 450, -250},
        {"input EQ frequency", 1, OBJECT_FILTER, FILTER_FREQUENCY, 5, 0, VALUE_FREQUENCY, 120000, 90000},
        {"input high-pass", 0, OBJECT_FILTER, FILTER_FREQUENCY, 6, 0, VALUE_FREQUENCY, 8000, 4000},
        {"compressor threshold", 0, OBJECT_COMPRESSOR, 0, 0, 0, VALUE_GAIN, -1000, 500},
        {"compressor ratio", 1, OBJECT_COMPRESSOR, 1, 0, 0, VALUE_INTEGER, 4, 8},
        {"compressor attack", 0, OBJECT_COMPRESSOR, 2, 0, 0, VALUE_TIME, 10000, 20000},
        {"compressor knee", 1, OBJECT_COMPRESSOR, 4, 0, 0, VALUE_GAIN, 800, 200},
        {"input DEQ gain", 0, OBJECT_DYNAMIC_EQ, 1, 1, 0, VALUE_GAIN, 900, 1500},
        {"input DEQ threshold", 1, OBJECT_DYNAMIC_EQ, 5, 0, 0, VALUE_GAIN, -500, -1500},
        {"input DEQ ratio", 0, OBJECT_DYNAMIC_EQ, 6, 0, 0, VALUE_INTEGER, 4, 12},
        {"output level", 2, OBJECT_GAIN, GAIN_LEVEL, 0, 0, VALUE_GAIN, -900, -100},
        {"output mute", 3, OBJECT_GAIN, GAIN_MUTE, 0, 0, VALUE_FLAG, 1, 0},
        {"output polarity", 5, OBJECT_GAIN, GAIN_POLARITY, 0, 0, VALUE_FLAG, 1, 0},
        {"crosspoint level", 2, OBJECT_MATRIX, GAIN_LEVEL, 0, 0, VALUE_GAIN, -450, -1500},
        {"crosspoint mute", 3, OBJECT_MATRIX, GAIN_MUTE, 0, 1, VALUE_FLAG, 1, 0},
        {"linked output delay", 4, OBJECT_DELAY, 0, 0, 0, VALUE_DELAY, 8000, 400},
        {"output EQ Q", 2, OBJECT_FILTER, FILTER_Q, 7, 0, VALUE_Q, 150, 500},
        {"output EQ type", 3, OBJECT_FILTER, FILTER_TYPE, 3, 0, VALUE_MULTIPLE, 7, 8},
        {"linked output high-pass", 4, OBJECT_FILTER, FILTER_FREQUENCY, 8, 0, VALUE_FREQUENCY, 15000, 3000},
        {"output low-pass bypass", 5, OBJECT_FILTER, FILTER_BYPASS, 9, 0, VALUE_FLAG, 0, 1},
        {"limiter threshold", 3, OBJECT_LIMITER, 0, 0, 0, VALUE_GAIN, 1000, -500},
        {"limiter release", 3, OBJECT_LIMITER, LIMITER_RELEASE, 0, 0, VALUE_MULTIPLE, 8, 24},
        {"limiter clip threshold", 2, OBJECT_LIMITER, LIMITER_CLIP_THRESHOLD, 0, 0, VALUE_GAIN, 800, 300},
        {"linked limiter automatic timing", 5, OBJECT_LIMITER, LIMITER_AUTO, 0, 0, VALUE_FLAG, 0, 1},
        {"linked output DEQ frequency", 5, OBJECT_DYNAMIC_EQ, DYNAMIC_FREQUENCY, 1, 0, VALUE_FREQUENCY, 300000, 150000},
        {"output DEQ bypass", 2, OBJECT_DYNAMIC_EQ, DYNAMIC_BYPASS, 0, 0, VALUE_FLAG, 0, 1},
        {"device name", -1, 0, COMMAND_DEVICE_NAME, 0, 0, VALUE_STRING, 0, 0, "Stage Rack", "Booth"},
        {"input name", -1, 1, COMMAND_CHANNEL_NAME, 0, 0, VALUE_STRING, 0, 0, "Lectern", "Choir"},
        {"output name", -1, 6, COMMAND_CHANNEL_NAME, 0, 0, VALUE_STRING, 0, 0, "Fill L", "Delay 2"},
        {"preset name", -1, 0, COMMAND_PRESET_ROW, 0, 0, VALUE_STRING, 0, 0, "Evening", "Matinee"},
        {"recall mutes the outputs", -1, 0, COMMAND_RECALL_OPTION, 0, 0, VALUE_FLAG, 1, 0},
        {"recall takes the matrix", -1, 0, COMMAND_RECALL_OPTION, 0, 2, VALUE_FLAG, 0, 1},
    };
    return cCases;
}

int32_t lHeldValue(CHulDevice& cDevice, int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex)
{
    // The lock is taken here, so callers must not already hold it; fnReadBack closes its own
    // locked scope before its first call.
    std::lock_guard cLock(cDevice.m_cMutex);
    const CControlMessage cRead = cDevice.cGetParameter(CControlMessage(
        CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel, lObject, lParameter, lIndex, 0)));
    // A gain travels in m_lValue2 and the other kinds in m_lValue, so reading one field for both
    // would compare the wrong number.
    return cRead.m_lValueKind == VALUE_GAIN ? cRead.m_lValue2 : cRead.m_lValue;
}
} // namespace

// Besides the table, the links, the sample rate and a stored preset go to the unit online; the document takes other
// links and rate offline, and the read brings the unit's back, the linked outputs holding each other's edits.
TEST_F(CHulDeviceFixture, EveryEditSentToTheSimulatorProgramComesBackInAReadOverAnOfflineChange)
{
    CDevSimExtraSteps<CHulDevice> cExtra;
    cExtra.fnOnline = [this](CHulDevice& cDevice)
    {
        // The links have to be in place before the table's edits, or an edit of channel 4 or 5
        // would stay on that channel and the checks in fnReadBack would fail.
        cDevice.vSetLinking(LINKED_MASKS);
        // One press takes the rate from the initial 96000 to the 48000 that fnReadBack expects.
        CDevSimUser::vPress(m_cCore, cDevice, COMMAND_SAMPLE_RATE);
        // The table's preset name and recall options need a stored preset to apply to.
        CDevSimUser::vPress(m_cCore, cDevice, COMMAND_STORE);
    };
    cExtra.fnOffline = [](CHulDevice& cDevice)
    {
        // The next lines write the device's fields directly, without going through a command, so
        // they hold its mutex themselves.
        std::lock_guard cLock(cDevice.m_cMutex);
        // The document now has no links while the unit still has them, so the comparison of masks
        // after the read can succeed only if the unit's masks came back.
        std::copy(OWN_MASKS.begin(), OWN_MASKS.end(), cDevice.m_cMemoryInfo.ucLinkMasks);
        cDevice.m_cDeviceInfo.ulSampleRate = 96000;
    };
    cExtra.fnReadBack = [](CHulDevice& cDevice)
    {
        {
            std::lock_guard cLock(cDevice.m_cMutex);
            EXPECT_TRUE(std::equal(LINKED_MASKS.begin(), LINKED_MASKS.end(), cDevice.m_cMemoryInfo.ucLinkMasks));
            EXPECT_EQ(cDevice.m_cDeviceInfo.ulSampleRate, 48000U);
        }
        // The table edits this delay on channel 4 and it is read here on channel 5. The high-pass
        // is checked the same way, while the limiter and dynamic EQ were edited on channel 5 and
        // are read on channel 4.
        EXPECT_EQ(lHeldValue(cDevice, 5, OBJECT_DELAY, 0, 0), 8000);
        EXPECT_EQ(lHeldValue(cDevice, 5, OBJECT_FILTER, FILTER_FREQUENCY, 8), 15000);
        EXPECT_EQ(lHeldValue(cDevice, 4, OBJECT_LIMITER, LIMITER_AUTO, 0), 0);
        EXPECT_EQ(lHeldValue(cDevice, 4, OBJECT_DYNAMIC_EQ, DYNAMIC_FREQUENCY, 1), 300000);
        // Polarity was set to 1 on channel 5. Channel 4 must still have 0, as the link does not
        // carry polarity across.
        EXPECT_EQ(lHeldValue(cDevice, 4, OBJECT_GAIN, GAIN_POLARITY, 0), 0) << "polarity stays with its channel";
    };
    vEditOfflineAndReadBack<CHulDevice>(
        m_cServices, m_cCore, HUL_4_OUTPUTS, cHulEdits(),
        [](CHulDevice& cDevice)
        {
            // These names and this rate are the state before any edit: the table renames an input
            // and an output, and fnOnline moves the rate to 48000.
            std::lock_guard cLock(cDevice.m_cMutex);
            EXPECT_EQ(cDevice.strGetChannelName(0).strGetString(), "Input A");
            EXPECT_EQ(cDevice.strGetChannelName(1).strGetString(), "Input B");
            EXPECT_EQ(cDevice.strGetChannelName(2).strGetString(), "Output 1");
            EXPECT_EQ(cDevice.strGetChannelName(5).strGetString(), "Output 4");
            EXPECT_EQ(cDevice.m_cDeviceInfo.ulSampleRate, 96000U);
        },
        cExtra);
}
