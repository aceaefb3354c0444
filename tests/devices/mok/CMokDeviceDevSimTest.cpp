/*
 * Runs Mok devices against the simulator program, first model by model and then edit by edit. The
 * first test hands the models, a fresh image and the steps to a shared run, then looks at the
 * devices which that run left in the core. The second test gives a table of edits to a shared
 * helper for a single model, with a callback that checks names the edits leave alone. Both work on
 * the fixture's services and core, so they inspect the same state the helpers changed.
 */
#include "MokDeviceFixture.h"
#include "MokSimCopy.h"
#include "devices/DevSimEditReadBack.h"
#include "devices/DevSimFamilyRun.h"
#include "devices/DeviceCommandCases.h"
#include "devices/mok/MokDeviceCodes.h"

// Every Mok model. The document changes the level of input B offline.
TEST_F(CMokDeviceFixture, EveryModelIsReadEditedStoredRecalledAndSentThroughTheSimulatorProgram)
{
    // What is particular to Mok goes into this description, while the run itself is shared code.
    // The offline change writes value 0 of m_acChannelGain[1]; inputs count from 0, so index 1 is
    // input B.
    vRunThroughTheProgram(
        m_cServices, m_cCore,
        CDevSimFamily<CMokDevice, CSimMokImage>{
            .aulModels = {235, 240, 241, 301, 302, 303, 304, 305, 306, 311,
                          312, 313, 314, 315, 316, 317, 318, 320, 321, 322},
            .fnCopy = cCopyOf,
            .fnDifference = strFirstDifference,
            .cFresh = cOffered(CSimMokImage::cFactorySettings()),
            .afnSteps = vecEditStoreAndRecall<CMokDevice>(
                m_cCore, {4, CMokDevice::CODE_PRESET_LIST, MokDeviceCodes::PRESET_LIST_SELECTION, 13, 14}),
            .fnChangeOffline = [](CMokDevice& cDevice, int32_t lLevel)
            { vSetBlockValue(cDevice.m_cProcObjs.m_acChannelGain[1], 0, VALUE_GAIN, lLevel); },
        });
    // The steps count presets from 1 and the flags count from 0, so preset 4 is flag 3. The cast
    // to a reference throws std::bad_cast for a device of another class, which fails the test
    // instead of passing over the device.
    for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
        EXPECT_EQ(dynamic_cast<CMokDevice&>(*pcDevice).m_abPresetValid[3], 1);
}

namespace
{
using namespace BlockCodes;

constexpr int32_t OBJECT_COMPRESSOR = 5;
constexpr int32_t OBJECT_DYNAMIC_EQ = 6;
constexpr int32_t OBJECT_GRAPHIC_EQ = 11;
// In the table the name commands go with channel -1, and the field that holds an object number in
// the other rows picks the channel instead: 2 is an input, 9 an output.
constexpr int32_t COMMAND_DEVICE_NAME = 8;
constexpr int32_t COMMAND_CHANNEL_NAME = 21;

// Each kind of edit the Mok editor makes, on channels of its own so that no two touch one block: inputs 0-3,
// outputs 4-11.
const std::vector<CDevSimEditCase>& cMokEdits()
{
    // The two values of a row, or its two strings, always differ, so that one cannot pass for the
    // other when read back. A new row needs a block that no other row touches. Input 0 stands in
    // four rows, but for its level, EQ, compressor and DEQ, which are separate blocks.
    static const std::vector<CDevSimEditCase> cCases = {
        {"input level", 0, OBJECT_GAIN, GAIN_LEVEL, 0, 0, VALUE_GAIN, -650, 300},
        {"input mute", 1, OBJECT_GAIN, GAIN_MUTE, 0, 0, VALUE_FLAG, 1, 0},
        {"input polarity", 2, OBJECT_GAIN, GAIN_POLARITY, 0, 0, VALUE_FLAG, 1, 0},
        {"output level", 5, OBJECT_GAIN, GAIN_LEVEL, 0, 0, VALUE_GAIN, -900, -100},
        {"output mute", 6, OBJECT_GAIN, GAIN_MUTE, 0, 0, VALUE_FLAG, 1, 0},
        {"output polarity", 11, OBJECT_GAIN, GAIN_POLARITY, 0, 0, VALUE_FLAG, 1, 0},
        {"crosspoint level", 4, OBJECT_MATRIX, GAIN_LEVEL, 0, 2, VALUE_GAIN, -450, -1500},
        {"crosspoint mute", 7, OBJECT_MATRIX, GAIN_MUTE, 0, 0, VALUE_FLAG, 0, 1},
        {"input delay", 1, OBJECT_DELAY, 0, 0, 0, VALUE_DELAY, 2500, 700},
        {"output delay", 8, OBJECT_DELAY, 0, 0, 0, VALUE_DELAY, 12000, 400},
        {"input EQ gain", 0, OBJECT_FILTER, FILTER_GAIN, 2, 0, VALUE_GAIN, 450, -250},
        {"input EQ frequency", 1, OBJECT_FILTER, FILTER_FREQUENCY, 7, 0, VALUE_FREQUENCY, 120000, 90000},
        {"input high-pass", 2, OBJECT_FILTER, FILTER_FREQUENCY, 8, 0, VALUE_FREQUENCY, 8000, 4000},
        {"output EQ Q", 9, OBJECT_FILTER, FILTER_Q, 15, 0, VALUE_Q, 150, 500},
        {"output EQ type", 10, OBJECT_FILTER, FILTER_TYPE, 3, 0, VALUE_MULTIPLE, 7, 8},
        {"output high-pass", 4, OBJECT_FILTER, FILTER_FREQUENCY, 16, 0, VALUE_FREQUENCY, 15000, 3000},
        {"output low-pass bypass", 5, OBJECT_FILTER, FILTER_BYPASS, 17, 0, VALUE_FLAG, 0, 1},
        {"limiter threshold", 7, OBJECT_LIMITER, 0, 0, 0, VALUE_GAIN, 1000, -500},
        {"limiter automatic timing", 11, OBJECT_LIMITER, LIMITER_AUTO, 0, 0, VALUE_FLAG, 0, 1},
        {"compressor threshold", 0, OBJECT_COMPRESSOR, 0, 0, 0, VALUE_GAIN, -1000, 500},
        {"compressor ratio", 1, OBJECT_COMPRESSOR, 1, 0, 0, VALUE_INTEGER, 4, 8},
        {"compressor attack", 2, OBJECT_COMPRESSOR, 2, 0, 0, VALUE_TIME, 10000, 20000},
        {"compressor knee", 3, OBJECT_COMPRESSOR, 4, 0, 0, VALUE_GAIN, 800, 200},
        {"DEQ gain", 0, OBJECT_DYNAMIC_EQ, 1, 2, 0, VALUE_GAIN, 900, 1500},
        {"DEQ threshold", 2, OBJECT_DYNAMIC_EQ, 5, 0, 0, VALUE_GAIN, -500, -1500},
        {"DEQ ratio", 3, OBJECT_DYNAMIC_EQ, 6, 1, 0, VALUE_INTEGER, 4, 12},
        {"graphic EQ band", 1, OBJECT_GRAPHIC_EQ, 0, 5, 0, VALUE_GAIN, -450, 300},
        {"graphic EQ bypass", 2, OBJECT_GRAPHIC_EQ, 1, 0, 0, VALUE_FLAG, 1, 0},
        {"channel name", -1, 2, COMMAND_CHANNEL_NAME, 0, 0, VALUE_STRING, 0, 0, "Lectern", "Choir"},
        {"output name", -1, 9, COMMAND_CHANNEL_NAME, 0, 0, VALUE_STRING, 0, 0, "Fill L", "Delay 2"},
        {"device name", -1, 0, COMMAND_DEVICE_NAME, 0, 0, VALUE_STRING, 0, 0, "Stage Rack", "Booth"},
    };
    return cCases;
}
} // namespace

TEST_F(CMokDeviceFixture, EveryEditSentToTheSimulatorProgramComesBackInAReadOverAnOfflineChange)
{
    vEditOfflineAndReadBack<CMokDevice>(m_cServices, m_cCore, 301, cMokEdits(),
                                        [](CMokDevice& cDevice)
                                        {
                                            // Held over all four reads, so that they see one state
                                            // of the names against any thread that takes the same
                                            // mutex.
                                            std::lock_guard cLock(cDevice.m_cMutex);
                                            // The rows above rename channels 2 and 9 only, so
                                            // these four must keep their names. They also fix the
                                            // numbering: outputs start at channel 4, so channel 11
                                            // is Output 11 - 4 + 1 = 8.
                                            EXPECT_EQ(cDevice.strGetChannelName(0).strGetString(), "Input A");
                                            EXPECT_EQ(cDevice.strGetChannelName(3).strGetString(), "Input D");
                                            EXPECT_EQ(cDevice.strGetChannelName(4).strGetString(), "Output 1");
                                            EXPECT_EQ(cDevice.strGetChannelName(11).strGetString(), "Output 8");
                                        });
}
