/*
 * Supplies the shared simulator runs with what is particular to the Tarsk family. The first test
 * hands over the models, the factory image, the steps and an offline change, and then looks at the
 * stored presets of the devices in the core. The second hands over a table of edits and a final
 * check on the output names. The runs themselves live in the shared helpers, so a new model or a
 * new kind of edit is mostly a matter of extending the data here.
 */
#include "TarskDeviceFixture.h"
#include "TarskSimCopy.h"
#include "devices/DevSimEditReadBack.h"
#include "devices/DevSimFamilyRun.h"
#include "devices/DeviceCommandCases.h"
#include "devices/tarsk/TarskCodes.h"

// The first output's level is every output's on a type 507. The document changes the level of output 3 offline, of
// every output on a type 507, which keeps one level for all.
TEST_F(CTarskDeviceFixture, EveryModelIsReadEditedStoredRecalledAndSentThroughTheSimulatorProgram)
{
    // Designated initialisers must follow the order in which CDevSimFamily declares its members,
    // so a new entry has to go in at its proper place.
    vRunThroughTheProgram(
        m_cServices, m_cCore,
        CDevSimFamily<CTarskDevice, CSimTarskImage>{
            .aulModels = {502, 505, 507},
            .fnCopy = cCopyOf,
            .fnDifference = strFirstDifference,
            .cFresh = cOffered(CSimTarskImage::cFactorySettings()),
            .afnSteps =
                vecEditStoreAndRecall<CTarskDevice>(m_cCore, {0, 16, TarskCodes::PRESET_LIST_SELECTION, 11, 12}),
            .fnChangeOffline =
                [](CTarskDevice& cDevice, int32_t lLevel)
            {
                // The bound is the device's own output count, so a model with fewer outputs is not
                // written past its last one. Index 2 is output 3.
                for (uint32_t ulOutput = 0; ulOutput < cDevice.ulGetNumOutputs(); ++ulOutput)
                    if (ulOutput == 2 || cDevice.m_ulDeviceType == 507)
                        vSetBlockValue(cDevice.m_cProcObjs.m_acOutputGain[ulOutput], 0, VALUE_GAIN, lLevel);
            },
        });
    // The cast is to a reference, so a device of another type throws and fails the test instead of
    // being passed over.
    for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
        EXPECT_TRUE(dynamic_cast<CTarskDevice&>(*pcDevice).bIsPresetValid(3));
}

namespace
{
using namespace TarskCodes;

constexpr int32_t OBJECT_CROSSPOINT = 12;
constexpr int32_t OBJECT_EQ_GAIN = 13;
constexpr int32_t OBJECT_NETWORK_INPUT_GAIN = 14;
constexpr int32_t COMMAND_DEVICE_NAME = 8;
constexpr int32_t COMMAND_OUTPUT_NAME = 19;

// Each kind of edit the Tarsk editor makes, on outputs of their own so that no two touch one block.
const std::vector<CDevSimEditCase>& cTarskEdits()
{
    // Built on the first call and then shared, so the returned reference stays valid. Each row
    // gives two different values, or two names, so that one cannot be mistaken for the other.
    // Filter indices 0 to 15 are the EQ bands, 16 is the high-pass and 17 the low-pass. Output 2
    // appears twice, but for its polarity and for a network input gain, which are different
    // objects. A new row must likewise stay clear of the blocks already used.
    static const std::vector<CDevSimEditCase> cCases = {
        {"output level", 0, OBJECT_GAIN, GAIN_LEVEL, 0, 0, VALUE_GAIN, -650, 300},
        {"output mute", 1, OBJECT_GAIN, GAIN_MUTE, 0, 0, VALUE_FLAG, 1, 0},
        {"output polarity", 2, OBJECT_GAIN, GAIN_POLARITY, 0, 0, VALUE_FLAG, 1, 0},
        {"delay", 3, OBJECT_DELAY, 0, 0, 0, VALUE_DELAY, 2500, 700},
        {"EQ band gain", 4, OBJECT_FILTER, FILTER_GAIN, 3, 0, VALUE_GAIN, 450, -250},
        {"EQ band frequency", 5, OBJECT_FILTER, FILTER_FREQUENCY, 15, 0, VALUE_FREQUENCY, 120000, 90000},
        {"EQ band Q", 6, OBJECT_FILTER, FILTER_Q, 0, 0, VALUE_Q, 150, 500},
        {"EQ band bypass", 7, OBJECT_FILTER, FILTER_BYPASS, 8, 0, VALUE_FLAG, 1, 0},
        {"EQ band type", 8, OBJECT_FILTER, FILTER_TYPE, 2, 0, VALUE_MULTIPLE, 7, 8},
        {"high-pass", 9, OBJECT_FILTER, FILTER_FREQUENCY, 16, 0, VALUE_FREQUENCY, 8000, 4000},
        {"low-pass bypass", 10, OBJECT_FILTER, FILTER_BYPASS, 17, 0, VALUE_FLAG, 0, 1},
        {"limiter threshold", 11, OBJECT_LIMITER, 0, 0, 0, VALUE_GAIN, 1000, -500},
        {"limiter automatic timing", 12, OBJECT_LIMITER, LIMITER_AUTO, 0, 0, VALUE_FLAG, 0, 1},
        {"crosspoint level", 13, OBJECT_CROSSPOINT, GAIN_LEVEL, 0, 4, VALUE_GAIN, -450, -1500},
        {"crosspoint mute", 14, OBJECT_CROSSPOINT, GAIN_MUTE, 0, 0, VALUE_FLAG, 0, 1},
        {"EQ gain", 15, OBJECT_EQ_GAIN, GAIN_LEVEL, 0, 0, VALUE_GAIN, -300, 600},
        {"network input gain", 2, OBJECT_NETWORK_INPUT_GAIN, GAIN_LEVEL, 0, 0, VALUE_GAIN, -800, 200},
        {"output name", -1, 3, COMMAND_OUTPUT_NAME, 0, 0, VALUE_STRING, 0, 0, "Fill L", "Delay 2"},
        {"device name", -1, 0, COMMAND_DEVICE_NAME, 0, 0, VALUE_STRING, 0, 0, "Stage Rack", "Booth"},
    };
    return cCases;
}
} // namespace

TEST_F(CTarskDeviceFixture, EveryEditSentToTheSimulatorProgramComesBackInAReadOverAnOfflineChange)
{
    vEditOfflineAndReadBack<CTarskDevice>(m_cServices, m_cCore, TARSK_KOB, cTarskEdits(),
                                          [](CTarskDevice& cDevice)
                                          {
                                              // The lock is held until the lambda ends, so both
                                              // names are read from the same state of the device.
                                              // They are the first and the last output, the two
                                              // ends of the name table.
                                              std::lock_guard cLock(cDevice.m_cMutex);
                                              EXPECT_EQ(cDevice.strGetChannelName(0).strGetString(), "Output 1");
                                              EXPECT_EQ(cDevice.strGetChannelName(15).strGetString(), "Output 16");
                                          });
}
