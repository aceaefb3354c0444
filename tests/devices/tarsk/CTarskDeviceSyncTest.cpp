/*
 * Runs real Tarsk devices against simulated units over loopback datagrams and checks that
 * settings, edits, locks, meters and firmware arrive intact. The tests share one path: the fixture
 * starts a fleet, gives each unit an image that differs from its device's defaults, and a device
 * goes online in mode 0 to read the unit or mode 1 to send it the document. A test then runs the
 * main queue until the device is idle and compares whole images. Faults come from the fleet's
 * injection or from replaced message handlers, and must be set up before the device goes online.
 */
#include "TarskDeviceFixture.h"
#include "TarskSimCopy.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/FleetSync.h"
#include "devsim/CSimFirmwareReceiver.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimIOThread.h"
#include "devsim/CSimTarskUnit.h"

#include <boost/asio/ip/address_v4.hpp>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

using namespace std::chrono_literals;

namespace
{
using Bytes = std::vector<uint8_t>;
constexpr uint32_t TARSK_TYPE = 502;

// Writes the word lowest byte first, so 300 (0x12C) becomes 2C 01 00 00. A negative value goes in
// as its two's complement. The bounds-checked at() throws on an offset past the section's end, so
// a wrong slot constant ends the test instead of writing over other memory.
void vPut(Bytes& achBytes, size_t ulOffset, uint32_t ulWord)
{
    for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
        achBytes.at(ulOffset + ulByte) = static_cast<uint8_t>(ulWord >> (8 * ulByte));
}

// The device's defaults with values that differ from unit to unit in every kind of section, and presets 2 and 5
// stored.
CSimTarskImage cImageFor(const CTarskDevice& cDevice, uint32_t ulUnit)
{
    CSimTarskImage cImage;
    // Set 0 holds the current settings and set n holds preset n. The device's m_abPresetValid
    // counts from 0 instead, so preset 5 is set 5 here and index 4 there.
    for (const uint32_t ulSet : {0U, 2U, 5U})
    {
        CSimTarskImage::CSettingsSet& cSet = cImage.cSet(ulSet);
        cSet.m_bStored = true;
        // Each set starts from the device's own section 0 data, and only the slots written below
        // differ. Those differences let a comparison fail when a section was never transferred.
        for (uint32_t ulSection = 0; ulSection < CSimTarskImage::NUM_SECTIONS; ++ulSection)
            cSet.m_cSections[ulSection] = achSection(cDevice, 0, ulSection);
        const Bytes achInfo = achSection(cDevice, 0, CTarskDevice::SECTION_MEMORY_INFO);
        std::copy(achInfo.begin(), achInfo.end(), cSet.m_achMemoryInfo.begin());
        // Gives every stored set its own first letter: A for the current settings, C for preset 2
        // and F for preset 5. Memory information that lands in the wrong set therefore shows up.
        cSet.m_achMemoryInfo[0] = static_cast<uint8_t>('A' + ulSet);
        // Depends on unit and set together: unit 1 with set 2 gives -10 * (1 + 2 + 1) = -40,
        // stored as 0xFFFFFFD8. Within a unit no two stored sets share a value, so mixed-up
        // presets don't compare equal. The delay in the next line varies by unit only.
        const auto ulDelta = static_cast<uint32_t>(-10 * static_cast<int32_t>(ulUnit + ulSet + 1));
        vPut(cSet.m_cSections[0], 5 * CSimTarskImage::DELAY_SLOT, 100 * (ulUnit + 1)); // delay
        vPut(cSet.m_cSections[1], 3 * CSimTarskImage::GAIN_SLOT, ulDelta);             // network in
        cSet.m_cSections[3][CSimTarskImage::ulCrosspointOffset(6, 6) + 12] = 1;        // muted
        vPut(cSet.m_cSections[5], CSimTarskImage::ulCrosspointOffset(13, 2), ulDelta); // crosspoint
        const size_t ulOutput9 = CSimTarskImage::ulOutputOffset(9);
        vPut(cSet.m_cSections[8], ulOutput9 + 4 * CSimTarskImage::BAND_SLOT + 4, 300); // band gain
        vPut(cSet.m_cSections[8], ulOutput9 + CSimTarskImage::OUTPUT_GAIN, ulDelta);   // level
        cSet.m_cSections[8][ulOutput9 + CSimTarskImage::OUTPUT_GAIN + 12] = 2;         // polarity
        vPut(cSet.m_cSections[8], ulOutput9 + CSimTarskImage::OUTPUT_GAIN + CSimTarskImage::GAIN_SLOT, ulDelta);
    }
    cImage.m_aucModeBytes = {1, 2, static_cast<uint8_t>(3 + 8 * ulUnit), 0};
    cImage.m_astrNetworkNames[9] = "Lectern " + std::to_string(ulUnit);
    return cImage;
}

// A core with Tarsk devices pointed at simulated units on this process's loopback block.
class CTarskSyncFixture : public CTarskDeviceFixture
{
protected:
    // The order matters: the fleet must be running before its units are wrapped, and each image is
    // built from the device just added, so it differs from that device only where cImageFor
    // changes it. The three vectors are filled together and share one index per unit. ASSERT_TRUE
    // returns without a value, which is why this is a void method.
    void vStartUnits(uint32_t ulUnits, uint32_t ulSeed)
    {
        m_pcFleet = std::make_unique<CSimFleet>(m_cBlock, ulUnits, TARSK_TYPE, ulSeed);
        std::string strError;
        ASSERT_TRUE(m_pcFleet->bStart(strError)) << strError;
        for (uint32_t ulUnit = 0; ulUnit < ulUnits; ++ulUnit)
        {
            CTarskDevice& cDevice = cAddTarsk();
            // As a document of a unit seen before holds it: firmware that names its network inputs.
            cDevice.m_cDeviceInfo.ulFirmwareVersion = CTarskDevice::FIRMWARE_NETWORK_NAMES;
            cDevice.vSetAddresses(m_cBlock.strUnitAddress(ulUnit), m_cBlock.strApplicationAddress());
            m_cDevices.push_back(&cDevice);
            m_cUnits.push_back(std::make_unique<CSimTarskUnit>(m_pcFleet->cUnit(ulUnit)));
            m_cImages.push_back(cImageFor(cDevice, ulUnit));
            m_cUnits.back()->vSetImage(m_cImages.back());
        }
    }

    // Devices go offline before the fleet stops, so no device is left talking to a unit that has
    // gone. The fleet is null when a test never got as far as starting units.
    void TearDown() override
    {
        for (CTarskDevice* pcDevice : m_cDevices)
            pcDevice->vGoOffline();
        if (m_pcFleet)
            m_pcFleet->vStop();
    }

    // Runs the main thread's queue while it waits, so work posted there by the devices gets done.
    // A plain sleep would leave that work pending and the condition might never come true.
    bool bEventually(const std::function<bool()>& fnDone) { return m_cServices.cQueue().bRunUntil(fnDone); }

    // All four conditions are read under one lock, so they describe the same moment. An empty
    // queue alone is not enough, as the last message may still be waiting for its answer. A device
    // that was given up is not online and so never counts as idle.
    static bool bIdle(CTarskDevice& cDevice)
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        return cDevice.m_bOnline && !cDevice.m_bLoadingSettings && !cDevice.m_pcOutstandingMessage &&
               cDevice.m_cMessageQueue.empty();
    }

    // A unit read (mode 0) offers what its copy holds; a unit sent the document (mode 1, which holds preset 1
    // besides the defaults) holds the document's current settings and preset 1.
    bool bMatches(uint32_t ulUnit, uint32_t ulMode)
    {
        CTarskDevice& cDevice = *m_cDevices[ulUnit];
        // The reader is compared with the image the unit was given at the start, not with what the
        // unit holds now.
        if (ulMode == 0)
            return cCopyOf(cDevice) == cOffered(m_cImages[ulUnit]);
        const CSimTarskImage cUnit = m_cUnits[ulUnit]->cImage();
        const CSimTarskImage cDocument = cCopyOf(cDevice);
        // Sets 2 and 5 are left out because the unit keeps its own copies of them: the document
        // has no such presets to send.
        for (const uint32_t ulSet : {0U, 1U})
            if (!(cUnit.cSet(ulSet) == cDocument.cSet(ulSet)))
                return false;
        return true;
    }

    // Where a unit sends datagrams that answer no request, such as meters and load errors.
    boost::asio::ip::udp::endpoint cApplication() const
    {
        return {boost::asio::ip::make_address_v4(m_cBlock.strApplicationAddress()), SIM_DEVICE_PORT};
    }

    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    std::unique_ptr<CSimFleet> m_pcFleet;
    // Declared after the fleet and so destroyed before it: these objects are built on references
    // to the fleet's units.
    std::vector<std::unique_ptr<CSimTarskUnit>> m_cUnits;
    // Not owned here; the pointers refer to the devices that cAddTarsk returned.
    std::vector<CTarskDevice*> m_cDevices;
    std::vector<CSimTarskImage> m_cImages;
};
} // namespace

TEST_F(CTarskSyncFixture, ReadingTheUnitMakesTheCopyEqualItsImageAndSendingMakesTheUnitEqualTheDocument)
{
    vStartUnits(2, 3);
    CTarskDevice& cReader = *m_cDevices[0];
    cReader.vGoOnline(m_cCore.cGetIOContext(), 0);
    ASSERT_TRUE(bEventually([&] { return bIdle(cReader) && cCopyOf(cReader) == cOffered(m_cImages[0]); }))
        << strFirstDifference(cCopyOf(cReader), cOffered(m_cImages[0]));
    EXPECT_EQ(cReader.m_strName.strGetString(), "Sim Unit 1");
    // The read changed the copy only: nothing went back to the unit but requests.
    EXPECT_TRUE(m_cUnits[0]->cImage() == m_cImages[0]);

    CTarskDevice& cSender = *m_cDevices[1];
    {
        // The document is changed before the device goes online, so the send has something to
        // carry that neither the defaults nor the unit's image contain: presets 1 and 4 (indexes 0
        // and 3), a preset name and a delay of 4321.
        std::lock_guard cLock(cSender.m_cMutex);
        cSender.m_abPresetValid[0] = 1;
        cSender.m_abPresetValid[3] = 1;
        std::snprintf(cSender.m_acPresetMemoryInfo[3].ucName, 64, "Four");
        cSender.vSetParameter(cEdit(cSender, 11, 2, 0, 0, 0, VALUE_DELAY, 4321), false, false);
    }
    cSender.vGoOnline(m_cCore.cGetIOContext(), 1);
    ASSERT_TRUE(bEventually([&] { return bIdle(cSender); }));
    CSimTarskImage cUnit = cOffered(m_cUnits[1]->cImage());
    CSimTarskImage cDocument = cCopyOf(cSender);
    // What the send leaves alone: the unit's presets the document does not hold, its mode bytes and names.
    cUnit.cSet(2) = cDocument.cSet(2);
    cUnit.cSet(5) = cDocument.cSet(5);
    cUnit.m_aucModeBytes = cDocument.m_aucModeBytes;
    cUnit.m_astrNetworkNames = cDocument.m_astrNetworkNames;
    EXPECT_TRUE(cUnit == cDocument) << strFirstDifference(cUnit, cDocument);
}

// Tests recovery as a whole: a unit may be given up and reconnected several times, and passes once
// its device is idle with matching data before the deadline.
TEST_F(CTarskSyncFixture, EightUnitsFinishAndMatchThroughATenthOfTheirDatagramsSpoilt)
{
    constexpr uint32_t UNITS = 8;
    vStartUnits(UNITS, 29);
    // Both ways: 3 % dropped, 2 % duplicated, 2 % held back past the resend, 3 % with a header byte inverted.
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
        for (const ESimDirection eDirection : {ESimDirection::Incoming, ESimDirection::Outgoing})
        {
            CSimUnit& cUnit = m_pcFleet->cUnit(ulUnit);
            // The fourth value is the percentage, the fifth the delay in milliseconds and the last
            // the byte to invert, with -1 where no byte is meant. The rates add up to the tenth: 3
            // + 2 + 2, and 1 for each of three header offsets.
            cUnit.vInjectFault({ESimFault::Drop, eDirection, 0, 3, 0, -1});
            cUnit.vInjectFault({ESimFault::Duplicate, eDirection, 0, 2, 0, -1});
            cUnit.vInjectFault({ESimFault::Delay, eDirection, 0, 2, 400, -1});
            for (const int32_t lOffset : {0, 8, 13})
                cUnit.vInjectFault({ESimFault::Corrupt, eDirection, 0, 1, 0, lOffset});
        }
    // Half the units are read, half are sent the document (which holds preset 1 besides the defaults).
    auto fnMode = [](uint32_t ulUnit) { return ulUnit % 2; };
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
    {
        if (fnMode(ulUnit) == 1)
            m_cDevices[ulUnit]->m_abPresetValid[0] = 1;
        m_cDevices[ulUnit]->vGoOnline(m_cCore.cGetIOContext(), fnMode(ulUnit));
    }
    auto fnMatches = [&](uint32_t ulUnit) { return bMatches(ulUnit, fnMode(ulUnit)); };
    // A unit given up after its resends goes online again, as the next discovery answer would make it.
    std::vector<bool> abDone(UNITS, false);
    const auto tDeadline = std::chrono::steady_clock::now() + 90s;
    size_t ulDone = 0;
    // A hand-written loop instead of bEventually, because devices that drop out have to be sent
    // online again while the others carry on.
    while (ulDone < UNITS && std::chrono::steady_clock::now() < tDeadline)
    {
        m_cServices.cQueue().vRunFor(20ms);
        for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
        {
            CTarskDevice& cDevice = *m_cDevices[ulUnit];
            if (abDone[ulUnit])
                continue;
            bool bDropped = false;
            {
                std::lock_guard cLock(cDevice.m_cMutex);
                // Both signs are needed: a device that is not online but still has a socket is
                // left alone, not started a second time. The inner block releases the lock before
                // vGoOnline and before bIdle, which takes the same lock itself.
                bDropped = !cDevice.m_bOnline && !cDevice.m_pcSocket;
            }
            if (bDropped)
                cDevice.vGoOnline(m_cCore.cGetIOContext(), fnMode(ulUnit));
            else if (bIdle(cDevice) && fnMatches(ulUnit))
            {
                // Once matched, a unit is not looked at again. A device that is idle without
                // matching is neither counted nor restarted, just checked again in the next round
                // until time runs out.
                abDone[ulUnit] = true;
                ++ulDone;
            }
        }
    }
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
        EXPECT_TRUE(abDone[ulUnit]) << "unit " << ulUnit;
    // Counts the received datagrams marked with a fault. Without this the test would also pass if
    // the injection had never taken effect.
    size_t ulSpoilt = 0;
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
        for (const CSimDatagram& cDatagram : m_pcFleet->cUnit(ulUnit).cReceived())
            ulSpoilt += cDatagram.m_eFault != ESimFault::None ? 1 : 0;
    EXPECT_GT(ulSpoilt, 0U);
}

TEST_F(CTarskSyncFixture, EightUnitsEndTheirReadOrSendCompleteThroughLostRepeatedAndLateDatagrams)
{
    constexpr uint32_t UNITS = 8;
    vStartUnits(UNITS, 47);
    m_pcFleet->vLoseRepeatAndDelayBothWays();
    auto fnMode = [](uint32_t ulUnit) -> uint32_t { return ulUnit % 2; };
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
    {
        if (fnMode(ulUnit) == 1)
            m_cDevices[ulUnit]->m_abPresetValid[0] = 1;
        m_cDevices[ulUnit]->vGoOnline(m_cCore.cGetIOContext(), fnMode(ulUnit));
    }
    // The condition passed here accepts every finished device, so the contents are judged only
    // afterwards. A read or send that ends incomplete therefore fails the test, where the previous
    // test would keep waiting for a match.
    const std::vector<bool> abDone = vecRunUntilEveryDeviceFinished(
        m_cServices, m_cCore.cGetIOContext(), m_cDevices, fnMode, [](uint32_t) { return true; }, 60s);
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
    {
        EXPECT_TRUE(abDone[ulUnit]) << "unit " << ulUnit;
        EXPECT_TRUE(bMatches(ulUnit, fnMode(ulUnit))) << "unit " << ulUnit;
    }
}

TEST_F(CTarskSyncFixture, ALateSectionAnswerCompletesNoOtherSectionSoEverySectionReachesTheUnit)
{
    vStartUnits(1, 13);
    // The unit answers preset 1's section 3 late, after its resend is answered, and loses the section that follows:
    // the late answer arrives in place of that section's.
    constexpr uint32_t SET = 1;
    constexpr uint32_t SECTION = 3;
    struct CStray
    {
        std::vector<CSimRecord> cHeld;
        bool bDone = false;
    };
    // Shared ownership, because the handler stays in the fleet's unit after this test's locals are
    // gone; the fleet is stopped only in TearDown.
    auto pcStray = std::make_shared<CStray>();
    auto pcStrayed = std::make_shared<std::atomic<bool>>(false);
    CSimUnit& cUnit = m_pcFleet->cUnit(0);
    // The original handler is fetched while the arguments are built, before the new one replaces
    // it, and still does the real storing. The sequence is: section 3 is stored but its answer
    // kept back, the resend is answered, section 4 gets the kept answer and is not stored, and
    // section 4's resend is handled normally.
    cUnit.vSetHandler(
        SET_PRESET_DATA_BLOCK,
        [fnAnswer = cUnit.fnHandler(SET_PRESET_DATA_BLOCK), pcStray, pcStrayed](const CSimRecord& cRequest)
        {
            const Bytes& achWords = cRequest.m_achPayload;
            const bool bNamed = CSimRecord::ulReadWord(achWords.data()) == SET &&
                                CSimRecord::ulReadWord(achWords.data() + 4) == SECTION;
            if (pcStray->bDone || bNamed)
            {
                std::vector<CSimRecord> cAnswer = fnAnswer(cRequest);
                // The first request for the section finds nothing held, so its answer is kept and
                // the device hears nothing. That silence is what makes it resend.
                if (pcStray->cHeld.empty())
                {
                    pcStray->cHeld = cAnswer;
                    return std::vector<CSimRecord>{};
                }
                return cAnswer;
            }
            if (pcStray->cHeld.empty())
                return fnAnswer(cRequest);
            // Here the request is dropped without reaching fnAnswer. If the device took the old
            // answer for this section's, it would move on and the unit would never receive the
            // section.
            pcStray->bDone = true;
            *pcStrayed = true;
            return pcStray->cHeld;
        });
    CTarskDevice& cDevice = *m_cDevices[0];
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        cDevice.m_abPresetValid[0] = 1;
    }
    // The lost section must differ between unit and document beforehand; otherwise the final
    // comparison could not tell whether it was ever written.
    ASSERT_FALSE(m_cUnits[0]->cImage().cSet(SET).m_cSections[SECTION + 1] ==
                 cCopyOf(cDevice).cSet(SET).m_cSections[SECTION + 1]);
    cDevice.vGoOnline(m_cCore.cGetIOContext(), 1);
    ASSERT_TRUE(bEventually([&] { return bIdle(cDevice); }));
    // Proves the late answer was really sent, so the match below is not the result of an
    // undisturbed transfer.
    EXPECT_TRUE(*pcStrayed);
    EXPECT_TRUE(bMatches(0, 1)) << strFirstDifference(m_cUnits[0]->cImage(), cCopyOf(cDevice));
}

TEST_F(CTarskSyncFixture, ASectionAcknowledgedInPlaceOfItsDataIsAskedAgainOrTheReadEndsSayingSo)
{
    vStartUnits(2, 11);
    // For preset 5's section 3 unit 1 sends two acknowledgements before the data; unit 2 never sends the data.
    constexpr uint32_t PRESET_INDEX = 4;
    constexpr uint32_t SECTION = 3;
    for (uint32_t ulUnit = 0; ulUnit < 2; ++ulUnit)
    {
        CSimUnit& cUnit = m_pcFleet->cUnit(ulUnit);
        auto pcAcknowledged = std::make_shared<std::atomic<uint32_t>>(0);
        // With UINT32_MAX the limit is out of reach, so the second unit acknowledges every request
        // for this section and never sends its data.
        const uint32_t ulAcknowledgements = ulUnit == 0 ? 2 : UINT32_MAX;
        cUnit.vSetHandler(GET_PRESET_DATA,
                          [fnAnswer = cUnit.fnHandler(GET_PRESET_DATA), pcAcknowledged,
                           ulAcknowledgements](const CSimRecord& cRequest)
                          {
                              const Bytes& achWords = cRequest.m_achPayload;
                              const bool bAimed = achWords.size() >= 8 &&
                                                  CSimRecord::ulReadWord(achWords.data()) == PRESET_INDEX &&
                                                  CSimRecord::ulReadWord(achWords.data() + 4) == SECTION;
                              if (bAimed && *pcAcknowledged < ulAcknowledgements)
                              {
                                  ++*pcAcknowledged;
                                  return std::vector<CSimRecord>{CSimRecord::cAckFor(cRequest)};
                              }
                              return fnAnswer(cRequest);
                          });
        m_cDevices[ulUnit]->vGoOnline(m_cCore.cGetIOContext(), 0);
    }
    ASSERT_TRUE(bEventually([&] { return bIdle(*m_cDevices[0]) && bIdle(*m_cDevices[1]); }));
    EXPECT_TRUE(bMatches(0, 0)) << strFirstDifference(cCopyOf(*m_cDevices[0]), cOffered(m_cImages[0]));
    // The other read ends all the same, with every section but that one, and the user learns that it is incomplete.
    const CSimTarskImage cCopy = cCopyOf(*m_cDevices[1]);
    CSimTarskImage cExpected = cOffered(m_cImages[1]);
    // First shows that the section really is missing from the copy. The next line then takes it
    // over into the expected image, so the comparison after it covers everything else.
    EXPECT_FALSE(cExpected.cSet(PRESET_INDEX + 1).m_cSections[SECTION] ==
                 cCopy.cSet(PRESET_INDEX + 1).m_cSections[SECTION]);
    cExpected.cSet(PRESET_INDEX + 1).m_cSections[SECTION] = cCopy.cSet(PRESET_INDEX + 1).m_cSections[SECTION];
    EXPECT_TRUE(cCopy == cExpected) << strFirstDifference(cCopy, cExpected);
    // The alert comes through the main thread's queue, after the read has ended.
    std::vector<std::string> vecAlerts;
    EXPECT_TRUE(bEventually(
        [&]
        {
            vecAlerts = m_cServices.cWindow().vecTakeAlertTexts();
            return !vecAlerts.empty();
        }));
    EXPECT_EQ(vecAlerts, std::vector<std::string>{CDevice::strIncompleteLoadText("Sim Unit 2")});
    // Asked for until it came, and at most four times more, never again once given up.
    auto fnAsked = [this](uint32_t ulUnit)
    {
        // Counts the requests the unit received whose whole payload is index 4 and section 3 as
        // two words, lowest byte first.
        size_t ulCount = 0;
        for (const CSimDatagram& cDatagram : m_pcFleet->cUnit(ulUnit).cReceived())
            for (const CSimRecord& cRecord :
                 CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
                ulCount += cRecord.m_ulMessageID == GET_PRESET_DATA &&
                           cRecord.m_achPayload == Bytes{PRESET_INDEX, 0, 0, 0, SECTION, 0, 0, 0};
        return ulCount;
    };
    // Two requests met with an acknowledgement and a third with the data make 3. For the other
    // unit, the first request and four repeats make 5.
    EXPECT_EQ(fnAsked(0), 3u);
    EXPECT_EQ(fnAsked(1), 5u);
}

TEST_F(CTarskSyncFixture, EditsReachTheUnitAndMetersComeBackWithAFloorForSilence)
{
    vStartUnits(1, 7);
    CTarskDevice& cDevice = *m_cDevices[0];
    // This test goes online through the core and its dialog instead of calling the device
    // directly, so interfaces, discovery address and the dialog's answer must be in place before
    // vGoOnline. The wait that follows expects a completed read.
    m_cServices.cNetwork().vSetInterfaces({{"en0", m_cBlock.strApplicationAddress()}});
    m_cServices.cNetwork().vSetDiscoveryDestination({m_cBlock.strUnitAddress(7), SIM_DISCOVERY_PORT});
    m_cServices.cWindow().vAnswerGoOnlineDialog({true, 0, false});
    m_cCore.vGoOnline(true);
    ASSERT_TRUE(bEventually([&] { return bIdle(cDevice) && cCopyOf(cDevice) == cOffered(m_cImages[0]); }));

    vDispatch(cEdit(cDevice, 13, 12, 0, static_cast<int32_t>(cDevice.m_ulDeviceID), 2, VALUE_GAIN, -2400));
    vDispatch(cEdit(cDevice, 4, 2, 0, 0, 0, VALUE_DELAY, 900));
    vDispatch(cEdit(cDevice, 9, 0, 0, 0, 0, VALUE_GAIN, -1500));
    EXPECT_TRUE(bEventually(
        [&]
        {
            // Only set 0 is compared, as the edits change the current settings. Idle is part of
            // the condition so that no edit is still queued or unanswered when the images are
            // compared.
            const CSimTarskImage cUnit = m_cUnits[0]->cImage();
            return bIdle(cDevice) && cUnit.cSet(0) == cCopyOf(cDevice).cSet(0);
        }))
        << strFirstDifference(m_cUnits[0]->cImage(), cCopyOf(cDevice));

    std::vector<uint32_t> aulWords(34, 0);
    aulWords[4] = 0x800000;   // output 1 level: 0 dB - 76
    aulWords[5] = 0xFFFFFFFF; // output 2 level "all bits": silent, the floor
    aulWords[0] = 0x1000000;  // output 1 gain reduction: 0 dB
    aulWords[1] = 0;          // output 2 gain reduction: nothing, the floor of its scale
    aulWords[33] = 1;         // fire-alarm mute on
    m_cUnits[0]->vSendMeters(cApplication(), aulWords);
    auto fnLevel = [&cDevice](const CProcObj& cMeter)
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        return cMeter.cGetParameter(CControlMessage()).m_lValue2;
    };
    // Waits for the first meter only; the other values travel in the same message.
    ASSERT_TRUE(bEventually([&] { return fnLevel(cDevice.m_cProcObjs.m_acLevelMeter[0]) == -76; }));
    // Both floors are one step below full scale in hundredths of a dB. For levels 0 dB is
    // 0x800000, and 20 * log10(1 / 2^23) = -138.47 dB. For gain reduction 0 dB is 0x1000000, and
    // 2^24 gives -144.49 dB.
    EXPECT_EQ(fnLevel(cDevice.m_cProcObjs.m_acLevelMeter[1]), -13847);
    EXPECT_EQ(fnLevel(cDevice.m_cProcObjs.m_acGainReductionMeter[0]), 0);
    EXPECT_EQ(fnLevel(cDevice.m_cProcObjs.m_acGainReductionMeter[1]), -14449);
    EXPECT_EQ(cDevice.m_ulFireAlarmMute, 1u);
    m_cCore.vGoOnline(false);
}

TEST_F(CTarskSyncFixture, ALockAndItsReleaseReachTheUnitsInformation)
{
    vStartUnits(1, 7);
    CTarskDevice& cDevice = *m_cDevices[0];
    cDevice.vGoOnline(m_cCore.cGetIOContext(), 1);
    ASSERT_TRUE(bEventually([&] { return bIdle(cDevice); }));
    // The information words start 8 bytes into the payload. memcpy reads the word without needing
    // the address to be aligned.
    const auto fnUnitWord = [this](uint32_t ulOffset)
    {
        const Bytes achPayload = m_pcFleet->cUnit(0).achDeviceInfoPayload();
        uint32_t ulWord = 0;
        std::memcpy(&ulWord, achPayload.data() + 8 + ulOffset, 4);
        return ulWord;
    };
    cDevice.m_cDeviceInfo.ulRestrictionFlags = 0x104;
    // The first answer carries 0x20000 on top of the PIN and the confirmation the PIN alone. The
    // unit must still end up with the combined word, and with the restriction flags in the word
    // after it.
    m_cServices.cWindow().vAnswerPinDialog("Enter PIN to lock device", {0x20000 + 4321});
    m_cServices.cWindow().vAnswerPinDialog("Confirm PIN to lock device", {4321});
    vDispatch(cEdit(cDevice, -1, 0, 36, 0, 0, VALUE_FLAG, 1));
    ASSERT_TRUE(bEventually([&] { return bIdle(cDevice) && fnUnitWord(76) == 0x20000 + 4321; }));
    EXPECT_EQ(fnUnitWord(80), 0x104u);

    m_cServices.cWindow().vAnswerPinDialog("Enter PIN to unlock device", {4321});
    // The same edit with the same value as for locking: the device's present state decides which
    // dialog opens. Afterwards the PIN part of the word is zero and 0x20000 remains.
    vDispatch(cEdit(cDevice, -1, 0, 36, 0, 0, VALUE_FLAG, 1));
    ASSERT_TRUE(bEventually([&] { return bIdle(cDevice) && fnUnitWord(76) == 0x20000; }));
    EXPECT_FALSE(cDevice.bIsLocked());
}

TEST_F(CTarskSyncFixture, AFirmwareImageLoadsBlockByBlockAndEachInjectedFaultEndsTheUploadAndTellsTheUser)
{
    vStartUnits(1, 9);
    CTarskDevice& cDevice = *m_cDevices[0];
    const std::string strFolder = m_cServices.cFolders().strGetAppSupportFolder();
    // 1576 bytes: three full blocks of 512 and a last one of 40, so the upload also has to handle
    // a short final block.
    Bytes achImage(512 * 3 + 40);
    for (size_t ulByte = 0; ulByte < achImage.size(); ++ulByte)
        achImage[ulByte] = static_cast<uint8_t>(ulByte * 7 + 3);
    const std::string strImage = strFolder + "/Tarsk-Update.bin";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the upload opens it.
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
        // Alerts are posted to the main queue, so it is run before they are collected. Clearing
        // the list afterwards keeps one case's alert out of the next.
        m_cServices.cQueue().ulRunPending();
        std::vector<std::string> cTexts;
        for (const CQuestion& cAlert : m_cServices.cWindow().m_cAlerts)
            cTexts.push_back(cAlert.strInformative);
        m_cServices.cWindow().m_cAlerts.clear();
        return cTexts;
    };
    const struct
    {
        const char* pchName;
        CSimFirmwarePlan cPlan;
        bool bReportError;
        const char* pchAlert;
    } CASES[] = {
        {"completes", {0, -1, 0, -1}, false, nullptr},
        {"start refused", {5, -1, 0, -1}, false, "Firmware load failed, error code 5"},
        {"block refused", {0, 2, 9, -1}, false, "Firmware load failed, error code 9"},
        {"silence", {0, -1, 0, 2}, false, "Firmware load failed, the device stopped answering"},
        {"load error report", {0, -1, 0, 1}, true, "Firmware load failed, error code 12"},
    };
    for (const auto& cCase : CASES)
    {
        SCOPED_TRACE(cCase.pchName);
        // A unit that went silent is given up first, then connected again.
        ASSERT_TRUE(bEventually([&] { return !cDevice.m_bOnline || bIdle(cDevice); }));
        if (!cDevice.m_bOnline)
            cDevice.vGoOnline(m_cCore.cGetIOContext(), 1);
        ASSERT_TRUE(bEventually([&] { return bIdle(cDevice); }));
        CSimFirmwareReceiver& cReceiver = m_cUnits[0]->cFirmware();
        cReceiver.vSetPlan(cCase.cPlan);
        ASSERT_TRUE(cDevice.vStartFirmwareUpgrade(strPath));
        if (cCase.bReportError)
        {
            // This case's plan silences the unit after the first block, so the received size stays
            // at 512 and the wait can't miss it. The error report is then sent without any
            // request, while the upload is still active.
            ASSERT_TRUE(bEventually([&] { return cReceiver.achFirmware().size() == 512; }));
            m_pcFleet->cUnit(0).vSend(cApplication(), CSimFirmwareReceiver::cLoadError(12).achBytes());
        }
        // A failed upload is over when the active flag drops. A successful one must also wait for
        // the unit's reboot before its firmware is checked.
        ASSERT_TRUE(
            bEventually([&] { return !fnUploading() && (cCase.pchAlert != nullptr || cReceiver.bRebooted()); }));
        if (cCase.pchAlert == nullptr)
        {
            EXPECT_EQ(cReceiver.achFirmware(), achImage);
            EXPECT_EQ(cDevice.ulGetFirmwareProgress(), CTarskDevice::FIRMWARE_PROGRESS_COMPLETE);
            EXPECT_TRUE(fnAlerts().empty());
            continue;
        }
        EXPECT_EQ(fnAlerts(), std::vector<std::string>{cCase.pchAlert});
        EXPECT_LT(cDevice.ulGetFirmwareProgress(), CTarskDevice::FIRMWARE_PROGRESS_COMPLETE);
        EXPECT_FALSE(cReceiver.bRebooted());
    }
    // Another family's image is refused before anything is sent.
    EXPECT_FALSE(cDevice.vStartFirmwareUpgrade(L"/tmp/Rav-Update.bin"));
    EXPECT_EQ(fnAlerts(), std::vector<std::string>{"Error : Incompatible firmware file, aborting"});
}
