/*
 * Runs the Wux device against a simulated unit and checks that settings survive the way there and
 * back. The first test describes the Wux family to a shared run that reads, edits, stores and
 * recalls. The second takes a table of edits, adds the EQ bands some of them need while online,
 * and hands both to a shared run that expects the edits back from the unit. The cases rely on one
 * another's channels staying apart, so a new case needs a block no other case touches.
 */
#include "WuxDeviceFixture.h"
#include "WuxSimCopy.h"
#include "devices/DevSimEditReadBack.h"
#include "devices/DevSimFamilyRun.h"
#include "devices/wux/WuxCodes.h"

// The current channels count as a read sees them, in the unit's record. The document changes the level of input B
// offline.
TEST_F(CWuxDeviceFixture, EveryModelIsReadEditedStoredRecalledAndSentThroughTheSimulatorProgram)
{
    // The family supplies what the shared run cannot know: the model, how to take a comparable
    // copy, how to name a difference and how to change a level offline. Both the device's copy and
    // the factory settings go through cAsRead, because two images can only be compared in the same
    // form.
    vRunThroughTheProgram(m_cServices, m_cCore,
                          CDevSimFamily<CWuxDevice, CSimWuxUnit::CImage>{
                              .aulModels = {WUX_TYPE},
                              .fnCopy = [](CWuxDevice& cDevice) { return cAsRead(cExpectedImage(cDevice)); },
                              .fnDifference = strFirstDifference,
                              .cFresh = cAsRead(cOffered(CSimWuxUnit::cFactorySettings())),
                              .afnSteps = vecEditStoreAndRecall<CWuxDevice>(m_cCore, {8, 19, 100, 14, 15}),
                              .fnChangeOffline = [](CWuxDevice& cDevice, int32_t lLevel)
                              { vSetBlockValue(cDevice.m_cProcObjs.m_acInputs[1].m_cGain, 0, VALUE_GAIN, lLevel); },
                          });
    // After the run each device must list preset 3 as stored. The cast to a reference throws if
    // the core holds a device of another type.
    for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
        EXPECT_EQ(dynamic_cast<CWuxDevice&>(*pcDevice).m_abPresetPresent[3], 1);
}

namespace
{
using namespace WuxCodes;

// Takes the place of a channel number in the edits of module slots; the slot itself is then in the
// index word.
constexpr int32_t MODULE = CWuxDevice::MODULE_LEVEL_CHANNEL;
constexpr int32_t OBJECT_COMPRESSOR = CWuxDevice::OBJECT_COMPRESSOR;
constexpr int32_t OBJECT_DEQ = CWuxDevice::OBJECT_DEQ;
constexpr int32_t OBJECT_LIMITER = CWuxDevice::OBJECT_LIMITER;
constexpr int32_t OBJECT_SOURCE = CWuxDevice::OBJECT_SOURCE_SELECT;
constexpr int32_t OBJECT_TEXTS = CWuxDevice::OBJECT_MODULE_TEXTS;
constexpr int32_t COMMAND_GROUP_3_SOURCE = 60;
// Parameter numbers inside the limiter block, used in the third column of the edit table.
constexpr int32_t LIMITER_CROSSOVER = 0;
constexpr int32_t LIMITER_THRESHOLD = 1;
constexpr int32_t LIMITER_DUAL_BAND = 12;

// The channels that get an EQ band of a type before the edits, so that display position 0 is a band there; on the
// others it is the high-pass filter. A type of 0 would be the value the add command already answers.
constexpr std::pair<int32_t, int32_t> BANDS_ADDED[] = {{0, 2}, {1, 7}, {2, 9}, {11, 7}, {12, 7}};

// Each kind of edit the Wux editor sends its unit, on channels of its own so that no two touch one block: inputs
// 0-7, outputs 8-15, module slots by the index word. The unit reports a channel's first four mixer entries, so the
// mixer and source edits stay among them.
const std::vector<CDevSimEditCase>& cWuxEdits()
{
    // Each row gives name, channel, object, parameter, index, sub-index, kind of value and two
    // values; text edits leave the numbers at 0 and give two texts. The two must differ, as -650
    // and 300 do for the input level, or a read that brought nothing back would look like one that
    // did. Index 0 of the filters is the added band on channels 0, 1, 2, 11 and 12 but the
    // high-pass on 4 and 13, and index 1 on channel 14 is the low-pass.
    static const std::vector<CDevSimEditCase> cCases = {
        {"input level", 0, OBJECT_GAIN, GAIN_LEVEL, 0, 0, VALUE_GAIN, -650, 300},
        {"input mute", 1, OBJECT_GAIN, GAIN_MUTE, 0, 0, VALUE_FLAG, 1, 0},
        {"input polarity", 2, OBJECT_GAIN, GAIN_POLARITY, 0, 0, VALUE_FLAG, 1, 0},
        {"input delay", 3, OBJECT_DELAY, 0, 0, 0, VALUE_DELAY, 2500, 700},
        {"input mixer level", 3, OBJECT_MATRIX, GAIN_LEVEL, 0, 2, VALUE_GAIN, -450, -1500},
        {"input mixer mute", 4, OBJECT_MATRIX, GAIN_MUTE, 0, 1, VALUE_FLAG, 1, 0},
        {"input EQ gain", 0, OBJECT_FILTER, FILTER_GAIN, 0, 0, VALUE_GAIN, 450, -250},
        {"input EQ frequency", 1, OBJECT_FILTER, FILTER_FREQUENCY, 0, 0, VALUE_FREQUENCY, 120000, 90000},
        {"input EQ type", 2, OBJECT_FILTER, FILTER_TYPE, 0, 0, VALUE_MULTIPLE, 7, 8},
        {"input high-pass", 4, OBJECT_FILTER, FILTER_FREQUENCY, 0, 0, VALUE_FREQUENCY, 8000, 4000},
        {"compressor threshold", 0, OBJECT_COMPRESSOR, 0, 0, 0, VALUE_GAIN, -1000, 500},
        {"compressor ratio", 1, OBJECT_COMPRESSOR, 1, 0, 0, VALUE_INTEGER, 4, 8},
        {"compressor attack", 2, OBJECT_COMPRESSOR, 2, 0, 0, VALUE_TIME, 10000, 20000},
        {"compressor knee", 3, OBJECT_COMPRESSOR, 4, 0, 0, VALUE_GAIN, 800, 200},
        {"DEQ gain", 0, OBJECT_DEQ, 1, 2, 0, VALUE_GAIN, 900, 1500},
        {"DEQ threshold", 2, OBJECT_DEQ, 5, 0, 0, VALUE_GAIN, -500, -1500},
        {"DEQ ratio", 3, OBJECT_DEQ, 6, 1, 0, VALUE_INTEGER, 4, 12},
        {"DEQ frequency", 4, OBJECT_DEQ, 2, 0, 0, VALUE_FREQUENCY, 250000, 50000},
        {"input source", 5, OBJECT_SOURCE, SELECT_SOURCE, 1, 0, VALUE_MULTIPLE, 4, 2},
        {"input source type", 6, OBJECT_SOURCE, SELECT_SOURCE_TYPE, 2, 0, VALUE_MULTIPLE, 3, 2},
        {"output level", 8, OBJECT_GAIN, GAIN_LEVEL, 0, 0, VALUE_GAIN, -900, -100},
        {"output mute", 9, OBJECT_GAIN, GAIN_MUTE, 0, 0, VALUE_FLAG, 1, 0},
        {"output polarity", 15, OBJECT_GAIN, GAIN_POLARITY, 0, 0, VALUE_FLAG, 1, 0},
        {"output delay", 10, OBJECT_DELAY, 0, 0, 0, VALUE_DELAY, 12000, 400},
        {"crosspoint level", 8, OBJECT_MATRIX, GAIN_LEVEL, 0, 3, VALUE_GAIN, -450, -1500},
        {"crosspoint mute", 9, OBJECT_MATRIX, GAIN_MUTE, 0, 0, VALUE_FLAG, 0, 1},
        {"output EQ Q", 11, OBJECT_FILTER, FILTER_Q, 0, 0, VALUE_Q, 150, 500},
        {"output EQ bypass", 12, OBJECT_FILTER, FILTER_BYPASS, 0, 0, VALUE_FLAG, 1, 0},
        {"output high-pass", 13, OBJECT_FILTER, FILTER_FREQUENCY, 0, 0, VALUE_FREQUENCY, 15000, 3000},
        {"output low-pass bypass", 14, OBJECT_FILTER, FILTER_BYPASS, 1, 0, VALUE_FLAG, 0, 1},
        {"limiter threshold", 10, OBJECT_LIMITER, LIMITER_THRESHOLD, 0, 0, VALUE_GAIN, 1000, -500},
        {"limiter automatic timing", 11, OBJECT_LIMITER, WuxCodes::LIMITER_AUTO, 0, 0, VALUE_FLAG, 0, 1},
        {"limiter dual band", 12, OBJECT_LIMITER, LIMITER_DUAL_BAND, 0, 0, VALUE_MULTIPLE, 1, 0},
        {"limiter crossover", 15, OBJECT_LIMITER, LIMITER_CROSSOVER, 0, 0, VALUE_FREQUENCY, 400000, 300000},
        {"output source type", 10, OBJECT_SOURCE, SELECT_SOURCE_TYPE, 3, 0, VALUE_MULTIPLE, 3, 6},
        {"module level", MODULE, OBJECT_GAIN, GAIN_LEVEL, 1, 0, VALUE_GAIN, -600, 300},
        {"module mute", MODULE, OBJECT_GAIN, GAIN_MUTE, 2, 0, VALUE_FLAG, 1, 0},
        {"module delay", MODULE, OBJECT_DELAY, 0, 3, 0, VALUE_DELAY, 1500, 800},
        {"module name", MODULE, OBJECT_TEXTS, CWuxDevice::MODULE_NAME, 4, 0, VALUE_STRING, 0, 0, "Mains", "Fills"},
        {"source group 1 type", -1, 0, COMMAND_FIRST_GROUP_TYPE, 2, 0, VALUE_MULTIPLE, 3, 2},
        {"source group 3 source", -1, 0, COMMAND_GROUP_3_SOURCE, 9, 0, VALUE_MULTIPLE, 5, 3},
        {"module source type", -1, 3, COMMAND_MODULE_SOURCE_TYPE, 1, 0, VALUE_MULTIPLE, 6, 3},
        {"module source", -1, 5, COMMAND_MODULE_SOURCE, 0, 0, VALUE_MULTIPLE, 4, 6},
        {"input name", -1, 2, COMMAND_RENAME_CHANNEL, 0, 0, VALUE_STRING, 0, 0, "Lectern", "Choir"},
        // The names record carries the start of the first output's name only: a short name fits.
        {"output name", -1, 8, COMMAND_RENAME_CHANNEL, 0, 0, VALUE_STRING, 0, 0, "Sub", "Fill"},
        {"device name", -1, 0, COMMAND_RENAME_UNIT, 0, 0, VALUE_STRING, 0, 0, "Stage Rack", "Booth"},
    };
    // The table is static, so it is built on the first call and the returned reference stays
    // valid.
    return cCases;
}
} // namespace

TEST_F(CWuxDeviceFixture, EveryEditSentToTheSimulatorProgramComesBackInAReadOverAnOfflineChange)
{
    CDevSimExtraSteps<CWuxDevice> cExtra;
    // A band added online, as the editor's add button does, which the unit keeps.
    cExtra.fnOnline = [this](CWuxDevice& cDevice)
    {
        // The bands must exist before the filter edits are made. Without the one on channel 0, the
        // edit "input EQ gain" at index 0 would reach the high-pass instead.
        for (const auto& [lChannel, lType] : BANDS_ADDED)
        {
            // For this command the channel travels in the object word while the channel word is
            // -1, as with the rename commands in the table. The type of the band is the value.
            CControlMessage cAdd(
                CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, lChannel, WuxCodes::COMMAND_ADD_BAND, 0, 0));
            cAdd.m_lValueKind = VALUE_MULTIPLE;
            cAdd.m_lValue = lType;
            // The call needs a list to collect areas in; the test does not look at it.
            std::vector<CXPRect> cRects;
            m_cCore.vHandleControlMessage(cAdd, cRects, nullptr, true, false, true);
        }
    };
    // The function passed in checks the channel names, and cExtra adds the bands.
    vEditOfflineAndReadBack<CWuxDevice>(
        m_cServices, m_cCore, WUX_TYPE, cWuxEdits(),
        [](CWuxDevice& cDevice)
        {
            // The device's mutex is held while the names are read. They are the first and last of
            // inputs 0-7 and of outputs 8-15, so a list shifted by one would show. "Output 1" can
            // hold only as long as the table's rename of channel 8 has not reached this device.
            std::lock_guard cLock(cDevice.m_cMutex);
            EXPECT_EQ(cDevice.strGetChannelName(0).strGetString(), "Input A");
            EXPECT_EQ(cDevice.strGetChannelName(7).strGetString(), "Input H");
            EXPECT_EQ(cDevice.strGetChannelName(8).strGetString(), "Output 1");
            EXPECT_EQ(cDevice.strGetChannelName(15).strGetString(), "Output 8");
        },
        cExtra);
}
