/*
 * Runs the Rav device against a simulator program, in two ways. vRunModels takes a list of models
 * through reading, editing, storing, recalling and an offline change, then looks at the devices
 * left in the core. The edit table and vExpectFactoryNames serve the second way, where the edits
 * of one model go to the program and are read back over an offline change. Shared helpers drive
 * both, so the code here supplies the models, the values and the callbacks that know the device.
 */
#include "RavSimUnitFixture.h"
#include "devices/DevSimEditReadBack.h"
#include "devices/DevSimFamilyRun.h"
#include "devices/DeviceCommandCases.h"
#include "devices/rav/RavDeviceCodes.h"

namespace
{
using namespace RavDeviceCodes;

// These two numbers go in the same column of the edit table as OBJECT_GAIN and OBJECT_FILTER.
constexpr int32_t OBJECT_COMPRESSOR = 5;
constexpr int32_t OBJECT_DYNAMIC_EQ = 6;
// The name commands go with channel -1. For a channel name the object column then carries the
// channel, 2 or 9 in the table; for the device name it is 0.
constexpr int32_t COMMAND_DEVICE_NAME = 7;
constexpr int32_t COMMAND_CHANNEL_NAME = 20;

// The models of each kind of output names: their units carry different names from the factory.
const std::vector<uint32_t> NUMBERED_OUTPUT_MODELS = {201, 202, 204, 209, 215, 216, 217, 218, 220, 224, 239};
// No model may be in both lists, and neither list may be empty, because vRunModels takes its first
// entry as the pattern for the rest.
const std::vector<uint32_t> LETTERED_OUTPUT_MODELS = {206, 207, 210, 211, 213, 214, 221, 222, 225,
                                                      228, 230, 231, 232, 233, 236, 237, 242, 243};

// The document changes the level of input B offline.
void vRunModels(CScopedScriptedServices& cServices, CCore& cCore, const std::vector<uint32_t>& aulModels)
{
    // One set of factory settings, that of the first model, serves as the fresh state for the
    // whole list. Models with other factory names therefore need a run of their own: 201 leads the
    // numbered list, 206 the lettered one.
    vRunThroughTheProgram(cServices, cCore,
                          CDevSimFamily<CRavDevice, CSimRavImage>{
                              .aulModels = aulModels,
                              .fnCopy = cCopyOf,
                              .fnDifference = strFirstDifference,
                              .cFresh = cOffered(CSimRavImage::cFactorySettings(aulModels.front())),
                              .afnSteps = vecEditStoreAndRecall<CRavDevice>(
                                  cCore, {4, 17, RavDeviceCodes::PRESET_LIST_SELECTION, 12, 13}),
                              .fnChangeOffline = [](CRavDevice& cDevice, int32_t lLevel)
                              { vSetBlockValue(cDevice.m_cProcObjs.m_acChannelGain[1], 0, VALUE_GAIN, lLevel); },
                          });
    // The steps must have left the fourth preset (index 3) stored on each device. The cast to a
    // reference throws if the core holds a device of another kind.
    for (const std::unique_ptr<CDevice>& pcDevice : cCore.cGetDevices())
        EXPECT_NE(dynamic_cast<CRavDevice&>(*pcDevice).m_abPresetStored[3], 0);
}

// Each kind of edit the Rav editor makes, on channels of its own so that no two touch one block: inputs 0-3,
// outputs 4-11.
const std::vector<CDevSimEditCase>& cRavEdits()
{
    // A row gives the channel, object, command and index, then the kind of value and two values
    // that differ, so that one can't pass for the other. Name rows leave the numbers at 0 and use
    // the two texts. A channel may return with another block: channel 0 has a level, EQ band 2 and
    // a compressor. On outputs, filters 0 to 7 are EQ bands, 8 the high-pass and 9 the low-pass;
    // on inputs the high-pass is filter 6.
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
        {"input EQ frequency", 1, OBJECT_FILTER, FILTER_FREQUENCY, 4, 0, VALUE_FREQUENCY, 120000, 90000},
        {"input EQ Q", 2, OBJECT_FILTER, FILTER_Q, 0, 0, VALUE_Q, 150, 500},
        {"input EQ type", 3, OBJECT_FILTER, FILTER_TYPE, 5, 0, VALUE_MULTIPLE, 7, 8},
        {"input EQ bypass", 3, OBJECT_FILTER, FILTER_BYPASS, 1, 0, VALUE_FLAG, 1, 0},
        {"input high-pass", 0, OBJECT_FILTER, FILTER_FREQUENCY, 6, 0, VALUE_FREQUENCY, 8000, 4000},
        {"output EQ gain", 9, OBJECT_FILTER, FILTER_GAIN, 7, 0, VALUE_GAIN, -600, 200},
        {"output high-pass", 4, OBJECT_FILTER, FILTER_FREQUENCY, 8, 0, VALUE_FREQUENCY, 15000, 3000},
        {"output low-pass bypass", 5, OBJECT_FILTER, FILTER_BYPASS, 9, 0, VALUE_FLAG, 0, 1},
        {"output low-pass", 6, OBJECT_FILTER, FILTER_FREQUENCY, 9, 0, VALUE_FREQUENCY, 1200000, 800000},
        {"limiter threshold", 7, OBJECT_LIMITER, 0, 0, 0, VALUE_GAIN, 1000, -500},
        {"limiter automatic timing", 10, OBJECT_LIMITER, LIMITER_AUTO, 0, 0, VALUE_FLAG, 0, 1},
        {"compressor threshold", 0, OBJECT_COMPRESSOR, 0, 0, 0, VALUE_GAIN, -1000, 500},
        {"compressor ratio", 1, OBJECT_COMPRESSOR, 1, 0, 0, VALUE_INTEGER, 4, 8},
        {"compressor attack", 2, OBJECT_COMPRESSOR, 2, 0, 0, VALUE_TIME, 10000, 20000},
        {"compressor knee", 3, OBJECT_COMPRESSOR, 4, 0, 0, VALUE_GAIN, 800, 200},
        {"input DEQ gain", 0, OBJECT_DYNAMIC_EQ, 1, 1, 0, VALUE_GAIN, 900, 1500},
        {"input DEQ threshold", 2, OBJECT_DYNAMIC_EQ, 5, 0, 0, VALUE_GAIN, -500, -1500},
        {"input DEQ ratio", 3, OBJECT_DYNAMIC_EQ, 6, 1, 0, VALUE_INTEGER, 4, 12},
        {"output DEQ frequency", 5, OBJECT_DYNAMIC_EQ, 2, 0, 0, VALUE_FREQUENCY, 250000, 60000},
        {"output DEQ bypass", 9, OBJECT_DYNAMIC_EQ, 11, 1, 0, VALUE_FLAG, 0, 1},
        {"output DEQ release", 10, OBJECT_DYNAMIC_EQ, 8, 0, 0, VALUE_TIME, 300000, 900000},
        {"channel name", -1, 2, COMMAND_CHANNEL_NAME, 0, 0, VALUE_STRING, 0, 0, "Lectern", "Choir"},
        {"output name", -1, 9, COMMAND_CHANNEL_NAME, 0, 0, VALUE_STRING, 0, 0, "Fill L", "Delay 2"},
        {"device name", -1, 0, COMMAND_DEVICE_NAME, 0, 0, VALUE_STRING, 0, 0, "Stage Rack", "Booth"},
    };
    // The table is static, so the reference stays valid after the call.
    return cCases;
}

// The names a unit of the model carries from the factory, read into the device.
void vExpectFactoryNames(CRavDevice& cDevice, const char* pchFirstOutput, const char* pchLastOutput)
{
    // Held over all the reads, so that a thread which takes the same mutex can't change a name
    // between them.
    std::lock_guard cLock(cDevice.m_cMutex);
    EXPECT_EQ(cDevice.strGetChannelName(0).strGetString(), "Input A");
    EXPECT_EQ(cDevice.strGetChannelName(3).strGetString(), "Input D");
    // Channels 0 to 3 are the inputs, so the outputs begin at 4.
    EXPECT_EQ(cDevice.strGetChannelName(4).strGetString(), pchFirstOutput);
    // With eight outputs this is channel 11, with six it is channel 9.
    EXPECT_EQ(cDevice.strGetChannelName(4 + cDevice.ulGetNumOutputs() - 1).strGetString(), pchLastOutput);
}
} // namespace

TEST_F(CRavDeviceFixture, EveryModelWithNumberedOutputsIsReadEditedStoredRecalledAndSentThroughTheSimulatorProgram)
{
    vRunModels(m_cServices, m_cCore, NUMBERED_OUTPUT_MODELS);
}

TEST_F(CRavDeviceFixture, EveryModelWithLetteredOutputsIsReadEditedStoredRecalledAndSentThroughTheSimulatorProgram)
{
    vRunModels(m_cServices, m_cCore, LETTERED_OUTPUT_MODELS);
}

TEST_F(CRavDeviceFixture, EveryEditSentToTheSimulatorProgramComesBackInAReadOverAnOfflineChange)
{
    // The callback adds the factory names to what the edits check.
    vEditOfflineAndReadBack<CRavDevice>(m_cServices, m_cCore, 201, cRavEdits(),
                                        [](CRavDevice& cDevice)
                                        { vExpectFactoryNames(cDevice, "Output 1", "Output 8"); });
}

TEST_F(CRavDeviceFixture, AUnitWithLetteredOutputsNamesThemFromTheFactory)
{
    // With no edits in the list, the names are what this run is about.
    vEditOfflineAndReadBack<CRavDevice>(m_cServices, m_cCore, 206, {},
                                        [](CRavDevice& cDevice)
                                        { vExpectFactoryNames(cDevice, "Output A", "Output F"); });
}
