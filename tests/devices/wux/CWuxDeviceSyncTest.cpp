#include "devices/wux/CWuxDevice.h"

#include "WuxDeviceFixture.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimWuxUnit.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{
using Bytes = std::vector<uint8_t>;

// The payload of a built message behind its leading words.
Bytes achBody(const std::unique_ptr<CCommsMessage>& pcMessage, uint32_t ulHeadWords)
{
    const uint8_t* pchPayload = pcMessage->pchGetPayload();
    return Bytes(pchPayload + 4 * ulHeadWords, pchPayload + pcMessage->m_ulPayloadLength);
}

// What the unit should hold once the device has sent it the document: the current settings and every stored
// preset, laid out as the device's own builders lay them out. Presets ask for their source selects, which stay the
// unit's; with FIR mode 0 only an empty configuration goes.
CSimWuxUnit::CImage cExpectedImage(CWuxDevice& cDevice)
{
    CDeviceLock cLock(cDevice.m_cMutex);
    CSimWuxUnit::CImage cImage;
    for (uint32_t ulSet = 0; ulSet <= CWuxDevice::NUM_PRESETS; ++ulSet)
    {
        if (ulSet != 0 && cDevice.m_abPresetPresent[ulSet - 1] == 0)
            continue;
        CSimWuxUnit::CSettingsSet& cSet = cImage[ulSet];
        cSet.m_bPresent = ulSet != 0;
        cSet.m_achMemoryInfo = achBody(cDevice.pcBuildMemoryInfoMessage(ulSet), 2);
        for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
            cSet.m_cChannels[ulChannel] = achBody(cDevice.pcBuildChannelDataMessage(ulChannel, ulSet), 3);
        for (uint32_t ulOutput = 0; ulOutput < 8; ++ulOutput)
            cSet.m_cLimits[ulOutput] = achBody(cDevice.pcBuildChannelLimitsMessage(8 + ulOutput, ulSet), 3);
        for (uint32_t ulSlot = 0; ulSlot < 8; ++ulSlot)
        {
            cSet.m_cModules[ulSlot] = achBody(cDevice.pcBuildModuleInfoMessage(ulSlot, ulSet), 3);
            cSet.m_cModuleSources[ulSlot] = achBody(cDevice.pcBuildModuleSourcesMessage(ulSlot, ulSet), 3);
        }
        if (ulSet == 0)
            cSet.m_achSourceSelects = achBody(cDevice.pcBuildSourceSelectsMessage(0), 2);
        cSet.m_achFIRConfig = Bytes(CSimWuxUnit::FIR_CONFIG_SIZE, 0);
    }
    return cImage;
}

std::string strFirstDifference(const CSimWuxUnit::CImage& cLeft, const CSimWuxUnit::CImage& cRight)
{
    for (uint32_t ulSet = 0; ulSet <= CWuxDevice::NUM_PRESETS; ++ulSet)
    {
        const CSimWuxUnit::CSettingsSet& cA = cLeft[ulSet];
        const CSimWuxUnit::CSettingsSet& cB = cRight[ulSet];
        const std::string strSet = "set " + std::to_string(ulSet) + " ";
        if (cA.m_bPresent != cB.m_bPresent)
            return strSet + "present flag";
        if (cA.m_achMemoryInfo != cB.m_achMemoryInfo)
            return strSet + "memory information";
        if (cA.m_cChannels != cB.m_cChannels)
            return strSet + "channels";
        if (cA.m_cLimits != cB.m_cLimits)
            return strSet + "limits";
        if (cA.m_cModules != cB.m_cModules || cA.m_cModuleSources != cB.m_cModuleSources)
            return strSet + "modules";
        if (cA.m_achSourceSelects != cB.m_achSourceSelects)
            return strSet + "source selects";
        if (!(cA == cB))
            return strSet + "FIR";
    }
    return "none";
}

// Wux devices of the document pointed at a fleet of simulated Wux units.
class CWuxDeviceSyncTest : public CWuxDeviceFixture
{
protected:
    void vStartUnits(uint32_t ulUnits, uint32_t ulSeed)
    {
        m_pcFleet = std::make_unique<CSimFleet>(m_cBlock, ulUnits, WUX_TYPE, ulSeed);
        std::string strError;
        ASSERT_TRUE(m_pcFleet->bStart(strError)) << strError;
        for (uint32_t ulUnit = 0; ulUnit < ulUnits; ++ulUnit)
        {
            m_cUnits.push_back(std::make_unique<CSimWuxUnit>(m_pcFleet->cUnit(ulUnit)));
            CWuxDevice& cDevice = cAddWux();
            cDevice.vSetAddresses(m_cBlock.strUnitAddress(ulUnit), m_cBlock.strApplicationAddress());
            m_cDevices.push_back(&cDevice);
        }
    }

    void TearDown() override
    {
        for (CWuxDevice* pcDevice : m_cDevices)
            pcDevice->vGoOffline();
        if (m_pcFleet)
            m_pcFleet->vStop();
    }

    // Sends every device's document to its unit and waits until each unit holds it, going online again with a
    // unit given up after its resends; false at the time-out.
    bool bAllSent(std::chrono::seconds cTimeout)
    {
        std::vector<CSimWuxUnit::CImage> cExpected;
        for (CWuxDevice* pcDevice : m_cDevices)
        {
            cExpected.push_back(cExpectedImage(*pcDevice));
            pcDevice->vGoOnline(m_cCore.cGetIOContext(), 1);
        }
        const auto tDeadline = std::chrono::steady_clock::now() + cTimeout;
        std::vector<bool> abDone(m_cDevices.size(), false);
        size_t ulDone = 0;
        while (ulDone < m_cDevices.size() && std::chrono::steady_clock::now() < tDeadline)
        {
            m_cServices.cQueue().bRunUntil([] { return false; }, 20ms);
            for (size_t ulUnit = 0; ulUnit < m_cDevices.size(); ++ulUnit)
            {
                CWuxDevice& cDevice = *m_cDevices[ulUnit];
                if (abDone[ulUnit])
                    continue;
                bool bIdle = false;
                bool bDropped = false;
                {
                    std::lock_guard cLock(cDevice.m_cMutex);
                    bIdle = cDevice.m_bOnline && !cDevice.m_pcOutstandingMessage && cDevice.m_cMessageQueue.empty();
                    bDropped = !cDevice.m_bOnline && !cDevice.m_pcSocket;
                }
                if (bDropped)
                    cDevice.vGoOnline(m_cCore.cGetIOContext(), 1);
                else if (bIdle && m_cUnits[ulUnit]->cImage() == cExpected[ulUnit])
                {
                    abDone[ulUnit] = true;
                    ++ulDone;
                }
            }
        }
        for (size_t ulUnit = 0; ulUnit < m_cDevices.size(); ++ulUnit)
            if (!abDone[ulUnit])
                ADD_FAILURE() << "unit " << ulUnit << ": "
                              << strFirstDifference(m_cUnits[ulUnit]->cImage(), cExpected[ulUnit]);
        return ulDone == m_cDevices.size();
    }

    // Every device differs: a level, a band in use, a renamed module and a stored preset of its own.
    void vVaryDevices()
    {
        for (size_t ulUnit = 0; ulUnit < m_cDevices.size(); ++ulUnit)
        {
            CWuxDevice& cDevice = *m_cDevices[ulUnit];
            // As a document keeps it: the unit's firmware takes FIR configurations.
            cDevice.m_cDeviceInfo.ulFirmwareVersion = 10203004;
            CControlMessage cLevel;
            cLevel.m_lValue2 = -100 * static_cast<int32_t>(ulUnit + 1);
            cDevice.m_cProcObjs.m_acInputs[ulUnit].m_cGain.pcSetParameter(cLevel, false);
            CFilterDynObj& cBand = cDevice.m_cProcObjs.m_acOutputs[ulUnit].m_acEQ[3];
            cBand.vSetBandStatus(CFilterDynObj::BAND_IN_USE);
            cBand.vSetBandPosition(0);
            cDevice.m_acModules[ulUnit].m_strName = "Unit " + std::to_string(ulUnit);
            cDevice.m_abPresetPresent[ulUnit * 11] = 1;
            std::strcpy(cDevice.m_acPresetMemoryInfo[ulUnit * 11].ucName, "Stored");
            cDevice.cGetImage(ulUnit * 11 + 1).m_acOutputs[7].m_cGain.pcSetParameter(cLevel, false);
        }
    }

    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    std::unique_ptr<CSimFleet> m_pcFleet;
    std::vector<std::unique_ptr<CSimWuxUnit>> m_cUnits;
    std::vector<CWuxDevice*> m_cDevices;
};
} // namespace

TEST_F(CWuxDeviceSyncTest, EightUnitsTakeTheDocumentByteForByteThroughATenthOfFaultsBothWays)
{
    vStartUnits(8, 31);
    vVaryDevices();
    m_pcFleet->vSpoilATenthBothWays();
    EXPECT_TRUE(bAllSent(90s));
}
