#include "JuxDeviceFixture.h"
#include "devices/CommsMessageIDs.h"
#include "devices/MemoryInfoFixture.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimJuxUnit.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

using namespace std::chrono_literals;

namespace
{
using Bytes = std::vector<uint8_t>;
constexpr uint32_t JUX_TYPE = 501;

// One section (or the memory information) of a settings set as the device would send it.
Bytes achSection(const CJuxDevice& cDevice, uint32_t ulPreset, uint32_t ulSection)
{
    const std::unique_ptr<CCommsMessage> pcMessage = cDevice.pcBuildPresetDataMessage(ulPreset, ulSection);
    const uint8_t* pchPayload = pcMessage->pchGetPayload();
    const uint32_t ulSkip = ulSection == CJuxDevice::SECTION_MEMORY_INFO ? 8 : 12;
    return Bytes(pchPayload + ulSkip, pchPayload + pcMessage->m_ulPayloadLength);
}

// The device's copy laid out as the unit holds it.
CSimSectionedImage cCopyOf(CJuxDevice& cDevice)
{
    std::lock_guard cLock(cDevice.m_cMutex);
    CSimSectionedImage cCopy = CSimJuxUnit::cEmptyImage();
    for (uint32_t ulSet = 0; ulSet <= CJuxDevice::NUM_PRESETS; ++ulSet)
    {
        CSimSectionedImage::CSettingsSet& cSet = cCopy.cSet(ulSet);
        cSet.m_bStored = ulSet == 0 || cDevice.m_bPresetPresent[ulSet - 1] != 0;
        if (!cSet.m_bStored)
            continue;
        for (uint32_t ulSection = 0; ulSection < CJuxDevice::NUM_SECTIONS; ++ulSection)
            cSet.m_cSections[ulSection] = achSection(cDevice, ulSet, ulSection);
        const Bytes achInfo = achSection(cDevice, ulSet, CJuxDevice::SECTION_MEMORY_INFO);
        std::copy(achInfo.begin(), achInfo.end(), cSet.m_achMemoryInfo.begin());
    }
    return cCopy;
}

// Where two images first differ in the sets that the send writes, to make a failure readable; empty when equal.
std::string strSetDifference(const CSimSectionedImage& cLeft, const CSimSectionedImage& cRight)
{
    for (uint32_t ulSet = 0; ulSet <= CJuxDevice::NUM_PRESETS; ++ulSet)
    {
        const CSimSectionedImage::CSettingsSet& cA = cLeft.cSet(ulSet);
        const CSimSectionedImage::CSettingsSet& cB = cRight.cSet(ulSet);
        const std::string strSet = "set " + std::to_string(ulSet);
        if (cA.m_bStored != cB.m_bStored)
            return strSet + " stored flag";
        if (cA.m_achMemoryInfo != cB.m_achMemoryInfo)
            return strSet + " memory information";
        for (uint32_t ulSection = 0; ulSection < CJuxDevice::NUM_SECTIONS; ++ulSection)
            if (cA.m_cSections[ulSection] != cB.m_cSections[ulSection])
                return strSet + " section " + std::to_string(ulSection);
    }
    return "";
}

// A core with Jux devices pointed at simulated units on this process's loopback block.
class CJuxSyncFixture : public CJuxDeviceFixture
{
protected:
    void vStartUnits(uint32_t ulUnits, uint32_t ulSeed)
    {
        m_pcFleet = std::make_unique<CSimFleet>(m_cBlock, ulUnits, JUX_TYPE, ulSeed);
        std::string strError;
        ASSERT_TRUE(m_pcFleet->bStart(strError)) << strError;
        for (uint32_t ulUnit = 0; ulUnit < ulUnits; ++ulUnit)
        {
            CJuxDevice& cDevice = cAddJux();
            cDevice.vSetAddresses(m_cBlock.strUnitAddress(ulUnit), m_cBlock.strApplicationAddress());
            m_cDevices.push_back(&cDevice);
            m_cUnits.push_back(std::make_unique<CSimJuxUnit>(m_pcFleet->cUnit(ulUnit)));
        }
    }

    void TearDown() override
    {
        for (CJuxDevice* pcDevice : m_cDevices)
            pcDevice->vGoOffline();
        if (m_pcFleet)
            m_pcFleet->vStop();
    }

    static bool bIdle(CJuxDevice& cDevice)
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        return cDevice.m_bOnline && !cDevice.m_bLoadingSettings && !cDevice.m_pcOutstandingMessage &&
               cDevice.m_cMessageQueue.empty();
    }

    // The unit holds the document's current settings and its stored presets, byte for byte.
    bool bUnitHoldsDocument(uint32_t ulUnit)
    {
        return strSetDifference(m_cUnits[ulUnit]->cImage(), cCopyOf(*m_cDevices[ulUnit])).empty();
    }

    // Runs the main-thread queue until every unit is done; a device whose connection gave up goes online
    // again, as the next discovery answer would make it. The units that never got done.
    std::vector<uint32_t> vecUnfinished(uint32_t ulMode, const std::function<bool(uint32_t)>& fnDone,
                                        std::chrono::seconds cTimeout)
    {
        std::vector<uint32_t> vecLeft;
        for (uint32_t ulUnit = 0; ulUnit < m_cDevices.size(); ++ulUnit)
            vecLeft.push_back(ulUnit);
        const auto tDeadline = std::chrono::steady_clock::now() + cTimeout;
        while (!vecLeft.empty() && std::chrono::steady_clock::now() < tDeadline)
        {
            m_cServices.cQueue().bRunUntil([] { return false; }, 20ms);
            std::erase_if(vecLeft,
                          [&](uint32_t ulUnit)
                          {
                              CJuxDevice& cDevice = *m_cDevices[ulUnit];
                              bool bDropped = false;
                              {
                                  std::lock_guard cLock(cDevice.m_cMutex);
                                  bDropped = !cDevice.m_bOnline && !cDevice.m_pcSocket;
                              }
                              if (bDropped)
                                  cDevice.vGoOnline(m_cCore.cGetIOContext(), ulMode);
                              return !bDropped && bIdle(cDevice) && fnDone(ulUnit);
                          });
        }
        return vecLeft;
    }

    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    std::unique_ptr<CSimFleet> m_pcFleet;
    std::vector<std::unique_ptr<CSimJuxUnit>> m_cUnits;
    std::vector<CJuxDevice*> m_cDevices;
};

std::vector<uint32_t> vecIDs(const CJuxDevice& cDevice)
{
    std::vector<uint32_t> vecOut;
    for (const std::unique_ptr<CCommsMessage>& pcMessage : cDevice.m_cMessageQueue)
        vecOut.push_back(pcMessage->m_ulMessageID);
    return vecOut;
}
} // namespace

TEST_F(CJuxDeviceFixture, ReadingTheUnitAsksForWhatItsFirmwareAnswers)
{
    struct Case
    {
        uint32_t ulFirmware;
        std::vector<uint32_t> vecIDs;
    };
    const std::vector<uint32_t> vecSections(7, GET_CURRENT_SETTINGS_SECTION);
    auto fnIDs = [&vecSections](bool bRemote, bool bMode, bool bNames)
    {
        std::vector<uint32_t> vecOut = {GET_DEVICE_INFO};
        if (bRemote)
            vecOut.push_back(GET_REMOTE_FILE_INFO);
        vecOut.push_back(GET_PRESET_INFO);
        vecOut.insert(vecOut.end(), vecSections.begin(), vecSections.end());
        if (bMode)
            vecOut.push_back(GET_MODE_BYTES);
        vecOut.push_back(GET_PRESET_DIRECTORY);
        if (bNames)
            vecOut.insert(vecOut.end(), {GET_NETWORK_CHANNEL_NAMES, 154});
        return vecOut;
    };
    for (const Case& cCase : {Case{0, fnIDs(false, false, false)}, Case{200074, fnIDs(false, false, false)},
                              Case{200075, fnIDs(false, true, false)}, Case{200107, fnIDs(false, true, false)},
                              Case{200108, fnIDs(false, true, true)}, Case{200147, fnIDs(false, true, true)},
                              Case{200148, fnIDs(true, true, true)}})
    {
        CJuxDevice& cDevice = cAddJux();
        cDevice.m_cDeviceInfo.ulFirmwareVersion = cCase.ulFirmware;
        cDevice.vClearMessageQueue();
        std::lock_guard cLock(cDevice.m_cMutex);
        cDevice.vSyncSettingsOnConnect(0);
        EXPECT_EQ(vecIDs(cDevice), cCase.vecIDs) << cCase.ulFirmware;
        // The seven section requests differ only in their section word and all stay queued.
        for (uint32_t ulSection = 0; ulSection < 7; ++ulSection)
        {
            const CCommsMessage& cRequest =
                *cDevice.m_cMessageQueue.at(ulSection + (cCase.ulFirmware >= 200148 ? 3 : 2));
            EXPECT_EQ(vecBytes(cRequest), vecRequest(GET_CURRENT_SETTINGS_SECTION, ulSection));
            EXPECT_TRUE(cRequest.m_bNoRepeatCheck);
        }
    }
}

TEST_F(CJuxDeviceFixture, SendingTheDocumentQueuesNameCurrentSettingsAndStoredPresetsInOrder)
{
    CJuxDevice& cDevice = cAddJux();
    cDevice.m_strName = "Foyer";
    for (const uint32_t ulFirmware : {200107u, 200108u})
    {
        cDevice.m_cDeviceInfo.ulFirmwareVersion = ulFirmware;
        cDevice.m_bPresetPresent.fill(0);
        cDevice.vClearMessageQueue();
        std::lock_guard cLock(cDevice.m_cMutex);
        cDevice.vSyncSettingsOnConnect(1);
        std::vector<ByteVector> vecExpected = {
            vecRecord(-1, 0, SET_DEVICE_NAME, CByteBuilder().cAddInt32(50).cAddBytes(vecTextField("Foyer", 50)))};
        const std::vector<ByteVector> vecCurrent = vecSet(cDevice, 0);
        vecExpected.insert(vecExpected.end(), vecCurrent.begin(), vecCurrent.end());
        vecExpected.push_back(vecRequest(GET_DEVICE_INFO, 0));
        vecExpected.push_back(vecRequest(124, 0));
        if (ulFirmware > 200107)
            vecExpected.insert(vecExpected.end(), {vecRequest(GET_NETWORK_CHANNEL_NAMES, 0), vecRequest(154, 0)});
        EXPECT_EQ(vecQueued(cDevice), vecExpected) << ulFirmware;
    }
    // Stored presets follow message 124, each as its memory information and seven sections.
    cDevice.m_bPresetPresent[6] = 1;
    cDevice.m_bPresetPresent[40] = 1;
    cDevice.vClearMessageQueue();
    std::lock_guard cLock(cDevice.m_cMutex);
    cDevice.vSyncSettingsOnConnect(1);
    const std::vector<ByteVector> vecQueue = vecQueued(cDevice);
    ASSERT_EQ(vecQueue.size(), 1u + 8 + 2 + 16 + 2);
    const std::vector<ByteVector> vecPreset7 = vecSet(cDevice, 7);
    const std::vector<ByteVector> vecPreset41 = vecSet(cDevice, 41);
    EXPECT_EQ(std::vector<ByteVector>(vecQueue.begin() + 11, vecQueue.begin() + 19), vecPreset7);
    EXPECT_EQ(std::vector<ByteVector>(vecQueue.begin() + 19, vecQueue.begin() + 27), vecPreset41);
}

TEST_F(CJuxSyncFixture, SendingMakesEightUnitsEqualTheirDocumentsThroughATenthOfTheirDatagramsSpoilt)
{
    constexpr uint32_t UNITS = 8;
    vStartUnits(UNITS, 41);
    m_pcFleet->vSpoilATenthBothWays();
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
    {
        CJuxDevice& cDevice = *m_cDevices[ulUnit];
        cDevice.m_bPresetPresent[ulUnit] = 1;
        std::snprintf(cDevice.m_cPresetMemoryInfo[ulUnit].ucName, 64, "Show %u", ulUnit);
        CControlMessage cDelay;
        cDelay.m_lValueKind = VALUE_DELAY;
        cDelay.m_lValue = static_cast<int32_t>(100 * (ulUnit + 1));
        cDevice.m_cProcObjs.m_acDelay[ulUnit + 8].pcSetParameter(cDelay, false);
        cDevice.vGoOnline(m_cCore.cGetIOContext(), 1);
    }
    const std::vector<uint32_t> vecLeft = vecUnfinished(
        1, [this](uint32_t ulUnit) { return bUnitHoldsDocument(ulUnit); }, 90s);
    for (const uint32_t ulUnit : vecLeft)
        ADD_FAILURE() << "unit " << ulUnit << ": "
                      << strSetDifference(m_cUnits[ulUnit]->cImage(), cCopyOf(*m_cDevices[ulUnit]));
    size_t ulSpoilt = 0;
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
        for (const CSimDatagram& cDatagram : m_pcFleet->cUnit(ulUnit).cReceived())
            ulSpoilt += cDatagram.m_eFault != ESimFault::None ? 1 : 0;
    EXPECT_GT(ulSpoilt, 0U);
}
