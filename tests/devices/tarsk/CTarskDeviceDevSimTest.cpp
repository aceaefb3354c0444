// Units of every Tarsk model run by the simulator program itself: the core finds and reads them whole, edits them,
// stores and recalls a preset on them and sends them its document; each time a new read finds what the copy holds.
#include "TarskDeviceFixture.h"
#include "TarskSimCopy.h"
#include "devices/DevSimProgram.h"
#include "devices/DeviceCommandCases.h"
#include "devices/tarsk/TarskCodes.h"

#include <chrono>
#include <functional>

using namespace std::chrono_literals;

namespace
{
constexpr uint32_t TARSK_MODELS[] = {502, 505, 507};
constexpr int32_t OUTPUT_GAIN = 0;
constexpr int32_t STORE = 11;
constexpr int32_t RECALL_SELECTED = 12;
constexpr int32_t SELECT_PRESET = 16;

class CTarskDevSimTest : public CTarskDeviceFixture
{
protected:
    void vSetOutputGain(CTarskDevice& cDevice, int32_t lOutput, int32_t lLevel)
    {
        vDispatch(cEdit(cDevice, lOutput, BlockCodes::OBJECT_GAIN, OUTPUT_GAIN, 0, 0, VALUE_GAIN, lLevel));
    }

    void vCommand(CTarskDevice& cDevice, int32_t lCode, int32_t lIndex, int32_t lValue)
    {
        vDispatch(cEdit(cDevice, -1, 0, lCode, lIndex, 0, VALUE_FLAG, lValue));
        m_cServices.cQueue().ulRunPending();
    }

    static std::vector<CSimTarskImage> vecCopies(const std::vector<CTarskDevice*>& vecDevices)
    {
        std::vector<CSimTarskImage> vecImages;
        for (CTarskDevice* pcDevice : vecDevices)
            vecImages.push_back(cCopyOf(*pcDevice));
        return vecImages;
    }

    // Goes offline and online again getting the settings from the units: each copy must come back as it was.
    void vExpectUnitsHold(CDevSimSession& cSession, const std::vector<CTarskDevice*>& vecDevices)
    {
        const std::vector<CSimTarskImage> vecHeld = vecCopies(vecDevices);
        cSession.vGoOffline();
        ASSERT_TRUE(cSession.bGoOnline(0));
        for (size_t ulUnit = 0; ulUnit < vecDevices.size(); ++ulUnit)
            EXPECT_EQ(strFirstDifference(cCopyOf(*vecDevices[ulUnit]), vecHeld[ulUnit]), "none") << "unit " << ulUnit;
    }

    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
};
} // namespace

TEST_F(CTarskDevSimTest, EveryModelIsReadEditedStoredRecalledAndSentThroughTheSimulatorProgram)
{
    std::vector<CSimFleetGroup> vecGroups;
    for (const uint32_t ulModel : TARSK_MODELS)
        vecGroups.push_back({1, ulModel});
    CDevSimProgram cProgram(m_cBlock, vecGroups, 110);
    ASSERT_TRUE(cProgram.bStarted()) << cProgram.strOutput();
    CDevSimSession cSession(m_cServices, m_cCore, m_cBlock, std::size(TARSK_MODELS));

    // Found and read whole: each copy is its unit's image.
    ASSERT_TRUE(cSession.bGoOnline(0));
    const std::vector<CTarskDevice*> vecDevices = cSession.vecDevices<CTarskDevice>();
    ASSERT_EQ(vecDevices.size(), std::size(TARSK_MODELS));
    for (size_t ulUnit = 0; ulUnit < vecDevices.size(); ++ulUnit)
    {
        EXPECT_EQ(vecDevices[ulUnit]->m_ulDeviceType, TARSK_MODELS[ulUnit]);
        EXPECT_EQ(strFirstDifference(cCopyOf(*vecDevices[ulUnit]), cOffered(CSimTarskImage::cFactorySettings())), "none")
            << "unit " << ulUnit;
    }

    // The first output's level (every output's on a type 507) edited and stored as preset 4, edited again, and the preset recalled, each step once the
    // unit has answered the last, as a user works.
    const std::function<void(CTarskDevice&)> afnSteps[] = {
        [this](CTarskDevice& cDevice)
        {
            vSetOutputGain(cDevice, 0, -1200);
            vCommand(cDevice, SELECT_PRESET, TarskCodes::PRESET_LIST_SELECTION, 3);
            vCommand(cDevice, STORE, 0, 1);
        },
        [this](CTarskDevice& cDevice) { vSetOutputGain(cDevice, 0, -300); },
        [this](CTarskDevice& cDevice) { vCommand(cDevice, RECALL_SELECTED, 0, 1); },
    };
    for (const auto& fnStep : afnSteps)
    {
        for (CTarskDevice* pcDevice : vecDevices)
            fnStep(*pcDevice);
        ASSERT_TRUE(cSession.bSettle());
    }
    for (CTarskDevice* pcDevice : vecDevices)
        EXPECT_TRUE(pcDevice->bIsPresetValid(3));
    {
        SCOPED_TRACE("after the recall");
        vExpectUnitsHold(cSession, vecDevices);
    }

    // The document, changed offline, sent.
    cSession.vGoOffline();
    for (CTarskDevice* pcDevice : vecDevices)
    {
        std::lock_guard cLock(pcDevice->m_cMutex);
        vSetBlockValue(pcDevice->m_cCurrentProcObjs.m_acOutputGain[2], 0, VALUE_GAIN, -2000);
    }
    ASSERT_TRUE(cSession.bGoOnline(1));
    SCOPED_TRACE("after the send");
    vExpectUnitsHold(cSession, vecDevices);
}
