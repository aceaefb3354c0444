/*
 * Jux devices are held against simulated units in two ways. The fixture class gives a shared
 * runner a list of models, a reference built from factory settings, a series of edit, store and
 * recall steps and a change made offline, then inspects the devices left in the core. The last two
 * tests send one table of edits through a second shared helper, once for a numbered model and once
 * for a lettered one, with a callback that checks the names the unit starts with. The helpers come
 * from the included headers; the Jux inputs and expectations are set here.
 */
#include "JuxDeviceFixture.h"
#include "JuxSimCopy.h"
#include "devices/DevSimEditReadBack.h"
#include "devices/DevSimFamilyRun.h"
#include "devices/DeviceCommandCases.h"

// A run of Jux models through the simulator program, read against the factory settings of the first of them. The
// document changes the level of input 2 offline.
class CJuxDeviceDevSimTest : public CJuxDeviceFixture
{
protected:
    // The list must hold at least one model, since front() on an empty vector is undefined. Order
    // matters too: the first entry decides which factory settings the whole run is compared with.
    void vRunModels(const std::vector<uint32_t>& aulModels)
    {
        // The offline change goes to index 1 of m_acChannelGain, which counts from 0, hence input
        // 2.
        vRunThroughTheProgram(m_cServices, m_cCore,
                              CDevSimFamily<CJuxDevice, CSimSectionedImage>{
                                  .aulModels = aulModels,
                                  .fnCopy = cCopyOf,
                                  .fnDifference = strFirstDifference,
                                  .cFresh = cOffered(CSimJuxUnit::cFactorySettings(aulModels.front())),
                                  .afnSteps = vecEditStoreAndRecall<CJuxDevice>(
                                      m_cCore, {8, CJuxDevice::CODE_PRESET_LIST, CJuxDevice::PRESET_LIST_SELECTION,
                                                CJuxDevice::CODE_STORE_PRESET, CJuxDevice::CODE_RECALL_PRESET}),
                                  .fnChangeOffline = [](CJuxDevice& cDevice, int32_t lLevel)
                                  { vSetBlockValue(cDevice.m_cProcObjs.m_acChannelGain[1], 0, VALUE_GAIN, lLevel); },
                              });
        // The steps include storing a preset, so afterwards each device in the core must show the
        // one at index 3 as present. The cast is to a reference: a device of another type throws
        // std::bad_cast instead of giving a null pointer to read through.
        for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
            EXPECT_EQ(dynamic_cast<CJuxDevice&>(*pcDevice).m_bPresetPresent[3], 1);
    }
};

// The models with numbered channels, four inputs or eight.
TEST_F(CJuxDeviceDevSimTest, EveryNumberedModelIsReadEditedStoredRecalledAndSentThroughTheSimulatorProgram)
{
    vRunModels({501, 506, 508});
}

// The models with lettered channels, four inputs or eight.
TEST_F(CJuxDeviceDevSimTest, EveryLetteredModelIsReadEditedStoredRecalledAndSentThroughTheSimulatorProgram)
{
    // Lettered units carry other factory names than numbered ones, "Input B" against "Input 2" for
    // the same channel, so a run of their own gives them a lettered reference, that of 511.
    vRunModels({511, 512, 513, 514, 521, 522, 523, 524, 525, 526});
}

// Every kind of edit the Jux editor makes: the unit keeps it, and a read of the unit brings it back over a document
// changed offline. The unit read first carries its factory names.
namespace
{
constexpr uint32_t JUX_NUMBERED_MODEL = 501;
constexpr uint32_t JUX_LETTERED_MODEL = 511;

const std::vector<CDevSimEditCase>& cJuxEdits()
{
    // Built on the first call and shared by both tests, so the returned reference stays valid.
    // Each row ends in two values that differ, such as -700 and -2500; with equal ones, a read
    // that brought nothing back would look the same as one that did. The name rows hold zeros
    // there and put their two texts after them.
    static const std::vector<CDevSimEditCase> cEdits = {
        {"input level", 1, 0, 0, 0, 0, VALUE_GAIN, -700, -2500},
        {"input mute", 1, 0, 1, 0, 0, VALUE_FLAG, 1, 0},
        {"input polarity", 2, 0, 2, 0, 0, VALUE_FLAG, 1, 0},
        {"output level", 9, 0, 0, 0, 0, VALUE_GAIN, -450, -2000},
        {"output mute", 10, 0, 1, 0, 0, VALUE_FLAG, 1, 0},
        {"second output level", 9, 13, 0, 0, 0, VALUE_GAIN, -300, -1000},
        {"local crosspoint level", 8, 1, 0, 0, 2, VALUE_GAIN, -600, -1500},
        {"local crosspoint mute", 8, 1, 1, 0, 0, VALUE_FLAG, 1, 0},
        {"network crosspoint level", 11, 12, 0, 0, 3, VALUE_GAIN, -900, -100},
        {"input delay", 0, 2, 0, 0, 0, VALUE_DELAY, 12000, 500},
        {"output delay", 12, 2, 0, 0, 0, VALUE_DELAY, 34000, 1000},
        {"input band gain", 0, 3, 1, 3, 0, VALUE_GAIN, 450, -300},
        {"input band frequency", 0, 3, 2, 5, 0, VALUE_FREQUENCY, 123400, 200000},
        {"input band Q", 1, 3, 3, 2, 0, VALUE_Q, 150, 500},
        {"input band type", 1, 3, 4, 0, 0, VALUE_MULTIPLE, 3, 4},
        {"input band bypass", 2, 3, 5, 4, 0, VALUE_FLAG, 1, 0},
        {"input high-pass frequency", 3, 3, 2, 8, 0, VALUE_FREQUENCY, 8000, 3000},
        {"output band gain", 8, 3, 1, 15, 0, VALUE_GAIN, -600, 300},
        {"output high-pass frequency", 13, 3, 2, 16, 0, VALUE_FREQUENCY, 9000, 4000},
        {"output low-pass frequency", 14, 3, 2, 17, 0, VALUE_FREQUENCY, 1500000, 1000000},
        {"output low-pass bypass", 14, 3, 5, 17, 0, VALUE_FLAG, 0, 1},
        {"limiter threshold", 15, 4, 0, 0, 0, VALUE_GAIN, -1000, -2000},
        {"limiter automatic", 12, 4, 5, 0, 0, VALUE_FLAG, 0, 1},
        {"compressor threshold", 2, 5, 0, 0, 0, VALUE_GAIN, 1000, -2000},
        {"compressor ratio", 2, 5, 1, 0, 0, VALUE_INTEGER, 4, 8},
        {"compressor attack", 3, 5, 2, 0, 0, VALUE_TIME, 20000, 60000},
        {"dynamic band gain", 0, 6, 1, 1, 0, VALUE_GAIN, 900, 1500},
        {"dynamic band threshold", 1, 6, 5, 0, 0, VALUE_GAIN, -1000, -2000},
        {"dynamic band bypass", 0, 6, 11, 0, 0, VALUE_FLAG, 0, 1},
        {"dynamic band frequency", 3, 6, 2, 1, 0, VALUE_FREQUENCY, 250000, 50000},
        {"input name", -1, 2, CJuxDevice::CODE_CHANNEL_NAME, 0, 0, VALUE_STRING, 0, 0, "Lectern", "Spare"},
        {"output name", -1, 10, CJuxDevice::CODE_CHANNEL_NAME, 0, 0, VALUE_STRING, 0, 0, "Balcony", "Unused"},
        {"device name", -1, 0, CJuxDevice::CODE_DEVICE_NAME, 0, 0, VALUE_STRING, 0, 0, "Main Hall", "Renamed"},
    };
    return cEdits;
}

// Handed to the read-back helper as a callback, so one function has to serve both models.
void vExpectFactoryNames(CJuxDevice& cDevice)
{
    // The names are read under the device's mutex, which is held until the last check is done.
    std::lock_guard cLock(cDevice.m_cMutex);
    // Just 511 itself counts as lettered. With another lettered model, such as 512, the numbered
    // names would be expected, so this test has to change along with the constant.
    const bool bLettered = cDevice.m_ulDeviceType == JUX_LETTERED_MODEL;
    // Inputs take indices 0 to 7 and outputs 8 to 15, so index 1 is the second input, 8 the first
    // output and 15 the last.
    EXPECT_EQ(strText(cDevice.m_cMemoryInfo.ucChannelNames[1], 12), bLettered ? "Input B" : "Input 2");
    EXPECT_EQ(strText(cDevice.m_cMemoryInfo.ucChannelNames[8], 12), bLettered ? "Output A" : "Output 1");
    EXPECT_EQ(strText(cDevice.m_cMemoryInfo.ucChannelNames[15], 12), bLettered ? "Output H" : "Output 8");
    EXPECT_EQ(strText(cDevice.m_cMemoryInfo.ucName, 64), "Current Settings");
}
} // namespace

TEST_F(CJuxDeviceFixture, EveryEditOfANumberedModelIsKeptByTheSimulatedUnitAndReadBack)
{
    vEditOfflineAndReadBack<CJuxDevice>(m_cServices, m_cCore, JUX_NUMBERED_MODEL, cJuxEdits(), vExpectFactoryNames);
}

TEST_F(CJuxDeviceFixture, EveryEditOfALetteredModelIsKeptByTheSimulatedUnitAndReadBack)
{
    vEditOfflineAndReadBack<CJuxDevice>(m_cServices, m_cCore, JUX_LETTERED_MODEL, cJuxEdits(), vExpectFactoryNames);
}
