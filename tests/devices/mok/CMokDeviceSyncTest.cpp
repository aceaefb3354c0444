/*
 * Runs whole read and send synchronisations between Mok devices and simulated units over loopback,
 * both undisturbed and with lost, late or spoilt datagrams. A test starts a fleet and gives each
 * device a document of its own, then either sends that document or first moves it into the unit
 * and reads it back. The main-thread queue runs until the devices settle, and device and unit are
 * then compared set by set. Devices, unit views and fleet units share one index, and a document
 * has to be filled in, or moved away, before its device goes online.
 */
#include "MokDeviceFixture.h"
#include "MokSimCopy.h"
#include "MokWholeChannel.h"
#include "devices/CommsMessageIDs.h"
#include "devices/FleetSync.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimMokUnit.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

using namespace std::chrono_literals;

namespace
{
constexpr uint32_t MOK_TYPE = 301;

// A core with Mok devices pointed at simulated units on this process's loopback block.
class CMokSyncFixture : public CMokDeviceFixture
{
protected:
    // Builds one device and one unit view per simulated unit. Index n means the same unit in the
    // fleet, in m_cDevices and in m_cUnits, and the comparison functions depend on that. The fleet
    // has to exist before the loop, because the unit views are made from its units.
    void vStartUnits(uint32_t ulUnits, uint32_t ulSeed)
    {
        m_pcFleet = std::make_unique<CSimFleet>(m_cBlock, ulUnits, MOK_TYPE, ulSeed);
        std::string strError;
        ASSERT_TRUE(m_pcFleet->bStart(strError)) << strError;
        for (uint32_t ulUnit = 0; ulUnit < ulUnits; ++ulUnit)
        {
            CMokDevice& cDevice = cAddMok();
            // As a document of a unit seen before holds it: firmware with FIR filters.
            cDevice.m_cDeviceInfo.ulFirmwareVersion = MOK_FIRMWARE_WITH_FIR;
            cDevice.vSetAddresses(m_cBlock.strUnitAddress(ulUnit), m_cBlock.strApplicationAddress());
            vFillDocument(cDevice, ulUnit);
            m_cDevices.push_back(&cDevice);
            m_cUnits.push_back(std::make_unique<CSimMokUnit>(m_pcFleet->cUnit(ulUnit)));
        }
    }

    // Settings that differ from unit to unit in every section, FIR filters on the current settings and on preset
    // 4, and presets 1 and 4 stored.
    static void vFillDocument(CMokDevice& cDevice, uint32_t ulUnit)
    {
        const auto lUnit = static_cast<int32_t>(ulUnit);
        // Set 0 is the current settings and set n is preset n, which lives at index n - 1 of the
        // preset arrays. Set 4 therefore fills m_cPresetImages[3].
        for (uint32_t ulSet : {0u, 1u, 4u})
        {
            MokProcObjs& cImage = ulSet == 0 ? cDevice.m_cProcObjs : cDevice.m_cPresetImages[ulSet - 1];
            MokDeviceMemoryInfo& cInfo = ulSet == 0 ? cDevice.m_cMemoryInfo : cDevice.m_acPresetMemoryInfo[ulSet - 1];
            if (ulSet != 0)
                cDevice.m_abPresetValid[ulSet - 1] = 1;
            // Makes the levels depend on both unit and set, so settings that land in the wrong set
            // of a unit show up. Unit 0 gets -10, -20 and -50 for sets 0, 1 and 4; unit 1 gets
            // -20, -30 and -60.
            const int32_t lDelta = -10 * (lUnit + static_cast<int32_t>(ulSet) + 1);
            vSetBlock(cImage.m_acChannelGain[2], 0, VALUE_GAIN, lDelta);
            vSetBlock(cImage.m_acInputEQ[1][3], 1, VALUE_GAIN, 300 + lDelta);
            vSetBlock(cImage.m_acDelay[7], 0, VALUE_DELAY, 100 * (ulUnit + 1));
            vSetBlock(cImage.m_acMatrixGain[3][6], 0, VALUE_GAIN, lDelta);
            vSetBlock(cImage.m_acOutputEQ[2][9], 1, VALUE_GAIN, lDelta);
            // Outputs follow the four inputs in the channel arrays, so this is output 7.
            vSetBlock(cImage.m_acChannelGain[4 + 6], 0, VALUE_GAIN, lDelta);
            // Only the first letter of the name changes: A for the current settings, B for preset
            // 1 and E for preset 4.
            cInfo.cName[0] = static_cast<char>('A' + ulSet);
            // Preset 1 stays without FIR settings, so a stored preset with no filters is covered
            // as well.
            if (ulSet == 1)
                continue;
            // Mode 2 with mask 0x09 uses FIR channels 0 and 3 with two blocks of 256 coefficients
            // each; mode 3 with mask 0x40 uses channel 6 with four. Both sets therefore send
            // blocks 0 to 3, a count that the lost-block test below relies on.
            cInfo.ucFIRMode = ulSet == 0 ? 2 : 3;
            cInfo.ucFIRUsedChannels = ulSet == 0 ? 0x09 : 0x40;
            cInfo.ulFIRConfigFlags = 1;
            cInfo.sFIRDelayCompensation[3] = static_cast<uint16_t>(ulUnit + 5);
            for (uint32_t ulTap = 0; ulTap < 1024; ++ulTap)
            {
                // Within a channel no two taps share a value, so a block stored at the wrong place
                // cannot match. The three channels also cover small, negative and large numbers.
                cImage.m_alFIRCoefficients[0][ulTap] = static_cast<int32_t>(ulTap * 3 + ulUnit);
                cImage.m_alFIRCoefficients[3][ulTap] = -static_cast<int32_t>(ulTap);
                cImage.m_alFIRCoefficients[6][ulTap] = static_cast<int32_t>(ulTap << 12);
            }
            cImage.m_astrFIRNames[ulSet == 0 ? 3 : 6] = CXPString("filter-" + std::to_string(ulUnit) + ".txt");
        }
    }

    // The unit holds what the document sent: the current settings and presets 1 and 4.
    bool bUnitMatches(uint32_t ulUnit, std::string* pstrDifference = nullptr)
    {
        // The unit's image is fetched before the device's mutex is taken, so the mutex is not held
        // during the call into the simulator.
        const CSimMokImage cUnit = m_cUnits[ulUnit]->cImage();
        CMokDevice& cDevice = *m_cDevices[ulUnit];
        std::lock_guard cLock(cDevice.m_cMutex);
        for (uint32_t ulSet : {0u, 1u, 4u})
        {
            const std::string strDiff = strDifference(cUnit.cSet(ulSet), cSetOf(cDevice, ulSet));
            // strDifference reports equality with the text "none"; anything else describes a
            // difference.
            if (strDiff != "none")
            {
                if (pstrDifference != nullptr)
                    *pstrDifference = "set " + std::to_string(ulSet) + " " + strDiff;
                return false;
            }
        }
        return true;
    }

    // Turns the device's document into its unit's settings and leaves the device at the defaults, to be read.
    void vMoveDocumentToUnit(uint32_t ulUnit)
    {
        CMokDevice& cDevice = *m_cDevices[ulUnit];
        // The unit must take over the settings before the resets below, since both the image and
        // the channel records are built from the device's document.
        m_cUnits[ulUnit]->vSetImage(cUnitImageOf(cDevice));
        for (uint32_t ulChannel = 0; ulChannel < CMokDevice::MAX_CHANNELS; ++ulChannel)
            m_cUnits[ulUnit]->vSetChannelRecord(ulChannel,
                                                vecMokWholeChannel(cDevice, static_cast<int32_t>(ulChannel)));
        cDevice.vResetToDefaults(cDevice.m_cProcObjs, cDevice.m_cMemoryInfo, "Current Settings");
        for (uint32_t ulPreset = 0; ulPreset < CMokDevice::NUM_PRESETS; ++ulPreset)
            cDevice.vResetToDefaults(cDevice.m_cPresetImages[ulPreset], cDevice.m_acPresetMemoryInfo[ulPreset],
                                     "Preset " + std::to_string(ulPreset + 1));
        // vResetToDefaults is given only an image and its memory information, so the stored flags
        // are cleared separately. A flag left at 1 would let the later comparison pass without the
        // read having set it.
        cDevice.m_abPresetValid.fill(0);
        // Takes back the version set in vStartUnits, so the read does not start out with a FIR
        // firmware already noted.
        cDevice.m_cDeviceInfo.ulFirmwareVersion = 0;
    }

    // The device read what its unit holds: every stored preset whole, and the current settings, whose blocks come
    // over the channel records.
    bool bCopyMatches(uint32_t ulUnit, std::string* pstrDifference = nullptr)
    {
        const CSimMokImage cUnit = m_cUnits[ulUnit]->cImage();
        CMokDevice& cDevice = *m_cDevices[ulUnit];
        std::lock_guard cLock(cDevice.m_cMutex);
        std::string strDiff = strDifference(cUnit.cSet(0), cSetOf(cDevice, 0));
        // The loop stops at the first difference, and does not run at all if the current settings
        // already differ.
        for (uint32_t ulSet = 1; ulSet <= CMokDevice::NUM_PRESETS && strDiff == "none"; ++ulSet)
        {
            const bool bStored = cDevice.m_abPresetValid[ulSet - 1] == 1;
            // The flags are compared before the contents. A preset stored on neither side counts
            // as equal, and its image is not looked at.
            if (bStored != cUnit.cSet(ulSet).m_bStored)
                strDiff = "stored flag";
            else if (bStored)
                strDiff = strDifference(cUnit.cSet(ulSet), cSetOf(cDevice, ulSet));
            if (strDiff != "none" && pstrDifference != nullptr)
                *pstrDifference = "set " + std::to_string(ulSet) + " " + strDiff;
        }
        // A difference in set 0 skips the loop, so its text is still unwritten here. This works
        // only if the caller passes an empty string; otherwise the old text stays.
        if (strDiff != "none" && pstrDifference != nullptr && pstrDifference->empty())
            *pstrDifference = "set 0 " + strDiff;
        return strDiff == "none";
    }

    // Devices go offline while the fleet is still running, so they do not lose their units in the
    // middle of an exchange. The fleet pointer is null when no units were created.
    void TearDown() override
    {
        for (CMokDevice* pcDevice : m_cDevices)
            pcDevice->vGoOffline();
        if (m_pcFleet)
            m_pcFleet->vStop();
    }

    // Idle means online with no loading under way, no message waiting for its answer and none
    // queued. The four are read under one lock so that they belong to the same moment.
    static bool bIdle(CMokDevice& cDevice)
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        return cDevice.m_bOnline && !cDevice.m_bLoadingSettings && !cDevice.m_pcOutstandingMessage &&
               cDevice.m_cMessageQueue.empty();
    }

    // Runs the main-thread queue until the device is idle and fnDone holds.
    void vRunUntilIdleAnd(CMokDevice& cDevice, const std::function<bool()>& fnDone)
    {
        // bIdle has released the device's mutex by the time fnDone runs, which matters because
        // both comparison functions lock it themselves. The result of the run is not passed on, so
        // callers compare once more and report what differs.
        m_cServices.cQueue().bRunUntil([&] { return bIdle(cDevice) && fnDone(); });
    }

    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    // Members are destroyed in reverse order, so the unit views in m_cUnits go before the fleet
    // whose units they were made from.
    std::unique_ptr<CSimFleet> m_pcFleet;
    std::vector<std::unique_ptr<CSimMokUnit>> m_cUnits;
    std::vector<CMokDevice*> m_cDevices;
};
} // namespace

TEST_F(CMokSyncFixture, SendingMakesTheUnitHoldTheDocumentByteForByteFIRIncluded)
{
    vStartUnits(1, 3);
    CMokDevice& cDevice = *m_cDevices[0];
    // The second argument picks the direction: 1 sends the document to the unit, 0 reads the unit
    // into the device.
    cDevice.vGoOnline(m_cCore.cGetIOContext(), 1);
    vRunUntilIdleAnd(cDevice, [this] { return bUnitMatches(0); });
    std::string strDifference;
    EXPECT_TRUE(bUnitMatches(0, &strDifference)) << strDifference;
    // Preset 2 was not in the document and was not written.
    EXPECT_FALSE(m_cUnits[0]->cImage().cSet(2).m_bStored);
}

TEST_F(CMokSyncFixture, ReadingMakesTheCopyHoldTheUnitsPresetsAndFIRDataByteForByte)
{
    vStartUnits(1, 5);
    // The device is back at its defaults after this, so whatever matches later must have come from
    // the unit.
    vMoveDocumentToUnit(0);
    CMokDevice& cDevice = *m_cDevices[0];
    cDevice.vGoOnline(m_cCore.cGetIOContext(), 0);
    vRunUntilIdleAnd(cDevice, [this] { return bCopyMatches(0); });
    std::string strDifference;
    EXPECT_TRUE(bCopyMatches(0, &strDifference)) << strDifference;
    EXPECT_EQ(cDevice.m_strName, "Sim Unit 1");
}

TEST_F(CMokSyncFixture, AFIRBlockLostWhileALateAnswerToTheBlockBeforeArrivesIsSentAgain)
{
    vStartUnits(1, 7);
    // Before the FIR blocks the unit takes the name, the memory information and five sections. Block 2 is
    // answered late, after its resend was answered, and block 3 is lost: that late answer, which names no block,
    // is all the device hears of block 3.
    CSimUnit& cUnit = m_pcFleet->cUnit(0);
    // Faults of one direction take effect in the order they are added. Nine answers pass: seven
    // for the name, the memory information and the five sections, and two for blocks 0 and 1. The
    // tenth, for block 2, is the delayed one.
    cUnit.vInjectFault({ESimFault::None, ESimDirection::Outgoing, 9, 100, 0, -1});
    cUnit.vInjectFault({ESimFault::Delay, ESimDirection::Outgoing, 1, 100, 550, -1});
    // Eleven arrivals pass: the seven before the FIR data, blocks 0 to 2, and the resend of block
    // 2. The twelfth is block 3, which is dropped.
    cUnit.vInjectFault({ESimFault::None, ESimDirection::Incoming, 11, 100, 0, -1});
    cUnit.vInjectFault({ESimFault::Drop, ESimDirection::Incoming, 1, 100, 0, -1});
    CMokDevice& cDevice = *m_cDevices[0];
    cDevice.vGoOnline(m_cCore.cGetIOContext(), 1);
    // If the late answer were taken as block 3's, that block would not be sent again and the unit
    // would lack coefficients 256 to 511 of FIR channel 3, so the match would fail.
    vRunUntilIdleAnd(cDevice, [this] { return bUnitMatches(0); });
    std::string strDifference;
    EXPECT_TRUE(bUnitMatches(0, &strDifference)) << strDifference;
    // The datagram lost was block 3 of the current settings: message id, then the set and block words.
    std::vector<uint32_t> aulLost;
    // The last word read starts at byte 20 and ends at byte 24, hence the size check. A second
    // dropped datagram of that size would add three more words and fail the comparison.
    for (const CSimDatagram& cDatagram : cUnit.cReceived())
        if (cDatagram.m_eFault == ESimFault::Drop && cDatagram.m_achBytes.size() >= 24)
            for (const size_t ulOffset : {8u, 16u, 20u})
                aulLost.push_back(CSimRecord::ulReadWord(cDatagram.m_achBytes.data() + ulOffset));
    EXPECT_EQ(aulLost, (std::vector<uint32_t>{147, 0, 3}));
}

TEST_F(CMokSyncFixture, EightUnitsFinishAndMatchThroughATenthOfTheirDatagramsSpoilt)
{
    constexpr uint32_t UNITS = 8;
    vStartUnits(UNITS, 31);
    // Set before any device goes online, so the first datagrams of each connection can be hit too.
    m_pcFleet->vSpoilATenthBothWays();
    // Half the units are read, half are sent the document.
    auto fnMode = [](uint32_t ulUnit) -> uint32_t { return ulUnit % 2; };
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
    {
        // Even units are read and must hold the settings before their device connects; odd units
        // keep an unmoved document to send.
        if (fnMode(ulUnit) == 0)
            vMoveDocumentToUnit(ulUnit);
        m_cDevices[ulUnit]->vGoOnline(m_cCore.cGetIOContext(), fnMode(ulUnit));
    }
    auto fnMatches = [&](uint32_t ulUnit, std::string* pstrDifference)
    { return fnMode(ulUnit) == 0 ? bCopyMatches(ulUnit, pstrDifference) : bUnitMatches(ulUnit, pstrDifference); };
    const std::vector<bool> abDone =
        vecRunUntilEveryDeviceFinished(m_cServices, m_cCore.cGetIOContext(), m_cDevices, fnMode,
                                       [&fnMatches](uint32_t ulUnit) { return fnMatches(ulUnit, nullptr); });
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
    {
        std::string strDifference;
        // The message is evaluated only on failure. The comma expression first runs the comparison
        // to fill strDifference and then streams it.
        EXPECT_TRUE(abDone[ulUnit]) << "unit " << ulUnit << ": " << (fnMatches(ulUnit, &strDifference), strDifference);
    }
    // Guards against an empty success: if none of the datagrams received had been spoilt, the
    // matches above would say nothing about recovery.
    size_t ulSpoilt = 0;
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
        for (const CSimDatagram& cDatagram : m_pcFleet->cUnit(ulUnit).cReceived())
            ulSpoilt += cDatagram.m_eFault != ESimFault::None ? 1 : 0;
    EXPECT_GT(ulSpoilt, 0U);
}

TEST_F(CMokSyncFixture, EightUnitsEndTheirReadOrSendCompleteThroughLostRepeatedAndLateDatagrams)
{
    constexpr uint32_t UNITS = 8;
    vStartUnits(UNITS, 53);
    m_pcFleet->vLoseRepeatAndDelayBothWays();
    auto fnMode = [](uint32_t ulUnit) -> uint32_t { return ulUnit % 2; };
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
    {
        if (fnMode(ulUnit) == 0)
            vMoveDocumentToUnit(ulUnit);
        m_cDevices[ulUnit]->vGoOnline(m_cCore.cGetIOContext(), fnMode(ulUnit));
    }
    // Here the extra condition is always true, so a device counts as finished by its own state
    // alone. The comparison comes only afterwards and thus checks that a device does not report
    // the end while data is still missing.
    const std::vector<bool> abDone = vecRunUntilEveryDeviceFinished(
        m_cServices, m_cCore.cGetIOContext(), m_cDevices, fnMode, [](uint32_t) { return true; }, 60s);
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
    {
        std::string strDifference;
        EXPECT_TRUE(abDone[ulUnit]) << "unit " << ulUnit;
        EXPECT_TRUE(fnMode(ulUnit) == 0 ? bCopyMatches(ulUnit, &strDifference) : bUnitMatches(ulUnit, &strDifference))
            << "unit " << ulUnit << ": " << strDifference;
    }
}

TEST_F(CMokSyncFixture, PresetChangesAndTheLockReachUnitsThroughATenthOfTheirDatagramsSpoilt)
{
    constexpr uint32_t UNITS = 4;
    vStartUnits(UNITS, 37);
    m_pcFleet->vSpoilATenthBothWays();
    const auto fnSend = [](uint32_t) -> uint32_t { return 1; };
    for (CMokDevice* pcDevice : m_cDevices)
        pcDevice->vGoOnline(m_cCore.cGetIOContext(), 1);
    // The first send has to be complete before the changes below, because they start from units
    // that already hold presets 1 and 4.
    ASSERT_EQ(vecRunUntilEveryDeviceFinished(m_cServices, m_cCore.cGetIOContext(), m_cDevices, fnSend,
                                             [this](uint32_t ulUnit) { return bUnitMatches(ulUnit); }),
              std::vector<bool>(UNITS, true));
    for (CMokDevice* pcDevice : m_cDevices)
    {
        // These calls take an index counted from 0, so 2 is preset 3, which the document did not
        // hold, and the 0 passed to vDeletePreset is preset 1, which it did.
        pcDevice->vStorePreset(2);
        pcDevice->vRenamePreset(2, CXPString("Late Show"));
        // "Recall Inputs" of preset 3 unticked on the Presets page.
        CControlMessage cOption(CControlBinding(static_cast<int32_t>(pcDevice->m_ulDeviceID), -1, 0, 19, 2, 1));
        cOption.m_lValueKind = VALUE_FLAG;
        cOption.m_lValue = 0;
        std::vector<CXPRect> cRects;
        m_cCore.vHandleControlMessage(cOption, cRects, nullptr, true, false, true);
        pcDevice->vDeletePreset(0);
        pcDevice->vLockDevice(0x20000 + 1357, 0x0F);
    }
    // Preset 3 holds the current settings under its new name, preset 1 is gone and the unit is locked.
    const auto fnUnitDone = [this](uint32_t ulUnit)
    {
        const CSimMokImage cImage = m_cUnits[ulUnit]->cImage();
        const CSimMokImage::CSettingsSet& cStored = cImage.cSet(3);
        const std::vector<uint8_t> achInfo = m_pcFleet->cUnit(ulUnit).achDeviceInfoPayload();
        uint32_t aulLock[2] = {};
        // The two lock words are copied out because a byte vector gives no promise of alignment
        // for them. They must equal the two arguments given to vLockDevice.
        std::memcpy(aulLock, achInfo.data() + 8 + 72, 8);
        // The sections are compared with the unit's own current settings, while the name is
        // checked by itself because the rename makes the two sets differ there.
        return cStored.m_bStored &&
               std::string(reinterpret_cast<const char*>(cStored.m_achMemoryInfo.data())) == "Late Show" &&
               cStored.m_achMemoryInfo[216] == 2 && cStored.m_cSections == cImage.cSet(0).m_cSections &&
               !cImage.cSet(1).m_bStored && aulLock[0] == 0x20000 + 1357 && aulLock[1] == 0x0F;
    };
    const std::vector<bool> abDone =
        vecRunUntilEveryDeviceFinished(m_cServices, m_cCore.cGetIOContext(), m_cDevices, fnSend, fnUnitDone);
    EXPECT_EQ(abDone, std::vector<bool>(UNITS, true));
    // The device's own view must agree with the lock words found in the unit.
    for (CMokDevice* pcDevice : m_cDevices)
        EXPECT_TRUE(pcDevice->bIsLocked());
}
