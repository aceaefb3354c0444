/*
 * Runs Hul devices against simulated units and checks that after a read or a send both sides hold
 * the same image of current settings, presets and names. vStartUnits pairs each device with the
 * unit of the same index, cUnitImage or cDocumentSettings makes the images to expect, and
 * bAllMatch goes online and polls until each pair agrees or time runs out. Mode 0 reads the unit
 * into the device, mode 1 sends the document to the unit. Images must be set and edits made before
 * going online.
 */
#include "core/CoreMessages.h"
#include "devices/hul/HulDeviceFixture.h"
#include "devices/hul/HulSimCopy.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimHulUnit.h"
#include "support/TestWaits.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace
{
using Bytes = std::vector<uint8_t>;

// Writes the word low byte first: 450 is 0x1C2 and goes in as C2 01 00 00. Negative values arrive
// cast to unsigned, which keeps their two's complement bits, so -1200 becomes 50 FB FF FF. An
// offset past the end makes at() throw.
void vPut(Bytes& achBytes, size_t ulOffset, uint32_t ulWord)
{
    for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
        achBytes.at(ulOffset + ulByte) = static_cast<uint8_t>(ulWord >> (8 * ulByte));
}

// The device's defaults with changes, unit by unit, to what channel records carry (offsets from the section
// layouts), and presets in slots 0 and 3 that differ again.
CSimHulUnit::CImage cUnitImage(const CHulDevice& cDevice, uint32_t ulUnit)
{
    CSimHulUnit::CImage cImage;
    // Entry 0 holds the current settings; preset slot n is entry n + 1.
    CSimHulUnit::CSettingsSet& cCurrent = cImage[0];
    cCurrent.m_bPresent = true;
    for (uint32_t ulSection : {0U, 1U})
        cCurrent.m_cSections[ulSection] = achSection(cDevice, 0, ulSection);
    const Bytes achInfo = achSection(cDevice, 0, CHulDevice::SECTION_MEMORY_INFO);
    std::copy(achInfo.begin(), achInfo.end(), cCurrent.m_achMemoryInfo.begin());
    cCurrent.m_achMemoryInfo[44] = static_cast<uint8_t>('a' + ulUnit); // first input's name
    Bytes& achInputs = cCurrent.m_cSections[0];
    // The unit number is part of the level, -1200 for unit 0 and -1270 for unit 7, so settings
    // read into the wrong device cannot match.
    vPut(achInputs, 244 + 0, static_cast<uint32_t>(-1200 - 10 * static_cast<int32_t>(ulUnit))); // input B level
    achInputs[244 + 12] = 1;                                                                    // muted
    // EQ bands are 16 bytes each and start at 16, so band 2 starts at 48 and its gain lies at 52.
    vPut(achInputs, 16 + 2 * 16 + 4, 450);                                                      // EQ band 2 gain
    vPut(achInputs, 244 + 144 + 44 + 28, 600); // input B dynamic-EQ band 1 gain
    Bytes& achOutputs = cCurrent.m_cSections[1];
    vPut(achOutputs, 16 + 16, static_cast<uint32_t>(-600)); // output 1 from input B
    achOutputs[16 + 16 + 12] = 1;
    // Output records are 320 bytes apart: output 2 starts at 320, output 3 at 640 and output 4 at
    // 960.
    vPut(achOutputs, 320 + 308, 2000);                        // output 2 delay
    vPut(achOutputs, 640 + 280, static_cast<uint32_t>(-300)); // output 3 limiter threshold
    vPut(achOutputs, 640 + 192 + 24, 250000);                 // output 3 dynamic-EQ band 0 frequency
    for (const uint32_t ulSlot : {0U, 3U})
    {
        CSimHulUnit::CSettingsSet& cPreset = cImage[ulSlot + 1];
        // Each preset starts as a copy of the current settings, so the edits above must come
        // first. The name's first letter, '0' or '3', and the first word of output 4, -100 or
        // -400, then show up a set that lands in the wrong slot.
        cPreset = cCurrent;
        cPreset.m_achMemoryInfo[0] = static_cast<uint8_t>('0' + ulSlot);
        vPut(cPreset.m_cSections[1], 960, static_cast<uint32_t>(-100 * static_cast<int32_t>(ulSlot + 1)));
    }
    return cImage;
}

constexpr uint32_t HUL_TYPE = 226;

// Hul devices of the document pointed at a fleet of simulated Hul units.
class CHulDeviceSyncTest : public CHulDeviceFixture
{
protected:
    void vStartUnits(uint32_t ulUnits, uint32_t ulSeed)
    {
        m_pcFleet = std::make_unique<CSimFleet>(m_cBlock, ulUnits, HUL_TYPE, ulSeed);
        std::string strError;
        ASSERT_TRUE(m_pcFleet->bStart(strError)) << strError;
        for (uint32_t ulUnit = 0; ulUnit < ulUnits; ++ulUnit)
        {
            CSimUnit& cUnit = m_pcFleet->cUnit(ulUnit);
            // The name counts from 1 and the last of the six bytes from 0, so unit 0 is "Hul Unit
            // 1". The first test expects this name and version 10203004 in the device.
            cUnit.vSetDeviceInfo(CSimHulUnit::achDeviceInfo("Hul Unit " + std::to_string(ulUnit + 1),
                                                            {0x02, 0, 0, 0, 0, static_cast<uint8_t>(ulUnit)}, 10203004,
                                                            96000));
            m_cUnits.push_back(std::make_unique<CSimHulUnit>(cUnit));
            CHulDevice& cDevice = cAddHul(HUL_TYPE);
            cDevice.vSetAddresses(m_cBlock.strUnitAddress(ulUnit), m_cBlock.strApplicationAddress());
            m_cDevices.push_back(&cDevice);
        }
    }

    void TearDown() override
    {
        // Devices go offline first, so that none is still online when the units stop.
        for (CHulDevice* pcDevice : m_cDevices)
            pcDevice->vGoOffline();
        if (m_pcFleet)
            m_pcFleet->vStop();
    }

    void vSpoilATenthBothWays()
    {
        for (size_t ulUnit = 0; ulUnit < m_cUnits.size(); ++ulUnit)
            for (const ESimDirection eDirection : {ESimDirection::Incoming, ESimDirection::Outgoing})
            {
                CSimUnit& cUnit = m_pcFleet->cUnit(ulUnit);
                // The fourth values add up to 4 + 2 + 2 + 1 + 1 = 10 in each direction, the tenth
                // of the method's name. Only the two corrupting faults pass a byte offset, 0 and
                // 8; the others pass -1.
                cUnit.vInjectFault({ESimFault::Drop, eDirection, 0, 4, 0, -1});
                cUnit.vInjectFault({ESimFault::Duplicate, eDirection, 0, 2, 0, -1});
                cUnit.vInjectFault({ESimFault::Delay, eDirection, 0, 2, 400, -1});
                for (const int32_t lOffset : {0, 8})
                    cUnit.vInjectFault({ESimFault::Corrupt, eDirection, 0, 1, 0, lOffset});
            }
    }

    // Goes online in the mode and waits until every unit matches, going online again with a unit given up after
    // its resends; false at the time-out.
    bool bAllMatch(uint32_t ulMode, const std::vector<CSimHulUnit::CImage>& cExpected,
                   std::chrono::seconds cTimeout = HUNG_TEST_WAIT)
    {
        for (CHulDevice* pcDevice : m_cDevices)
            pcDevice->vGoOnline(m_cCore.cGetIOContext(), ulMode);
        // The steady clock keeps a change of the system time from shortening or stretching the
        // wait.
        const auto tDeadline = std::chrono::steady_clock::now() + cTimeout;
        std::vector<bool> abDone(m_cDevices.size(), false);
        size_t ulDone = 0;
        while (ulDone < m_cDevices.size() && std::chrono::steady_clock::now() < tDeadline)
        {
            // Nothing else in this loop runs the queue, so without this line work posted to it
            // would stay undone until the time-out.
            m_cServices.cQueue().vRunFor(20ms);
            for (size_t ulUnit = 0; ulUnit < m_cDevices.size(); ++ulUnit)
            {
                CHulDevice& cDevice = *m_cDevices[ulUnit];
                // A unit that has matched is not looked at again, so ulDone counts it once.
                if (abDone[ulUnit])
                    continue;
                bool bIdle = false;
                bool bDropped = false;
                {
                    // One lock covers all the state read here, so the values belong to the same
                    // moment. It is released before the device goes online again or is compared.
                    std::lock_guard cLock(cDevice.m_cMutex);
                    // Idle means online with nothing loading, outstanding or queued. That alone
                    // does not prove a complete transfer, so the images must agree too; an idle
                    // unit that differs is looked at again in the next round.
                    bIdle = cDevice.m_bOnline && !cDevice.m_bLoadingSettings && !cDevice.m_pcOutstandingMessage &&
                            cDevice.m_cMessageQueue.empty();
                    bDropped = !cDevice.m_bOnline && !cDevice.m_pcSocket;
                }
                if (bDropped)
                    cDevice.vGoOnline(m_cCore.cGetIOContext(), ulMode);
                else if (bIdle && bMatches(ulUnit, ulMode, cExpected[ulUnit]))
                {
                    abDone[ulUnit] = true;
                    ++ulDone;
                }
            }
        }
        // Each unit left over gets its own failure with its first difference, before the caller's
        // ASSERT ends the test.
        for (size_t ulUnit = 0; ulUnit < m_cDevices.size(); ++ulUnit)
            if (!abDone[ulUnit])
                ADD_FAILURE() << "unit " << ulUnit << ": " << strDifference(ulUnit, ulMode, cExpected[ulUnit]);
        return ulDone == m_cDevices.size();
    }

    // Read: the device's copy is the unit's image. Sent: the unit holds the document's sets.
    CSimHulUnit::CImage cSide(size_t ulUnit, uint32_t ulMode)
    {
        return ulMode == 0 ? cCopyOf(*m_cDevices[ulUnit]) : cPresentSets(m_cUnits[ulUnit]->cImage());
    }
    bool bMatches(size_t ulUnit, uint32_t ulMode, const CSimHulUnit::CImage& cExpected)
    {
        return cSide(ulUnit, ulMode) == cExpected;
    }
    std::string strDifference(size_t ulUnit, uint32_t ulMode, const CSimHulUnit::CImage& cExpected)
    {
        return strFirstDifference(cSide(ulUnit, ulMode), cExpected);
    }

    // The document's settings: an edit of the current settings and presets in slots 1 and 4 whose names the unit
    // gets; a preset's memory information beyond its name stays the unit's own.
    std::vector<CSimHulUnit::CImage> cDocumentSettings()
    {
        // Changes the devices themselves and returns what the units should hold afterwards. As an
        // argument of bAllMatch it runs to its end before that method goes online, so the edits
        // are part of what is sent.
        std::vector<CSimHulUnit::CImage> cExpected;
        for (size_t ulUnit = 0; ulUnit < m_cDevices.size(); ++ulUnit)
        {
            CHulDevice& cDevice = *m_cDevices[ulUnit];
            {
                std::lock_guard cLock(cDevice.m_cMutex);
                CControlMessage cGain(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), 3, 0, 0, 0, 0));
                cGain.m_lValueKind = VALUE_GAIN;
                cGain.m_lValue2 = -700 - static_cast<int32_t>(ulUnit);
                cDevice.vSetParameter(cGain, false, false);
                for (uint32_t ulSlot : {1U, 4U})
                {
                    cDevice.m_abPresetStored[ulSlot] = 1;
                    // The slot also picks the delay that changes, entry 1 in slot 1 and entry 4 in
                    // slot 4, so the edit sits in a different place in each preset.
                    cDevice.m_cPresetImages[ulSlot].m_acDelay[ulSlot] = cDevice.m_cProcObjs.m_acDelay[3];
                }
            }
            CSimHulUnit::CImage cImage = cCopyOf(cDevice);
            // Byte 44 is where the first input's name starts. Zeros are expected from there on
            // because cUnitImage fills only slots 0 and 3, so the unit has nothing of its own in
            // slots 1 and 4.
            for (uint32_t ulSlot : {1U, 4U})
                std::fill(cImage[ulSlot + 1].m_achMemoryInfo.begin() + 44, cImage[ulSlot + 1].m_achMemoryInfo.end(), 0);
            cExpected.push_back(cImage);
        }
        return cExpected;
    }

    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    std::unique_ptr<CSimFleet> m_pcFleet;
    // Members are destroyed last to first, so these go before the fleet whose units they were
    // built on.
    std::vector<std::unique_ptr<CSimHulUnit>> m_cUnits;
    // Pointers to the devices made by cAddHul, indexed like the units; nothing here deletes them.
    std::vector<CHulDevice*> m_cDevices;
};
} // namespace

TEST_F(CHulDeviceSyncTest, ReadingTheUnitFillsTheCopyWithItsSettingsAndPresets)
{
    vStartUnits(1, 5);
    const CSimHulUnit::CImage cImage = cUnitImage(*m_cDevices[0], 0);
    m_cUnits[0]->vSetImage(cImage);
    ASSERT_TRUE(bAllMatch(0, {cPresentSets(cImage)}));
    CHulDevice& cDevice = *m_cDevices[0];
    // bAllMatch takes this same mutex, so the lock may only be taken after it has returned.
    std::lock_guard cLock(cDevice.m_cMutex);
    EXPECT_EQ(cDevice.m_strName.strGetString(), "Hul Unit 1");
    EXPECT_EQ(cDevice.m_cDeviceInfo.ulFirmwareVersion, 10203004u);
    // Values from the unit leave the current preset unmarked.
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 255);
}

TEST_F(CHulDeviceSyncTest, SendingTheDocumentMakesTheUnitHoldItsSettingsAndPresets)
{
    vStartUnits(1, 6);
    // The unit was given no image, so the edited values can only have come from the device.
    ASSERT_TRUE(bAllMatch(1, cDocumentSettings()));
}

TEST_F(CHulDeviceSyncTest, EightUnitsAreReadAndWrittenThroughATenthOfTheirDatagramsSpoiltBothWays)
{
    vStartUnits(8, 23);
    std::vector<CSimHulUnit::CImage> cUnitImages;
    for (uint32_t ulUnit = 0; ulUnit < 8; ++ulUnit)
    {
        cUnitImages.push_back(cUnitImage(*m_cDevices[ulUnit], ulUnit));
        m_cUnits[ulUnit]->vSetImage(cUnitImages.back());
        cUnitImages.back() = cPresentSets(cUnitImages.back());
    }
    vSpoilATenthBothWays();
    ASSERT_TRUE(bAllMatch(0, cUnitImages, 90s));
    // Ends the reading session, so that the next vGoOnline starts one that sends.
    for (CHulDevice* pcDevice : m_cDevices)
        pcDevice->vGoOffline();
    ASSERT_TRUE(bAllMatch(1, cDocumentSettings(), 90s));
    // Counts the received datagrams that carry a fault. Without this check the test could pass
    // over an undisturbed link and show nothing about recovery.
    size_t ulSpoilt = 0;
    for (uint32_t ulUnit = 0; ulUnit < 8; ++ulUnit)
        for (const CSimDatagram& cDatagram : m_pcFleet->cUnit(ulUnit).cReceived())
            ulSpoilt += cDatagram.m_eFault != ESimFault::None ? 1 : 0;
    EXPECT_GT(ulSpoilt, 0U);
}

// Names and memory information go with bare acknowledgements: a late or repeated one of an earlier name must not
// leave a later name unsent.
TEST_F(CHulDeviceSyncTest, EightUnitsEndTheirReadAndSendCompleteThroughLostRepeatedAndLateDatagrams)
{
    vStartUnits(8, 61);
    std::vector<CSimHulUnit::CImage> cUnitImages;
    for (uint32_t ulUnit = 0; ulUnit < 8; ++ulUnit)
    {
        cUnitImages.push_back(cUnitImage(*m_cDevices[ulUnit], ulUnit));
        m_cUnits[ulUnit]->vSetImage(cUnitImages.back());
        cUnitImages.back() = cPresentSets(cUnitImages.back());
    }
    m_pcFleet->vLoseRepeatAndDelayBothWays();
    // Names are part of the compared images, so one that is lost or overwritten by an earlier one
    // keeps its unit from matching until time runs out.
    ASSERT_TRUE(bAllMatch(0, cUnitImages, 60s));
    for (CHulDevice* pcDevice : m_cDevices)
        pcDevice->vGoOffline();
    ASSERT_TRUE(bAllMatch(1, cDocumentSettings(), 60s));
}
