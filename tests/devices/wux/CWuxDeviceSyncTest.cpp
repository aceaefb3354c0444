#include "devices/wux/CWuxDevice.h"

#include "WuxDeviceFixture.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimWuxUnit.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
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
        for (uint32_t ulSlot = 0; ulSlot < 8; ++ulSlot)
        {
            if (cA.m_cModuleSources[ulSlot] != cB.m_cModuleSources[ulSlot])
                return strSet + "module sources " + std::to_string(ulSlot);
            if (cA.m_cModules[ulSlot] == cB.m_cModules[ulSlot])
                continue;
            size_t ulByte = 0;
            while (ulByte < cA.m_cModules[ulSlot].size() && ulByte < cB.m_cModules[ulSlot].size() &&
                   cA.m_cModules[ulSlot][ulByte] == cB.m_cModules[ulSlot][ulByte])
                ++ulByte;
            return strSet + "module " + std::to_string(ulSlot) + " byte " + std::to_string(ulByte);
        }
        if (cA.m_achSourceSelects != cB.m_achSourceSelects)
            return strSet + "source selects";
        if (!(cA == cB))
            return strSet + "FIR";
    }
    return "none";
}

// The record a unit gives for current channel c, from the unit's layout: the level, and per band slot its status,
// display position and gain; every other field zero.
Bytes achChannelRecord(uint32_t ulChannel, int32_t lLevel, const std::vector<std::array<int32_t, 3>>& cBands)
{
    const bool bInput = ulChannel < 8;
    Bytes achRecord(bInput ? 456 : 552, 0);
    auto fnPut = [&achRecord](size_t ulOffset, int32_t lWord) { std::memcpy(achRecord.data() + ulOffset, &lWord, 4); };
    fnPut(0, static_cast<int32_t>(ulChannel));
    fnPut(12, lLevel);
    for (uint32_t ulBand = 0; ulBand < (bInput ? 8U : 16U); ++ulBand)
    {
        achRecord[32 + 24 * ulBand + 17] = 0xFF;
        fnPut(32 + 24 * ulBand + 20, -1);
    }
    for (const auto& aBand : cBands)
    {
        const size_t ulAt = 32 + 24 * static_cast<size_t>(aBand[0]);
        achRecord[ulAt + 17] = static_cast<uint8_t>(aBand[1]);
        fnPut(ulAt + 8, aBand[2]);
        fnPut(ulAt + 20, 0);
    }
    return achRecord;
}

// Everything but the current channels, which the unit reports in a record of its own layout.
CSimWuxUnit::CImage cWithoutCurrentChannels(CSimWuxUnit::CImage cImage)
{
    cImage[0].m_cChannels = {};
    return cImage;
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

    // Goes online in the mode and waits until every unit and its device agree, going online again with a unit
    // given up after its resends; false at the time-out. Sending: the unit holds the document. Reading: the
    // device's copy is the unit's, but for the current channels, which come in a record of the unit's layout.
    bool bAllMatch(uint32_t ulMode, const std::vector<CSimWuxUnit::CImage>& cExpected, std::chrono::seconds cTimeout)
    {
        for (CWuxDevice* pcDevice : m_cDevices)
            pcDevice->vGoOnline(m_cCore.cGetIOContext(), ulMode);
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
                    bIdle = cDevice.m_bOnline && !cDevice.m_bLoadingSettings && !cDevice.m_pcOutstandingMessage &&
                            cDevice.m_cMessageQueue.empty();
                    bDropped = !cDevice.m_bOnline && !cDevice.m_pcSocket;
                }
                if (bDropped)
                    cDevice.vGoOnline(m_cCore.cGetIOContext(), ulMode);
                else if (bIdle && strDifference(ulUnit, ulMode, cExpected[ulUnit]) == "none")
                {
                    abDone[ulUnit] = true;
                    ++ulDone;
                }
            }
        }
        for (size_t ulUnit = 0; ulUnit < m_cDevices.size(); ++ulUnit)
            if (!abDone[ulUnit])
                ADD_FAILURE() << "unit " << ulUnit << ": " << strDifference(ulUnit, ulMode, cExpected[ulUnit]);
        return ulDone == m_cDevices.size();
    }

    std::string strDifference(size_t ulUnit, uint32_t ulMode, const CSimWuxUnit::CImage& cExpected)
    {
        if (ulMode != 0)
            return strFirstDifference(m_cUnits[ulUnit]->cImage(), cExpected);
        return strFirstDifference(cWithoutCurrentChannels(cExpectedImage(*m_cDevices[ulUnit])),
                                  cWithoutCurrentChannels(cExpected));
    }

    // Each device differs: a level, a band in use, a renamed module and a stored preset of its own.
    static void vVary(CWuxDevice& cDevice, uint32_t ulUnit)
    {
        // As a document keeps it: the unit's firmware takes FIR configurations.
        cDevice.m_cDeviceInfo.ulFirmwareVersion = 10203004;
        CControlMessage cLevel;
        cLevel.m_lValue2 = -100 * static_cast<int32_t>(ulUnit + 1);
        cDevice.m_cProcObjs.m_acInputs[ulUnit].m_cGain.pcSetParameter(cLevel, false);
        CFilterDynObj& cBand = cDevice.m_cProcObjs.m_acOutputs[ulUnit].m_acEQ[3];
        cBand.vSetBandStatus(CFilterDynObj::BAND_IN_USE);
        cBand.vSetBandPosition(0);
        cDevice.m_acOutputLimits[ulUnit].m_acBands[3].m_lMinGain = -1000;
        cDevice.m_acModules[ulUnit].m_strName = "Unit " + std::to_string(ulUnit);
        cDevice.m_abPresetPresent[ulUnit * 11] = 1;
        std::strcpy(cDevice.m_acPresetMemoryInfo[ulUnit * 11].ucName, "Stored");
        cDevice.cGetImage(ulUnit * 11 + 1).m_acOutputs[7].m_cGain.pcSetParameter(cLevel, false);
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
    for (uint32_t ulUnit = 0; ulUnit < 8; ++ulUnit)
        vVary(*m_cDevices[ulUnit], ulUnit);
    m_pcFleet->vSpoilATenthBothWays();
    std::vector<CSimWuxUnit::CImage> cExpected;
    for (CWuxDevice* pcDevice : m_cDevices)
        cExpected.push_back(cExpectedImage(*pcDevice));
    EXPECT_TRUE(bAllMatch(1, cExpected, 90s));
}

TEST_F(CWuxDeviceSyncTest, EightUnitsGiveTheirSettingsThroughATenthOfFaultsBothWays)
{
    vStartUnits(8, 47);
    std::vector<CSimWuxUnit::CImage> cUnitImages;
    for (uint32_t ulUnit = 0; ulUnit < 8; ++ulUnit)
    {
        // A device outside the document stands in for what the unit holds.
        auto pcSource = std::make_unique<CWuxDevice>(&m_cCore, WUX_TYPE, 100 + ulUnit, "Source", MACAddress{});
        vVary(*pcSource, ulUnit);
        cUnitImages.push_back(cExpectedImage(*pcSource));
        m_cUnits[ulUnit]->vSetImage(cUnitImages.back());
        for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
        {
            std::vector<std::array<int32_t, 3>> cBands;
            if (ulChannel == 8 + ulUnit)
                cBands.push_back({3, 0, 250});
            const int32_t lLevel = ulChannel == ulUnit ? -100 * static_cast<int32_t>(ulUnit + 1) : 0;
            m_cUnits[ulUnit]->vSetChannelRecord(ulChannel, achChannelRecord(ulChannel, lLevel, cBands));
        }
        m_cDevices[ulUnit]->m_cDeviceInfo.ulFirmwareVersion = 10203004;
    }
    m_pcFleet->vSpoilATenthBothWays();
    EXPECT_TRUE(bAllMatch(0, cUnitImages, 90s));
    for (uint32_t ulUnit = 0; ulUnit < 8; ++ulUnit)
    {
        CWuxDevice& cDevice = *m_cDevices[ulUnit];
        CDeviceLock cLock(cDevice.m_cMutex);
        const CControlMessage cLevel(
            CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), static_cast<int32_t>(ulUnit), 0, 0, 0, 0));
        EXPECT_EQ(cDevice.cGetParameter(cLevel).m_lValue2, -100 * static_cast<int32_t>(ulUnit + 1));
        EXPECT_EQ(cDevice.m_cProcObjs.m_acOutputs[ulUnit].m_acEQ[3].ulGetBandPosition(), 0);
        EXPECT_EQ(cDevice.m_abPresetPresent[ulUnit * 11], 1);
    }
}

TEST_F(CWuxDeviceSyncTest, AFirmwareImageLoadsBlockByBlockAndEachInjectedFaultEndsTheUploadAndTellsTheUser)
{
    vStartUnits(1, 13);
    CWuxDevice& cDevice = *m_cDevices[0];
    // Whole blocks and one byte: blocks 0 to 2 of 512 bytes, then one of a single byte.
    Bytes achImage(512 * 3 + 1);
    for (size_t ulByte = 0; ulByte < achImage.size(); ++ulByte)
        achImage[ulByte] = static_cast<uint8_t>(ulByte * 7 + 3);
    // The family's name may stand anywhere in the path, a folder's name too.
    const std::string strFolder = m_cServices.cFolders().strGetAppSupportFolder() + "/Wux";
    std::filesystem::create_directories(strFolder);
    const std::string strImage = strFolder + "/update.bin";
    std::ofstream(strImage, std::ios::binary)
        .write(reinterpret_cast<const char*>(achImage.data()), static_cast<std::streamsize>(achImage.size()));
    const std::wstring strPath(strImage.begin(), strImage.end());
    const auto fnUploading = [&]
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        return cDevice.m_bFirmwareUpgradeActive;
    };
    const auto fnAlerts = [this]
    {
        m_cServices.cQueue().ulRunPending();
        std::vector<std::string> cTexts;
        for (const CQuestion& cAlert : m_cServices.cWindow().m_cAlerts)
            cTexts.push_back(cAlert.strInformative);
        m_cServices.cWindow().m_cAlerts.clear();
        return cTexts;
    };
    const auto fnIdle = [&]
    {
        m_cServices.cQueue().ulRunPending();
        std::lock_guard cLock(cDevice.m_cMutex);
        return cDevice.m_bOnline && !cDevice.m_bLoadingSettings && !cDevice.m_pcOutstandingMessage &&
               cDevice.m_cMessageQueue.empty();
    };
    const struct
    {
        const char* pchName;
        CSimFirmwarePlan cPlan;
        const char* pchAlert;
    } CASES[] = {
        {"completes", {0, -1, 0, -1}, nullptr},
        {"start refused", {5, -1, 0, -1}, "Firmware load failed, error code 5"},
        {"block refused", {0, 2, 3, -1}, "Firmware load failed, error code 3"},
        {"silence", {0, -1, 0, 1}, "Firmware load failed, the device stopped answering"},
    };
    for (const auto& cCase : CASES)
    {
        SCOPED_TRACE(cCase.pchName);
        const auto tDeadline = std::chrono::steady_clock::now() + 20s;
        // A unit given up after its silence is connected again.
        while (!fnIdle() && std::chrono::steady_clock::now() < tDeadline)
        {
            bool bDropped = false;
            {
                std::lock_guard cLock(cDevice.m_cMutex);
                bDropped = !cDevice.m_bOnline && !cDevice.m_pcSocket;
            }
            if (bDropped)
                cDevice.vGoOnline(m_cCore.cGetIOContext(), 1);
            m_cServices.cQueue().bRunUntil([] { return false; }, 20ms);
        }
        ASSERT_TRUE(fnIdle());
        CSimFirmwareReceiver& cReceiver = m_cUnits[0]->cFirmware();
        cReceiver.vSetPlan(cCase.cPlan);
        ASSERT_TRUE(cDevice.vStartFirmwareUpgrade(strPath));
        const auto tUploadDeadline = std::chrono::steady_clock::now() + 20s;
        const auto fnEnded = [&] { return !fnUploading() && (cCase.pchAlert != nullptr || cReceiver.bRebooted()); };
        while (!m_cServices.cQueue().bRunUntil(fnEnded, 5ms) && std::chrono::steady_clock::now() < tUploadDeadline)
        {
        }
        ASSERT_TRUE(fnEnded());
        if (cCase.pchAlert == nullptr)
        {
            EXPECT_EQ(cReceiver.achFirmware(), achImage);
            EXPECT_EQ(cDevice.ulGetFirmwareProgress(), CWuxDevice::FIRMWARE_PROGRESS_COMPLETE);
            EXPECT_TRUE(fnAlerts().empty());
            continue;
        }
        EXPECT_EQ(fnAlerts(), std::vector<std::string>{cCase.pchAlert});
        EXPECT_LT(cDevice.ulGetFirmwareProgress(), CWuxDevice::FIRMWARE_PROGRESS_COMPLETE);
        EXPECT_FALSE(cReceiver.bRebooted());
    }
    // Another family's image is refused before anything is sent.
    EXPECT_FALSE(cDevice.vStartFirmwareUpgrade(L"/tmp/Tarsk-Update.bin"));
    EXPECT_EQ(fnAlerts(), std::vector<std::string>{"Error : Incompatible firmware file, aborting"});
}
