#include "devices/wux/CWuxDevice.h"

#include "WuxDeviceFixture.h"
#include "WuxSimCopy.h"
#include "devices/FleetSync.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimWuxUnit.h"
#include "support/TestWaits.h"

#include <algorithm>
#include <atomic>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/udp.hpp>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace
{
using Bytes = std::vector<uint8_t>;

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

// Sends the unit's answer to record {item, set} of a message astray: it arrives in place of the answer to the next
// record of that message, which the unit loses. A late answer is held back until then, so that the application
// sends the record again; else it is given at once as well, twice, as a network that repeats it would. ulStrayed counts
// the stray answers that went.
void vAnswerAstray(CSimUnit& cUnit, uint32_t ulMessageID, uint32_t ulItem, uint32_t ulSet, bool bLate,
                   std::atomic<uint32_t>& ulStrayed)
{
    struct CAstray
    {
        std::vector<CSimRecord> cHeld;
        bool bHeld = false;
        bool bDone = false;
    };
    // Handlers run on the units' one network thread.
    auto pcAstray = std::make_shared<CAstray>();
    cUnit.vSetHandler(ulMessageID,
                      [fnUnit = cUnit.fnHandler(ulMessageID), pcAstray, ulItem, ulSet, bLate,
                       &ulStrayed](const CSimRecord& cRequest) -> std::vector<CSimRecord>
                      {
                          const Bytes& achPayload = cRequest.m_achPayload;
                          const uint32_t ulFirst = achPayload.size() >= 4 ? CSimRecord::ulReadWord(&achPayload[0]) : 0;
                          const uint32_t ulSecond = achPayload.size() >= 8 ? CSimRecord::ulReadWord(&achPayload[4]) : 0;
                          const bool bNamed = ulFirst == ulItem && ulSecond == ulSet;
                          if (pcAstray->bDone)
                              return fnUnit(cRequest);
                          if (bNamed && !pcAstray->bHeld)
                          {
                              pcAstray->cHeld = fnUnit(cRequest);
                              pcAstray->bHeld = true;
                              if (bLate)
                                  return {};
                              std::vector<CSimRecord> cTwice = pcAstray->cHeld;
                              cTwice.insert(cTwice.end(), pcAstray->cHeld.begin(), pcAstray->cHeld.end());
                              return cTwice;
                          }
                          if (bNamed || !pcAstray->bHeld)
                              return fnUnit(cRequest);
                          pcAstray->bDone = true;
                          ++ulStrayed;
                          return pcAstray->cHeld;
                      });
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
    bool bAllMatch(uint32_t ulMode, const std::vector<CSimWuxUnit::CImage>& cExpected,
                   std::chrono::seconds cTimeout = HUNG_TEST_WAIT)
    {
        for (CWuxDevice* pcDevice : m_cDevices)
            pcDevice->vGoOnline(m_cCore.cGetIOContext(), ulMode);
        const auto tDeadline = std::chrono::steady_clock::now() + cTimeout;
        std::vector<bool> abDone(m_cDevices.size(), false);
        size_t ulDone = 0;
        while (ulDone < m_cDevices.size() && std::chrono::steady_clock::now() < tDeadline)
        {
            m_cServices.cQueue().vRunFor(20ms);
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

    // Waits until the device online with the unit has nothing left to send and, with bHeld, the unit holds the
    // document.
    bool bSettled(size_t ulUnit, bool bHeld)
    {
        CWuxDevice& cDevice = *m_cDevices[ulUnit];
        const auto tDeadline = std::chrono::steady_clock::now() + HUNG_TEST_WAIT;
        while (std::chrono::steady_clock::now() < tDeadline)
        {
            m_cServices.cQueue().vRunFor(20ms);
            {
                std::lock_guard cLock(cDevice.m_cMutex);
                if (!cDevice.m_bOnline || cDevice.m_pcOutstandingMessage || !cDevice.m_cMessageQueue.empty())
                    continue;
            }
            if (!bHeld || strDifference(ulUnit, 1, cExpectedImage(cDevice)) == "none")
                return true;
        }
        return false;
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
        // The current settings' own name, a channel name and module order.
        std::snprintf(cDevice.m_cMemoryInfo.ucName, sizeof(cDevice.m_cMemoryInfo.ucName), "Unit %u", ulUnit);
        std::strcpy(cDevice.m_cMemoryInfo.ucChannelNames[ulUnit], "Own");
        std::swap(cDevice.m_cMemoryInfo.ucModuleOrder[6], cDevice.m_cMemoryInfo.ucModuleOrder[7]);
        // A source select of the preset's own, as the unit's answer sets it.
        Bytes achSelects = achBody(cDevice.pcBuildSourceSelectsMessage(ulUnit * 11 + 1), 0);
        achSelects[8 + 8 * (16 + ulUnit)] = static_cast<uint8_t>(3 + ulUnit);
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.vHandleDeviceMessage(CWuxDevice::MSG_GET_SOURCE_SELECTS, static_cast<uint32_t>(achSelects.size()),
                                     achSelects.data());
    }

    // Unit n holds the settings of a device varied as unit v: their image, and records of the current channels with
    // what the variation changed in them, the level of input v and band 3 of output v at display position 0.
    CSimWuxUnit::CImage cHoldVaried(size_t ulUnit, uint32_t ulVaried)
    {
        // A device outside the document stands in for what the unit holds.
        auto pcSource = std::make_unique<CWuxDevice>(&m_cCore, WUX_TYPE, 100 + ulVaried, "Source", MACAddress{});
        vVary(*pcSource, ulVaried);
        const CSimWuxUnit::CImage cImage = cExpectedImage(*pcSource);
        m_cUnits[ulUnit]->vSetImage(cImage);
        for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
        {
            std::vector<std::array<int32_t, 3>> cBands;
            if (ulChannel == 8 + ulVaried)
                cBands.push_back({3, 0, 250});
            const int32_t lLevel = ulChannel == ulVaried ? -100 * static_cast<int32_t>(ulVaried + 1) : 0;
            m_cUnits[ulUnit]->vSetChannelRecord(ulChannel, achChannelRecord(ulChannel, lLevel, cBands));
        }
        return cImage;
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
        cUnitImages.push_back(cHoldVaried(ulUnit, ulUnit));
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

TEST_F(CWuxDeviceSyncTest, EightUnitsEndTheirReadOrSendCompleteThroughLostRepeatedAndLateDatagrams)
{
    constexpr uint32_t UNITS = 8;
    vStartUnits(UNITS, 53);
    // Half the units are read, half are sent the document.
    auto fnMode = [](uint32_t ulUnit) -> uint32_t { return ulUnit % 2; };
    std::vector<CSimWuxUnit::CImage> cExpected;
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
    {
        CWuxDevice& cDevice = *m_cDevices[ulUnit];
        if (fnMode(ulUnit) == 0)
        {
            cExpected.push_back(cHoldVaried(ulUnit, ulUnit));
            cDevice.m_cDeviceInfo.ulFirmwareVersion = 10203004;
            continue;
        }
        vVary(cDevice, ulUnit);
        cExpected.push_back(cExpectedImage(cDevice));
    }
    m_pcFleet->vLoseRepeatAndDelayBothWays();
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
        m_cDevices[ulUnit]->vGoOnline(m_cCore.cGetIOContext(), fnMode(ulUnit));
    const std::vector<bool> abDone = vecRunUntilEveryDeviceFinished(
        m_cServices, m_cCore.cGetIOContext(), m_cDevices, fnMode, [](uint32_t) { return true; }, 115s);
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
    {
        EXPECT_TRUE(abDone[ulUnit]) << "unit " << ulUnit;
        EXPECT_EQ(strDifference(ulUnit, fnMode(ulUnit), cExpected[ulUnit]), "none") << "unit " << ulUnit;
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
        const auto tDeadline = std::chrono::steady_clock::now() + HUNG_TEST_WAIT;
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
            m_cServices.cQueue().vRunFor(20ms);
        }
        ASSERT_TRUE(fnIdle());
        CSimFirmwareReceiver& cReceiver = m_cUnits[0]->cFirmware();
        cReceiver.vSetPlan(cCase.cPlan);
        ASSERT_TRUE(cDevice.vStartFirmwareUpgrade(strPath));
        const auto tUploadDeadline = std::chrono::steady_clock::now() + HUNG_TEST_WAIT;
        const auto fnEnded = [&] { return !fnUploading() && (cCase.pchAlert != nullptr || cReceiver.bRebooted()); };
        while (!m_cServices.cQueue().bRunUntil(fnEnded) && std::chrono::steady_clock::now() < tUploadDeadline)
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

// A record the unit answers with a bare result word, whose answer came late or twice: the stray answer stands in for
// the answer to the next record of its kind, which the unit lost. Read back, the lost record goes again.
TEST_F(CWuxDeviceSyncTest, ARecordAnsweredByAStrayResultIsReadBackAndSentAgain)
{
    const struct
    {
        const char* pchName;
        uint32_t ulMessageID;
        uint32_t ulItem;
        bool bPreset;
        bool bLate;
    } CASES[] = {
        {"channel data, late", CWuxDevice::MSG_SET_CHANNEL_DATA, 3, false, true},
        {"channel data, twice", CWuxDevice::MSG_SET_CHANNEL_DATA, 10, false, false},
        {"a preset's channel data, twice", CWuxDevice::MSG_SET_CHANNEL_DATA, 5, true, false},
        {"channel limits, late", CWuxDevice::MSG_SET_CHANNEL_LIMITS, 9, false, true},
        {"module record, twice", CWuxDevice::MSG_SET_MODULE_INFO, 2, false, false},
        {"module sources, late", CWuxDevice::MSG_SET_MODULE_SOURCES, 4, false, true},
    };
    const auto ulUnits = static_cast<uint32_t>(std::size(CASES));
    vStartUnits(ulUnits, 71);
    std::vector<std::atomic<uint32_t>> aulStrayed(ulUnits);
    std::vector<CSimWuxUnit::CImage> cExpected;
    for (uint32_t ulUnit = 0; ulUnit < ulUnits; ++ulUnit)
    {
        vVary(*m_cDevices[ulUnit], ulUnit);
        cExpected.push_back(cExpectedImage(*m_cDevices[ulUnit]));
        vAnswerAstray(m_pcFleet->cUnit(ulUnit), CASES[ulUnit].ulMessageID, CASES[ulUnit].ulItem,
                      CASES[ulUnit].bPreset ? ulUnit * 11 + 1 : 0, CASES[ulUnit].bLate, aulStrayed[ulUnit]);
    }
    EXPECT_TRUE(bAllMatch(1, cExpected, 60s));
    for (uint32_t ulUnit = 0; ulUnit < ulUnits; ++ulUnit)
        EXPECT_EQ(aulStrayed[ulUnit], 1U) << CASES[ulUnit].pchName;
}

TEST_F(CWuxDeviceSyncTest, ARepeatedChannelRecordIsNotTakenForTheNextChannel)
{
    vStartUnits(1, 5);
    CWuxDevice& cDevice = *m_cDevices[0];
    // A device outside the document stands in for what the unit holds.
    auto pcFresh = std::make_unique<CWuxDevice>(&m_cCore, WUX_TYPE, 100, "Fresh", MACAddress{});
    const CSimWuxUnit::CImage cUnitImage = cExpectedImage(*pcFresh);
    m_cUnits[0]->vSetImage(cUnitImage);
    auto fnLevel = [](uint32_t ulChannel) { return -100 * static_cast<int32_t>(ulChannel + 1); };
    for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
        m_cUnits[0]->vSetChannelRecord(ulChannel, achChannelRecord(ulChannel, fnLevel(ulChannel), {}));
    std::atomic<uint32_t> ulStrayed = 0;
    vAnswerAstray(m_pcFleet->cUnit(0), CWuxDevice::MSG_GET_CHANNEL_DATA, 12, 0, false, ulStrayed);
    EXPECT_TRUE(bAllMatch(0, {cUnitImage}));
    EXPECT_EQ(ulStrayed, 1U);
    CDeviceLock cLock(cDevice.m_cMutex);
    for (uint32_t ulChannel = 0; ulChannel < 16; ++ulChannel)
    {
        const CControlMessage cLevel(
            CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), static_cast<int32_t>(ulChannel), 0, 0, 0, 0));
        EXPECT_EQ(cDevice.cGetParameter(cLevel).m_lValue2, fnLevel(ulChannel)) << "channel " << ulChannel;
    }
}

// The current record is read although the stored presets' records are asked for with requests of its form; each
// stored preset's source selects are read too.
TEST_F(CWuxDeviceSyncTest, AUnitWithAStoredPresetGivesItsCurrentRecordAndThePresetsSourceSelects)
{
    vStartUnits(1, 9);
    const CSimWuxUnit::CImage cUnitImage = cHoldVaried(0, 2);
    EXPECT_TRUE(bAllMatch(0, {cUnitImage}));
    CWuxDevice& cDevice = *m_cDevices[0];
    CDeviceLock cLock(cDevice.m_cMutex);
    EXPECT_STREQ(cDevice.m_cMemoryInfo.ucName, "Unit 2");
    EXPECT_STREQ(cDevice.m_cMemoryInfo.ucChannelNames[2], "Own");
    Bytes achSelects(CSourceSelectObj::BLOCK_BYTES);
    cDevice.cGetSourceSelects(23).m_acGroup3[2].ulWriteBlock(achSelects.data(), CSourceSelectObj::BLOCK_BYTES);
    EXPECT_EQ(achSelects[0], 5);
}

// A record read back as sent goes again without a read while nothing that may have changed it on the unit was
// answered: an edit of a channel forgets that channel's records, another device-level message all of them. On a
// clean connection no answer can be a stray, so none of the records is read back at all; a connection held where a
// stray is possible reads back what each case names.
TEST_F(CWuxDeviceSyncTest, ARecordSeenHeldGoesAgainUnreadUntilAMessageMayHaveChangedIt)
{
    vStartUnits(1, 13);
    CWuxDevice& cDevice = *m_cDevices[0];
    cDevice.m_cDeviceInfo.ulFirmwareVersion = 10203004;
    ASSERT_TRUE(bAllMatch(1, {cExpectedImage(cDevice)}));
    using Read = std::pair<uint32_t, uint32_t>;
    const auto fnEditOutput2 = [&cDevice]
    {
        auto pcEdit = std::make_unique<CCommsMessage>();
        const uint32_t ulValue = 0;
        pcEdit->vBuild(10, 0, 1, sizeof(ulValue), &ulValue, true);
        cDevice.vAddCommsMessage(std::move(pcEdit));
    };
    // Every current record: module slots 0-7, channels 0-15, the limits of outputs 8-15, in the order reads sort.
    std::vector<Read> vecAll;
    for (const uint32_t ulMessageID :
         {CWuxDevice::MSG_GET_MODULE_INFO, CWuxDevice::MSG_GET_CHANNEL_DATA, CWuxDevice::MSG_GET_CHANNEL_LIMITS})
        for (uint32_t ulItem = 0; ulItem < 16; ++ulItem)
            if ((ulMessageID != CWuxDevice::MSG_GET_CHANNEL_LIMITS || ulItem >= 8) &&
                (ulMessageID != CWuxDevice::MSG_GET_MODULE_INFO || ulItem < 8))
                vecAll.emplace_back(ulMessageID, ulItem);
    // Each pass changes input 3 to a level of its own.
    int32_t lInputLevel = -300;
    const struct
    {
        const char* pchName;
        std::function<void()> fnBefore;
        std::vector<Read> vecReads;
    } CASES[] = {
        {"the same settings", [] {}, {}},
        {"input 3 changed in the document",
         [&cDevice, &lInputLevel]
         {
             CControlMessage cLevel;
             cLevel.m_lValue2 = lInputLevel;
             cDevice.m_cProcObjs.m_acInputs[3].m_cGain.pcSetParameter(cLevel, false);
         },
         {{CWuxDevice::MSG_GET_CHANNEL_DATA, 3}}},
        {"an edit of output 2 answered",
         fnEditOutput2,
         {{CWuxDevice::MSG_GET_CHANNEL_DATA, 10}, {CWuxDevice::MSG_GET_CHANNEL_LIMITS, 10}}},
        {"a global mute answered", [&cDevice] { cDevice.vSendGlobalMute(0); }, vecAll},
    };
    CSimUnit& cUnit = m_pcFleet->cUnit(0);
    for (const bool bStrayPossible : {false, true})
    {
        SCOPED_TRACE(bStrayPossible ? "a stray possible" : "clean");
        lInputLevel = bStrayPossible ? -400 : -300;
        if (bStrayPossible)
        {
            CDeviceLock cLock(cDevice.m_cMutex);
            cDevice.m_tStraysUntil = std::chrono::steady_clock::time_point::max();
        }
        // Sent once more, the current settings end with the records only.
        cDevice.vRecallSnapshot(*cDevice.pcCreateSnapshot());
        ASSERT_TRUE(bSettled(0, true));
        for (const auto& cCase : CASES)
        {
            SCOPED_TRACE(cCase.pchName);
            {
                CDeviceLock cLock(cDevice.m_cMutex);
                cCase.fnBefore();
            }
            ASSERT_TRUE(bSettled(0, false));
            cUnit.vClearReceived();
            cDevice.vRecallSnapshot(*cDevice.pcCreateSnapshot());
            ASSERT_TRUE(bSettled(0, true));
            std::vector<Read> vecReads;
            for (const CSimDatagram& cDatagram : cUnit.cReceived())
                for (const CSimRecord& cRecord :
                     CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
                    if (cRecord.m_ulMessageID == CWuxDevice::MSG_GET_CHANNEL_DATA ||
                        cRecord.m_ulMessageID == CWuxDevice::MSG_GET_CHANNEL_LIMITS ||
                        cRecord.m_ulMessageID == CWuxDevice::MSG_GET_MODULE_INFO)
                        vecReads.emplace_back(cRecord.m_ulMessageID,
                                              CSimRecord::ulReadWord(cRecord.m_achPayload.data()));
            std::sort(vecReads.begin(), vecReads.end());
            vecReads.erase(std::unique(vecReads.begin(), vecReads.end()), vecReads.end());
            EXPECT_EQ(vecReads, bStrayPossible ? cCase.vecReads : std::vector<Read>());
        }
    }
}

// The unit reports a current channel in a record of its own layout, not the blocks it was sent; read back field by
// field, every record of a clean send is taken at once, also where the blocks carry what the record leaves out
// (locks, a second delay, a third level) or a band is added.
TEST_F(CWuxDeviceSyncTest, ACleanSendSendsEachChannelRecordOnceToAUnitThatAnswersInItsOwnLayout)
{
    vStartUnits(1, 17);
    CWuxDevice& cDevice = *m_cDevices[0];
    vVary(cDevice, 2);
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        WuxInputProcObjs& cInput = cDevice.m_cProcObjs.m_acInputs[4];
        vSetBlockValue(cInput.m_cGain, 5, VALUE_GAIN, -700);
        vSetBlockValue(cInput.m_cGain, 6, VALUE_MULTIPLE, 0x81);
        vSetBlockValue(cInput.m_cDelay, 1, VALUE_DELAY, 4000);
        cInput.m_acEQ[1].vSetBandStatus(CFilterDynObj::BAND_IN_USE);
        cInput.m_acEQ[1].vSetBandPosition(0);
        vSetBlockValue(cInput.m_acEQ[1], 1, VALUE_GAIN, 450);
    }
    ASSERT_TRUE(bAllMatch(1, {cExpectedImage(cDevice)}));
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> cSends;
    for (const CSimDatagram& cDatagram : m_pcFleet->cUnit(0).cReceived())
        for (const CSimRecord& cRecord :
             CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
            if (cRecord.m_ulMessageID == CWuxDevice::MSG_SET_CHANNEL_DATA && cRecord.m_achPayload.size() >= 8)
                ++cSends[{CSimRecord::ulReadWord(&cRecord.m_achPayload[4]),
                          CSimRecord::ulReadWord(&cRecord.m_achPayload[0])}];
    // The current settings and the stored preset 23, sixteen channels each.
    EXPECT_EQ(cSends.size(), 32U);
    for (const auto& [cRecord, ulCount] : cSends)
        EXPECT_EQ(ulCount, 1U) << "set " << cRecord.first << " channel " << cRecord.second;
    // What the unit answers is its own layout: the level at 12 where the blocks hold their second level.
    const std::vector<uint8_t> achBlocks = m_cUnits[0]->cImage()[0].m_cChannels[4];
    const std::vector<uint8_t> achRecord = CSimWuxUnit::achChannelRecord(4, achBlocks);
    ASSERT_EQ(achRecord.size(), 456U);
    EXPECT_NE(std::vector<uint8_t>(achRecord.begin() + 12, achRecord.begin() + 40),
              std::vector<uint8_t>(achBlocks.begin(), achBlocks.begin() + 28));
}

// On a clean connection every answer comes in turn, so no record is read back: a send of the current settings and
// four stored presets takes the requests the protocol asks for, 213, and a resend a loaded machine may cause at most
// a few more.
TEST_F(CWuxDeviceSyncTest, ACleanSendOfFourStoredPresetsReadsNothingBack)
{
    vStartUnits(1, 19);
    CWuxDevice& cDevice = *m_cDevices[0];
    vVary(cDevice, 0);
    for (const uint32_t ulPreset : {11U, 22U, 33U})
    {
        cDevice.m_abPresetPresent[ulPreset] = 1;
        std::strcpy(cDevice.m_acPresetMemoryInfo[ulPreset].ucName, "Stored");
    }
    ASSERT_TRUE(bAllMatch(1, {cExpectedImage(cDevice)}));
    uint32_t ulRequests = 0;
    std::map<uint32_t, uint32_t> cReads;
    for (const CSimDatagram& cDatagram : m_pcFleet->cUnit(0).cReceived())
        for (const CSimRecord& cRecord :
             CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
        {
            if (cRecord.m_ulMessageID == SIM_MSG_KEEP_ALIVE)
                continue;
            ++ulRequests;
            for (const uint32_t ulRead :
                 {CWuxDevice::MSG_GET_CHANNEL_DATA, CWuxDevice::MSG_GET_CHANNEL_LIMITS, CWuxDevice::MSG_GET_MODULE_INFO,
                  CWuxDevice::MSG_GET_MODULE_SOURCES, uint32_t{SIM_MSG_GET_PRESET_DATA}})
                if (cRecord.m_ulMessageID == ulRead)
                    ++cReads[ulRead];
        }
    EXPECT_TRUE(cReads.empty()) << "reads of message " << cReads.begin()->first;
    EXPECT_GE(ulRequests, 213U);
    EXPECT_LE(ulRequests, 213U * 105 / 100);
}

// A unit that answers discovery from its connection port, heard as the device asks for its information: its answer
// to the broadcast lands right behind its answer to the request. It names the device's own unit, so it repeats
// nothing, and a clean send of the current settings and a stored preset reads nothing back.
TEST_F(CWuxDeviceSyncTest, ItsUnitsDiscoveryAnswerBehindItsInformationRepeatsNothingAndACleanSendReadsNothingBack)
{
    vStartUnits(1, 23);
    CWuxDevice& cDevice = *m_cDevices[0];
    cDevice.m_cMACAddress = {0x02, 0x00, m_cBlock.m_ucSecond, m_cBlock.m_ucThird, 0x00, 0x02};
    vVary(cDevice, 0);
    CSimUnit& cUnit = m_pcFleet->cUnit(0);
    const boost::asio::ip::udp::endpoint cApplication(
        boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT);
    std::atomic<uint32_t> ulDiscoveryAnswers = 0;
    cUnit.vSetHandler(
        SIM_MSG_GET_DEVICE_INFO,
        [&cUnit, cApplication, &ulDiscoveryAnswers](const CSimRecord& cRequest)
        {
            // Sent through the unit's thread, so it leaves behind the answer.
            cUnit.vSend(
                cApplication,
                CSimRecord{SIM_DEVICE_CHANNEL, 0, SIM_MSG_GET_DEVICE_INFO, cUnit.achDeviceInfoPayload()}.achBytes());
            ++ulDiscoveryAnswers;
            return std::vector<CSimRecord>{
                {SIM_DEVICE_CHANNEL, cRequest.m_ulBlock, SIM_MSG_GET_DEVICE_INFO, cUnit.achDeviceInfoPayload()}};
        });
    ASSERT_TRUE(bAllMatch(1, {cExpectedImage(cDevice)}));
    uint32_t ulRequests = 0;
    uint32_t ulReads = 0;
    for (const CSimDatagram& cDatagram : cUnit.cReceived())
        for (const CSimRecord& cRecord :
             CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
        {
            if (cRecord.m_ulMessageID == SIM_MSG_KEEP_ALIVE)
                continue;
            ++ulRequests;
            for (const uint32_t ulRead :
                 {CWuxDevice::MSG_GET_CHANNEL_DATA, CWuxDevice::MSG_GET_CHANNEL_LIMITS, CWuxDevice::MSG_GET_MODULE_INFO,
                  CWuxDevice::MSG_GET_MODULE_SOURCES, uint32_t{SIM_MSG_GET_PRESET_DATA}})
                ulReads += cRecord.m_ulMessageID == ulRead;
        }
    EXPECT_GE(ulDiscoveryAnswers, 1U);
    EXPECT_EQ(ulReads, 0U);
    // The requests the protocol asks for, and a resend a loaded machine may cause at most a few more.
    EXPECT_GE(ulRequests, 89U);
    EXPECT_LE(ulRequests, 89U * 105 / 100);
}
