/*
 * Runs a Rav device's communications against simulated units and checks that the device's copy of
 * the settings and the unit's image end up equal after a read, a send, an edit or an unasked
 * report. A typical test gives the unit an image, goes online in mode 0 to read it or in mode 1 to
 * send the document, waits for the message queue to run dry and compares whole images. A
 * communications thread works on the same device, so the tests lock m_cMutex around its queue and
 * settings while it is online. The fleet fixture at the end repeats this flow over many units at
 * once, with datagrams lost, repeated, delayed or corrupted.
 */
#include "RavSimUnitFixture.h"
#include "core/CLink.h"
#include "core/CoreMessages.h"
#include "devices/BlockCodes.h"
#include "devices/CommsMessageIDs.h"
#include "devices/FleetSync.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimIOThread.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimRavUnit.h"
#include "panels/CBaseControlPanel.h"

#include <algorithm>
#include <boost/asio/ip/address_v4.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

using namespace std::chrono_literals;

namespace
{
using Bytes = std::vector<uint8_t>;

class CRavDeviceSyncTest : public CRavSimUnitFixture
{
protected:
    CRavDeviceSyncTest() : CRavSimUnitFixture(5) {}

    // The unit's image: the device's defaults with changes to what channel records carry, and two stored
    // presets that differ from the defaults.
    CSimRavImage cUnitImage()
    {
        // Starts from the device's own defaults, so that the fields changed below are what a read
        // has to bring over. Set 0 holds the current settings; sets 2 and 5 are presets, counted
        // from one.
        CSimRavImage cImage;
        CSimRavImage::CSettingsSet& cCurrent = cImage.cSet(0);
        for (uint32_t ulSection = 0; ulSection < 4; ++ulSection)
            cCurrent.m_cSections[ulSection] = achSection(*m_pcDevice, 0, ulSection);
        const Bytes achInfo = achSection(*m_pcDevice, 0, CRavDevice::SECTION_MEMORY_INFO);
        std::copy(achInfo.begin(), achInfo.end(), cCurrent.m_achMemoryInfo.begin());
        cCurrent.m_achMemoryInfo[0] = 'U';
        Bytes& achInputs = cCurrent.m_cSections[0];
        // An input record is a 16-byte level block with its mute flag at byte 12, six EQ bands of
        // 16 bytes, a 24-byte compressor and then the delay, which puts the delay at 16 + 96 + 24
        // = 136. Levels are hundredths of a decibel in two's complement, hence the casts of
        // negative values.
        vPut(achInputs, CSimRavImage::ulInputOffset(1), static_cast<uint32_t>(-1200)); // input B level
        achInputs[CSimRavImage::ulInputOffset(1) + 12] = 1;                            // muted
        // Bands count from zero: 16 bytes of level block, 32 for bands 0 and 1, and 4 to step over
        // the frequency word lead to byte 52 of input C's record.
        vPut(achInputs, CSimRavImage::ulInputOffset(2) + 16 + 2 * 16 + 4, 450);        // EQ band 2 gain
        vPut(achInputs, CSimRavImage::ulInputOffset(3) + 136, 2000);                   // delay
        Bytes& achOutputs = cCurrent.m_cSections[1];
        // An output record opens with one 16-byte block for each of the four inputs, so input C's
        // crosspoint starts at byte 32 and its mute flag is at byte 44.
        vPut(achOutputs, CSimRavImage::ulOutputOffset(2) + 2 * 16, static_cast<uint32_t>(-600)); // crosspoint C
        achOutputs[CSimRavImage::ulOutputOffset(2) + 2 * 16 + 12] = 1;
        vPut(cCurrent.m_cSections[3], CSimRavImage::ulLevelOffset(6), static_cast<uint32_t>(-300)); // output 7
        for (const uint32_t ulPreset : {2U, 5U})
        {
            CSimRavImage::CSettingsSet& cPreset = cImage.cSet(ulPreset);
            // Taking over the whole current set first gives the preset the changes above as well.
            // The name byte and the two words written next are what tell the presets and the
            // current settings apart.
            cPreset = cCurrent;
            cPreset.m_achMemoryInfo[0] = static_cast<uint8_t>('0' + ulPreset);
            // The product is unsigned and wraps, which leaves the two's complement word that is
            // wanted: -200 for preset 2 and -500 for preset 5.
            vPut(cPreset.m_cSections[3], CSimRavImage::ulLevelOffset(0), static_cast<uint32_t>(-100 * ulPreset));
            // Skips the 64 bytes of crosspoints and the first EQ band's frequency word to reach
            // that band's gain: -100 for preset 2, -250 for preset 5.
            vPut(cPreset.m_cSections[2], CSimRavImage::ulOutputOffset(5) + 64 + 4,
                 static_cast<uint32_t>(-50 * ulPreset));
        }
        return cImage;
    }

    // Mode 0 makes the device read the unit, mode 1 makes it send the document. The exchange goes
    // on after the call, so callers wait for its end with bReadCompletes or bIdle.
    void vGoOnlineInMode(uint32_t ulMode) { m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), ulMode); }

    // An empty queue alone does not mean the device is done: the message last sent may still await
    // its answer, and the connection may not be up yet. The three conditions are read under one
    // lock so that they describe the same moment.
    bool bIdle()
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        return m_pcDevice->m_bOnline && !m_pcDevice->m_pcOutstandingMessage && m_pcDevice->m_cMessageQueue.empty();
    }

    // The count adds up over the whole test, so a test that reads more than once has to compare it
    // with the count taken before the read.
    size_t ulEventCount(uint32_t ulCode)
    {
        size_t ulCount = 0;
        for (const CUIEvent& cEvent : m_cServices.cWindow().cEvents())
            ulCount += cEvent.ulCode == ulCode ? 1 : 0;
        return ulCount;
    }

    // The event marks the end of a read, and idleness is asked for as well so that no message is
    // in flight when copies are compared. It suits the first read of a test, since a count above
    // zero stays above zero.
    bool bReadCompletes()
    {
        return bEventually([this] { return ulEventCount(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS) > 0 && bIdle(); });
    }

    CSimRavImage cCopy() { return cCopyOf(*m_pcDevice); }
};
} // namespace

TEST_F(CRavDeviceSyncTest, ReadingTheUnitFillsTheCopyWithItsImageAndEndsOnce)
{
    const CSimRavImage cImage = cUnitImage();
    m_pcRav->vSetImage(cImage);
    vGoOnlineInMode(0);
    ASSERT_TRUE(bReadCompletes());
    EXPECT_TRUE(cCopy() == cOffered(cImage)) << strFirstDifference(cCopy(), cOffered(cImage));
    // A second event would mean that the read had ended twice.
    EXPECT_EQ(ulEventCount(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS), 1U);
    std::lock_guard cLock(m_pcDevice->m_cMutex);
    EXPECT_FALSE(m_pcDevice->m_bLoadingSettings);
    EXPECT_EQ(m_pcDevice->m_strName.strGetString(), "Sim Unit 1");
}

TEST_F(CRavDeviceSyncTest, ReadCompletesThroughDroppedDuplicatedAndDelayedDatagrams)
{
    const CSimRavImage cImage = cUnitImage();
    m_pcRav->vSetImage(cImage);
    for (const ESimDirection eDirection : {ESimDirection::Incoming, ESimDirection::Outgoing})
    {
        // The fourth value is a share in percent: 4 % of the datagrams are dropped, 3 % repeated
        // and 3 % held back, in both directions, so that requests and answers are both exposed.
        m_pcUnit->vInjectFault({ESimFault::Drop, eDirection, 0, 4, 0, -1});
        m_pcUnit->vInjectFault({ESimFault::Duplicate, eDirection, 0, 3, 0, -1});
        m_pcUnit->vInjectFault({ESimFault::Delay, eDirection, 0, 3, 15, -1});
    }
    vGoOnlineInMode(0);
    ASSERT_TRUE(bReadCompletes());
    size_t ulHit = 0;
    // The unit's log holds the datagrams that came in, so this shows that requests were hit.
    // Without it a run in which no fault was drawn would pass as a plain read.
    for (const CSimDatagram& cDatagram : m_pcUnit->cReceived())
        ulHit += cDatagram.m_eFault != ESimFault::None ? 1 : 0;
    EXPECT_GT(ulHit, 0U) << "no fault was injected on the way in";
    EXPECT_TRUE(cCopy() == cOffered(cImage)) << strFirstDifference(cCopy(), cOffered(cImage));
    EXPECT_EQ(ulEventCount(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS), 1U);
}

TEST_F(CRavDeviceSyncTest, SendingTheDocumentMakesTheUnitsImageEqualIt)
{
    {
        // The document is changed before the connection is made, so the changes reach the unit
        // through the send that mode 1 starts and not as single edits.
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        m_pcDevice->m_abPresetStored[0] = 1;
        m_pcDevice->m_abPresetStored[3] = 1;
        std::vector<CXPRect> cRects;
        // Channels 0 to 3 are the inputs, so channel 5 is the second output; its gain is set to -7
        // dB.
        CControlMessage cEdit(CControlBinding(static_cast<int32_t>(m_pcDevice->m_ulDeviceID), 5, 0, 0, 0, 0));
        cEdit.m_lValueKind = VALUE_GAIN;
        cEdit.m_lValue2 = -700;
        m_pcDevice->vSetParameter(cEdit, false, false);
        // Index 3 is preset 4, one of the two flagged as stored above, so its memory information
        // is part of what the unit must end up with.
        std::snprintf(m_pcDevice->m_acPresetMemoryInfo[3].ucName, 64, "Four");
    }
    vGoOnlineInMode(1);
    // A send raises no end-of-read event, so bReadCompletes would wait in vain here. bIdle
    // includes m_bOnline and therefore stays false until the connection is up.
    ASSERT_TRUE(bEventually([this] { return bIdle(); }));
    CSimRavImage cUnit = m_pcRav->cImage();
    EXPECT_TRUE(cOffered(cUnit) == cCopy()) << strFirstDifference(cOffered(cUnit), cCopy());
    EXPECT_EQ(ulEventCount(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS), 0U);
}

// Edits of several bands of one EQ share the record's header, the band being in its payload: while the first is
// outstanding with a unit that does not answer yet, those behind it wait in the queue, and each must reach the unit.
TEST_F(CRavDeviceSyncTest, QuickEditsOfSeveralBandsOfOneEQAllReachTheUnit)
{
    m_pcRav->vSetImage(cUnitImage());
    vGoOnline();
    ASSERT_TRUE(bReadCompletes());
    // Silence leaves the first edit unanswered, so the next two find it outstanding and have to
    // queue. It must end before the device has used up its resends, or the device would go
    // offline.
    m_pcUnit->vSetSilent(true);
    // None of these is the default gain of 0, so a band whose edit was lost shows up as 0 in the
    // unit's image.
    const int32_t alGains[] = {-450, 300, 600};
    for (int32_t lBand = 0; lBand < 3; ++lBand)
        vDispatch(cEdit(*m_pcDevice, 1, CRavDevice::OBJECT_FILTER, BlockCodes::FILTER_GAIN, lBand, 0, VALUE_GAIN, 0,
                        alGains[lBand]));
    m_pcUnit->vSetSilent(false);
    ASSERT_TRUE(bEventually([this] { return bIdle(); }));
    const CSimRavImage cUnit = m_pcRav->cImage();
    for (int32_t lBand = 0; lBand < 3; ++lBand)
    {
        // Finds the band's gain word in the record of input B: for band 1 that is 16 bytes of
        // level block, 16 for band 0 and 4 for the frequency, so byte 36.
        const uint32_t ulGainAt = CSimRavImage::ulInputOffset(1) + CSimRavImage::GAIN_SLOT +
                                  CSimRavImage::EQ_SLOT * static_cast<uint32_t>(lBand) + 4;
        EXPECT_EQ(static_cast<int32_t>(CSimRecord::ulReadWord(cUnit.cSet(0).m_cSections[0].data() + ulGainAt)),
                  alGains[lBand])
            << "band " << lBand;
    }
}

TEST_F(CRavDeviceSyncTest, MetersUpdateTheMeterObjectsWithAFloorForSilence)
{
    m_pcRav->vSetImage(cUnitImage());
    vGoOnlineInMode(0);
    ASSERT_TRUE(bReadCompletes());
    // A report has 56 words. The entries used here put the level words of inputs A and B at 0 and
    // 4, and those of outputs 1 and 2 at 32 and 33; words not set stay zero.
    std::vector<uint32_t> aulWords(56, 0);
    // Levels are linear with 0x800000 as full scale and are shown in hundredths of a decibel. The
    // floor of -13847 is one step of that scale: 20 x log10(1 / 0x800000) = -138.47 dB.
    aulWords[0] = 0x800000;    // input A at full scale: 0 dB + 76
    aulWords[4] = 0;           // input B silent: the floor + 76
    // Read as a signed word this is -5, which has no logarithm, so the floor is expected. Gain
    // reduction meters do not get the offset of 76 that level meters have.
    aulWords[5] = 0xFFFFFFFB;  // input B gain reduction below zero: the floor
    // The limiter's meter has its full scale at 0x1000000, twice that of the level meters.
    aulWords[24] = 0x1000000;  // output 1 limiter: 0 dB
    // Half of full scale is -602, and outputs subtract the offset where inputs add it, which gives
    // -678.
    aulWords[32] = 0x400000;   // output 1 level: -6.02 dB - 76
    aulWords[33] = 0xFFFFFFFF; // output 2 level "all bits": silent, the floor without the offset
    m_pcRav->vSendMeters(cApplication(), aulWords);
    // Asks the meter object directly and takes no lock itself, so the callers hold m_cMutex.
    auto fnLevel = [](const CProcObj& cMeter)
    {
        CControlMessage cQuery(CControlBinding(0, 0, 7, 0, 0, 0));
        return cMeter.cGetParameter(cQuery).m_lValue2;
    };
    // Input A serves as the marker: a meter without a report stays far below 76, so this value
    // shows that the report has been handled.
    ASSERT_TRUE(bEventually(
        [&]
        {
            std::lock_guard cLock(m_pcDevice->m_cMutex);
            return fnLevel(m_pcDevice->m_cProcObjs.m_acLevelMeter[0]) == 76;
        }));
    std::lock_guard cLock(m_pcDevice->m_cMutex);
    const RavProcObjs& cImage = m_pcDevice->m_cProcObjs;
    EXPECT_EQ(fnLevel(cImage.m_acLevelMeter[1]), -13847 + 76);
    EXPECT_EQ(fnLevel(cImage.m_acGainReductionMeter[1]), -13847);
    EXPECT_EQ(fnLevel(cImage.m_acGainReductionMeter[4]), 0);
    EXPECT_EQ(fnLevel(cImage.m_acLevelMeter[4]), -602 - 76);
    EXPECT_EQ(fnLevel(cImage.m_acLevelMeter[5]), -13847);
}

TEST_F(CRavDeviceSyncTest, SnapshotsAreTakenAndRecalledWhileMetersStreamIn)
{
    m_pcRav->vSetImage(cUnitImage());
    vGoOnlineInMode(0);
    ASSERT_TRUE(bReadCompletes());
    // The snapshot holds input B at -12 dB; input B then moves, and each recall brings it back while the unit's
    // meter reports write the same image on the communications thread.
    m_cCore.pcStoreSnapshot();
    std::vector<uint32_t> aulWords(56, 0);
    for (uint32_t ulRound = 0; ulRound < 30; ++ulRound)
    {
        vDispatch(cEdit(*m_pcDevice, 1, 0, 0, 0, 0, VALUE_GAIN, 0, -300), false);
        // Steps through 0x100000 to 0x400000, all below full scale, so that the reading of 76
        // awaited at the end cannot come from one of these rounds.
        aulWords[0] = 0x100000 * (ulRound % 4 + 1);
        m_pcRav->vSendMeters(cApplication(), aulWords);
        m_cCore.vRecallSelectedSnapshot();
        // Stores what the recall has just put back. If a recall fell short, the -300 of the edit
        // would enter the snapshot here and be recalled from then on, so the one check for -1200
        // at the end covers all thirty rounds.
        m_cCore.vOverwriteSnapshot();
        // Gives the main thread's queue a moment to run, so that its work mixes with the reports
        // coming in.
        m_cServices.cQueue().vRunFor(std::chrono::milliseconds(2));
    }
    // Full scale on input A last: once it is in, every report before it has been handled.
    aulWords[0] = 0x800000;
    m_pcRav->vSendMeters(cApplication(), aulWords);
    const CControlMessage cMeter = cQuery(*m_pcDevice, 0, CRavDevice::OBJECT_LEVEL_METER, 0);
    ASSERT_TRUE(bEventually([&] { return m_cCore.cGetControlValue(cMeter).m_lValue2 == 76; }));
    EXPECT_EQ(m_cCore.cGetControlValue(cQuery(*m_pcDevice, 1, 0, 0)).m_lValue2, -1200);
}

TEST_F(CRavDeviceSyncTest, AChannelRecordFromTheUnitChangesTheCopyAndIsNotEchoed)
{
    CSimRavImage cImage = cUnitImage();
    m_pcRav->vSetImage(cImage);
    vGoOnlineInMode(0);
    ASSERT_TRUE(bReadCompletes());
    vPut(cImage.cSet(0).m_cSections[0], CSimRavImage::ulInputOffset(0), static_cast<uint32_t>(-2500));
    // Output 2 is channel 5 of the device. Its delay lies behind a 16-byte level block and a
    // 28-byte limiter, at byte 44 of its record in section 3.
    vPut(cImage.cSet(0).m_cSections[3], CSimRavImage::ulLevelOffset(1) + 44, 4200);
    // Changes what the unit holds without telling the device, which learns of it from the two
    // channel records sent below.
    m_pcRav->vSetImage(cImage);
    // Removes the requests of the read from the log, so that what is examined below was sent after
    // this point.
    m_pcUnit->vClearReceived();
    m_pcRav->vSendChannelRecord(cApplication(), 0);
    m_pcRav->vSendChannelRecord(cApplication(), 5);
    // Compares the whole current set, so both records must have arrived and must have changed
    // nothing besides the two values.
    ASSERT_TRUE(bEventually([&] { return cCopy().cSet(0) == cImage.cSet(0); }));
    EXPECT_TRUE(bIdle());
    // An echo would show as a record addressed to one of the channels. Records for the device as a
    // whole may still pass and are let through.
    for (const CSimDatagram& cDatagram : m_pcUnit->cReceived())
        for (const CSimRecord& cRecord :
             CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
            EXPECT_EQ(cRecord.m_lChannel, SIM_DEVICE_CHANNEL) << "echoed to channel " << cRecord.m_lChannel;
}

TEST_F(CRavDeviceSyncTest, ReportsGoOnThroughTheLinksWhileTheDocumentGainsDevicesAndLinks)
{
    CSimRavImage cImage = cUnitImage();
    m_pcRav->vSetImage(cImage);
    vGoOnlineInMode(0);
    ASSERT_TRUE(bReadCompletes());
    // Two images that differ in input A's level: every report changes the copy and is carried over the links.
    CSimRavImage cOther = cImage;
    vPut(cOther.cSet(0).m_cSections[0], CSimRavImage::ulInputOffset(0), static_cast<uint32_t>(-2500));
    const auto lReporting = static_cast<int32_t>(m_pcDevice->m_ulDeviceID);
    CRavDevice* pcLastAdded = nullptr;
    for (int iStep = 0; iStep < 24; ++iStep)
    {
        pcLastAdded = &cAddRav();
        auto pcLink = std::make_unique<CLink>(CLink::KIND_DEVICE);
        pcLink->m_lOptions = CLink::OPTION_LINK_ALL;
        // The reporting device is the first member of each link and a newly added device the
        // second, so one report is carried to as many devices as there are intact links.
        pcLink->m_cMembers = {CControlBinding(lReporting, 0, 0, 0, 0, 0),
                              CControlBinding(static_cast<int32_t>(pcLastAdded->m_ulDeviceID), 0, 0, 0, 0, 0)};
        m_cCore.vAddLink(std::move(pcLink));
        // While the report is handled on the communications thread, links lose members and go, and the next
        // device is made and added.
        m_pcRav->vSetImage(iStep % 2 == 0 ? cOther : cImage);
        m_pcRav->vSendChannelRecord(cApplication(), 0);
        // Steps 1, 4, 7 and so on take a member from the first link; steps 2, 5, 8 and so on
        // delete the selected link. Step 23 belongs to the second group, so the last check counts
        // on the selected link not being the one just added.
        if (iStep % 3 == 1)
            m_cCore.pcGetLink(0)->vRemoveMember(1);
        if (iStep % 3 == 2)
            m_cCore.vDeleteSelectedLink();
    }
    // A last, third level: once it is in the copy every report before it has been handled.
    CSimRavImage cLast = cImage;
    vPut(cLast.cSet(0).m_cSections[0], CSimRavImage::ulInputOffset(0), static_cast<uint32_t>(-1800));
    m_pcRav->vSetImage(cLast);
    m_pcRav->vSendChannelRecord(cApplication(), 0);
    ASSERT_TRUE(bEventually([&] { return cCopy().cSet(0) == cLast.cSet(0); }))
        << strFirstDifference(cCopy(), cOffered(cLast));
    // The link added last still holds the reporting device and carried the level over.
    const int32_t lLevel = m_cCore.cGetControlValue(cQuery(*m_pcDevice, 0, 0, 0)).m_lValue2;
    EXPECT_EQ(m_cCore.cGetControlValue(cQuery(*pcLastAdded, 0, 0, 0)).m_lValue2, lLevel);
    // The device of the fixture and the 24 added in the loop.
    EXPECT_EQ(m_cCore.cGetDevices().size(), 25U);
}

TEST_F(CRavDeviceSyncTest, AUnitsNewNameIsTakenOnTheMainThreadWherePanelsReadIt)
{
    m_pcRav->vSetImage(cUnitImage());
    vGoOnlineInMode(0);
    ASSERT_TRUE(bReadCompletes());
    Bytes achInfo = CSimFleet::cUnitConfig(m_cBlock, 0, RAV_8_OUTPUTS, 5).m_achDeviceInfo;
    const std::string strNewName = "Renamed on its panel";
    // The name field is 50 bytes, padded with zeros. It is cleared first because the new name has
    // 20 characters and the rest of a longer one would otherwise stay behind it.
    std::fill_n(achInfo.begin(), 50, 0);
    std::copy(strNewName.begin(), strNewName.end(), achInfo.begin());
    m_pcUnit->vSetDeviceInfo(achInfo);
    CBaseControlPanel& cPanel = *m_pcDevice->pcGetControlPanel();
    // The unit reports it unasked, several times, while the panel's title is read as a redraw reads it.
    for (int iReport = 0; iReport < 5; ++iReport)
    {
        // The title is read right after each send, when the report may or may not have been
        // handled, so the check accepts the old and the new name and rules out an empty one.
        m_pcUnit->vSend(cApplication(),
                        CSimRecord{-1, 0, GET_DEVICE_INFO, m_pcUnit->achDeviceInfoPayload()}.achBytes());
        EXPECT_FALSE(cPanel.strGetTitle().strGetString().empty());
    }
    // The title may carry text in front of the name, so its end is compared.
    EXPECT_TRUE(bEventually([&] { return cPanel.strGetTitle().strGetString().ends_with(strNewName); }));
}

TEST_F(CRavDeviceSyncTest, MalformedRecordsAreDroppedAndTheConnectionStays)
{
    const CSimRavImage cImage = cUnitImage();
    m_pcRav->vSetImage(cImage);
    vGoOnlineInMode(0);
    ASSERT_TRUE(bReadCompletes());
    // Taken after the complete read, so that whatever a malformed record manages to write shows up
    // in the comparison at the end.
    const CSimRavImage cBefore = cCopy();
    auto fnRecord = [](int32_t lChannel, uint32_t ulBlock, uint32_t ulID, Bytes achPayload) {
        return CSimRecord{lChannel, ulBlock, ulID, std::move(achPayload)}.achBytes();
    };
    // Announces 200 presets but brings three flag bytes, so a loop that went by the count would
    // run far past the payload.
    Bytes achBadCount(4 + 3, 1);
    vPut(achBadCount, 0, 200);
    // The first 12 bytes are preset, section and length. Section 0 needs 976 bytes after them, and
    // 100 follow.
    Bytes achShortData(12 + 100, 0x55);
    vPut(achShortData, 0, 1);
    vPut(achShortData, 4, 0);
    // Presets count from zero in this record, so 100 is the first index past the last preset,
    // while the amount of data is that of a full input section.
    Bytes achFarPreset(12 + 976, 0x55);
    vPut(achFarPreset, 0, 100);
    Bytes achShortInfo(8 + 100, 0x41);
    vPut(achShortInfo, 0, 2);
    // Several of these miss by a single byte: device information takes 92 bytes and gets 91, and
    // 56 meter words take 224 bytes and get 223. That catches a length check that is off by one.
    const std::vector<Bytes> cMalformed = {
        fnRecord(-1, 0, GET_DEVICE_INFO, Bytes(91, 'X')),           // one byte short of the information
        fnRecord(-1, 0, GET_PRESET_INFO, achShortInfo),             // memory information cut short
        fnRecord(-1, 0, GET_PRESET_DATA, achShortData),             // section cut short
        fnRecord(-1, 0, GET_PRESET_DATA, achFarPreset),             // preset beyond the hundred
        fnRecord(-1, 0, METER_DATA, Bytes(223, 0xFF)),              // meters cut short
        fnRecord(-1, 0, GET_PRESET_DIRECTORY, achBadCount),         // count beyond the flags
        fnRecord(2, 0xFFFFFFFF, GET_DEVICE_INFO, Bytes(247, 0x7F)), // input record cut short
        fnRecord(9, 0xFFFFFFFF, GET_DEVICE_INFO, Bytes(353, 0x7F)), // output record cut short
        fnRecord(9, 3, 0, {8, 0, 0, 0, 1, 2, 3}),                   // filter record cut short
        fnRecord(1, 0, 0, Bytes(13, 0x7F)),                         // gain record cut short
    };
    for (const Bytes& achDatagram : cMalformed)
        m_pcUnit->vSend(cApplication(), achDatagram);
    // An edit after them arrives: the connection still works.
    m_pcUnit->vClearReceived();
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        auto pcMessage = std::make_unique<CCommsMessage>();
        const uint32_t ulWord = 0;
        pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, 150, 4, &ulWord, true);
        // Goes through the device's own queue, so its arrival at the unit shows that the sending
        // side still works, and idleness afterwards shows that nothing is left waiting.
        m_pcDevice->vAddCommsMessage(std::move(pcMessage));
    }
    ASSERT_TRUE(m_pcUnit->bWaitForReceived(1));
    ASSERT_TRUE(bEventually([this] { return bIdle(); }));
    EXPECT_TRUE(cCopy() == cBefore) << strFirstDifference(cCopy(), cBefore);
    EXPECT_EQ(ulEventCount(CORE_MESSAGE_DEVICE_OFFLINE), 0U);
}

namespace
{
// The (channel, id) of every record the unit received, a record repeated back to back counted once.
std::vector<std::pair<int32_t, uint32_t>> cRequestOrder(const std::vector<CSimDatagram>& cDatagrams)
{
    // Repeats are judged by channel and id, not by payload. A resent request therefore counts
    // once, but so do successive requests for different sections: the result tells the order of a
    // read, not the number of its requests.
    std::vector<std::pair<int32_t, uint32_t>> cOrder;
    for (const CSimDatagram& cDatagram : cDatagrams)
        for (const CSimRecord& cRecord :
             CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
            if (cOrder.empty() || cOrder.back() != std::pair{cRecord.m_lChannel, cRecord.m_ulMessageID})
                cOrder.emplace_back(cRecord.m_lChannel, cRecord.m_ulMessageID);
    return cOrder;
}

size_t ulCountRequests(const std::vector<CSimDatagram>& cDatagrams, const CSimRecord& cRequest)
{
    // Compares the whole datagram with the encoded request, payload included, so it tells one
    // section from another and counts resends. A datagram that carried further records would not
    // match.
    size_t ulCount = 0;
    for (const CSimDatagram& cDatagram : cDatagrams)
        ulCount += cDatagram.m_achBytes == cRequest.achBytes() ? 1 : 0;
    return ulCount;
}

Bytes achWords(std::initializer_list<uint32_t> cWords)
{
    // The words are laid end to end, so {1, 1} gives the eight-byte payload that asks for section
    // 1 of preset index 1.
    Bytes achBytes(4 * cWords.size());
    size_t ulOffset = 0;
    for (const uint32_t ulWord : cWords)
    {
        vPut(achBytes, ulOffset, ulWord);
        ulOffset += 4;
    }
    return achBytes;
}
} // namespace

TEST_F(CRavDeviceSyncTest, AUnitThatDropsOutWhilePresetsLoadIsReadAfreshWhenItIsBack)
{
    const CSimRavImage cImage = cUnitImage();
    m_pcRav->vSetImage(cImage);
    // The unit falls silent at the third section asked for.
    auto pcAsked = std::make_shared<std::atomic<int>>(0);
    CSimUnit* pcUnit = m_pcUnit.get();
    CSimRavUnit* pcRav = m_pcRav.get();
    // The counter is atomic because the handler may run on another thread, and shared so that it
    // lives as long as the handler does. It passes 3 once, so the handler can stay in place and
    // answers normally during the second read.
    m_pcUnit->vSetHandler(SIM_MSG_GET_PRESET_DATA,
                          [pcAsked, pcUnit, pcRav](const CSimRecord& cRequest)
                          {
                              if (++*pcAsked != 3)
                                  return pcRav->cPresetData(cRequest);
                              // Silence begins within the request itself and no answer is
                              // returned, so the resends fail too and the device ends up reporting
                              // itself offline.
                              pcUnit->vSetSilent(true);
                              return std::vector<CSimRecord>{};
                          });
    vGoOnlineInMode(0);
    ASSERT_TRUE(bEventually([this] { return ulEventCount(CORE_MESSAGE_DEVICE_OFFLINE) > 0; }));

    // Back on the network: the core goes online with it again.
    m_pcUnit->vClearReceived();
    // The log was cleared while the unit was still silent, so the order checked below is that of
    // the second read.
    m_pcUnit->vSetSilent(false);
    vGoOnlineInMode(0);
    // The end event awaited here cannot stem from the first read, which broke off at its third
    // section.
    ASSERT_TRUE(bReadCompletes());
    EXPECT_TRUE(cCopy() == cOffered(cImage)) << strFirstDifference(cCopy(), cOffered(cImage));
    // The read asks in its usual order: information, memory information, the twelve channels, the directory.
    std::vector<std::pair<int32_t, uint32_t>> cExpected = {{-1, GET_DEVICE_INFO}, {-1, GET_PRESET_INFO}};
    for (int32_t lChannel = 0; lChannel < 12; ++lChannel)
        cExpected.emplace_back(lChannel, GET_DEVICE_INFO);
    cExpected.emplace_back(-1, GET_PRESET_DIRECTORY);
    std::vector<std::pair<int32_t, uint32_t>> cOrder = cRequestOrder(m_pcUnit->cReceived());
    // Cuts off the section requests that follow the fifteen expected entries. Taking the smaller
    // size keeps a list that is too short as it is, where a plain resize would fill it up with
    // zero pairs.
    cOrder.resize(std::min(cOrder.size(), cExpected.size()));
    EXPECT_EQ(cOrder, cExpected);
}

TEST_F(CRavDeviceSyncTest, AnUnusableOrMisplacedPresetAnswerIsAskedAgain)
{
    const CSimRavImage cImage = cUnitImage();
    m_pcRav->vSetImage(cImage);
    // The first answer to section 1 of preset 2 (index 1) is spoilt on its way out.
    const CSimRecord cTarget{-1, 0, GET_PRESET_DATA, achWords({1, 1})};
    struct Case
    {
        const char* pchName;
        std::function<std::vector<CSimRecord>(CSimRavUnit&)> fnAnswer;
    };
    // The first two answers are unusable in themselves. The third is well formed and wrong just
    // for the request it meets, so it is recognised by comparing its preset and section with those
    // asked for.
    const std::vector<Case> cCases = {
        {"cut short",
         [&cTarget](CSimRavUnit& cRav)
         {
             std::vector<CSimRecord> cAnswer = cRav.cPresetData(cTarget);
             cAnswer.at(0).m_achPayload.resize(100);
             return cAnswer;
         }},
        {"naming a section beyond the four",
         [&cTarget](CSimRavUnit& cRav)
         {
             std::vector<CSimRecord> cAnswer = cRav.cPresetData(cTarget);
             vPut(cAnswer.at(0).m_achPayload, 4, 7);
             return cAnswer;
         }},
        {"the answer to the section before, once more",
         [](CSimRavUnit& cRav) {
             return cRav.cPresetData({-1, 0, GET_PRESET_DATA, achWords({1, 0})});
         }},
    };
    for (const Case& cCase : cCases)
    {
        SCOPED_TRACE(cCase.pchName);
        // Ends the connection of the case before, so that each case goes through a complete read.
        m_pcDevice->vGoOffline();
        m_pcUnit->vClearReceived();
        auto pcSpoilt = std::make_shared<std::atomic<bool>>(false);
        CSimRavUnit* pcRav = m_pcRav.get();
        m_pcUnit->vSetHandler(SIM_MSG_GET_PRESET_DATA,
                              [pcSpoilt, pcRav, &cTarget, &cCase](const CSimRecord& cRequest)
                              {
                                  // exchange returns the former value, so the first request for
                                  // the target gets the spoilt answer and its repeat a proper one.
                                  // Requests for other sections leave the flag alone.
                                  if (cRequest == cTarget && !pcSpoilt->exchange(true))
                                      return cCase.fnAnswer(*pcRav);
                                  return pcRav->cPresetData(cRequest);
                              });
        // From the second case on the count is already above zero, so bReadCompletes could return
        // before the new read has ended.
        const size_t ulReadsBefore = ulEventCount(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS);
        vGoOnlineInMode(0);
        ASSERT_TRUE(bEventually(
            [&] { return ulEventCount(CORE_MESSAGE_UPDATE_REMOTE_CONTROL_PANELS) > ulReadsBefore && bIdle(); }));
        // One request that met the spoilt answer and one repeat; a count of 1 would mean that the
        // spoilt answer had been accepted.
        EXPECT_EQ(ulCountRequests(m_pcUnit->cReceived(), cTarget), 2U);
        EXPECT_TRUE(cCopy() == cOffered(cImage)) << strFirstDifference(cCopy(), cOffered(cImage));
    }
    CSimRavUnit* pcRav = m_pcRav.get();
    // The last case's handler refers to cTarget and cCase, which end with this function, while the
    // unit belongs to the fixture and lives on. This handler holds nothing but the pointer.
    m_pcUnit->vSetHandler(SIM_MSG_GET_PRESET_DATA,
                          [pcRav](const CSimRecord& cRequest) { return pcRav->cPresetData(cRequest); });
}

TEST_F(CRavDeviceSyncTest, ValuesFromTheUnitAreHeldToTheirRangesBeforeTheCopyTakesThem)
{
    // Words out of range in the current settings (read as channel records) and in preset 2 (read as sections).
    // Thresholds travel below the top of their level range: the largest word must not overflow the sum.
    struct Case
    {
        const char* pchName;
        uint32_t ulSection;
        uint32_t ulOffset;
        uint32_t ulCurrentWord;
        uint32_t ulPresetWord;
        uint32_t ulHeld;
    };
    const uint32_t ulLargest = 0x7FFFFFFF;
    // A threshold travels as its value less the top of its range, here 2200, so 0 stands for the
    // top. Adding 2200 to 0x7FFFFFFF in 32 bits wraps to -2147481449, which a limit applied
    // afterwards would pull to the wrong end; 50000 is out of range without wrapping.
    const std::vector<Case> cCases = {
        {"output 1 limiter threshold", 3, CSimRavImage::ulLevelOffset(0) + 16, ulLargest, 50000, 0},
        {"input 2 compressor threshold", 0, CSimRavImage::ulInputOffset(1) + 112, ulLargest, 50000, 0},
        {"input 3 dynamic band threshold", 0, CSimRavImage::ulInputOffset(2) + 156, ulLargest, 50000, 0},
        {"input 4 level", 0, CSimRavImage::ulInputOffset(3), 99999, 99999, 1500},
        {"output 2 delay", 3, CSimRavImage::ulLevelOffset(1) + 44, ulLargest, ulLargest, 1300000},
    };
    CSimRavImage cImage = cUnitImage();
    // Copied before the bad words go in, so the two images differ at exactly the offsets written
    // below.
    CSimRavImage cExpected = cImage;
    for (const Case& cCase : cCases)
    {
        vPut(cImage.cSet(0).m_cSections[cCase.ulSection], cCase.ulOffset, cCase.ulCurrentWord);
        vPut(cImage.cSet(2).m_cSections[cCase.ulSection], cCase.ulOffset, cCase.ulPresetWord);
        for (const uint32_t ulSet : {0U, 2U})
            vPut(cExpected.cSet(ulSet).m_cSections[cCase.ulSection], cCase.ulOffset, cCase.ulHeld);
    }
    m_pcRav->vSetImage(cImage);
    vGoOnlineInMode(0);
    ASSERT_TRUE(bReadCompletes());
    const CSimRavImage cCopied = cCopy();
    EXPECT_TRUE(cCopied == cOffered(cExpected)) << strFirstDifference(cCopied, cOffered(cExpected));
}

namespace
{
// Rav devices of the document pointed at a fleet of simulated units, each holding its own settings.
template <uint32_t NUM_UNITS> class CRavFleet : public CRavDeviceFixture
{
protected:
    static constexpr uint32_t UNITS = NUM_UNITS;

    void SetUp() override
    {
        std::string strError;
        // A failed assertion leaves SetUp at once, but TearDown still runs; m_cDevices is empty
        // then, so its loop does nothing.
        ASSERT_TRUE(m_cFleet.bStart(strError)) << strError;
        for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
        {
            CRavDevice& cDevice = cAddRav();
            cDevice.vSetAddresses(m_cBlock.strUnitAddress(ulUnit), m_cBlock.strApplicationAddress());
            m_cDevices.push_back(&cDevice);
            m_cRavUnits.push_back(std::make_unique<CSimRavUnit>(m_cFleet.cUnit(ulUnit)));
            m_cImages.push_back(cImageFor(cDevice, ulUnit));
            m_cRavUnits.back()->vSetImage(m_cImages.back());
        }
    }

    void TearDown() override
    {
        // The devices let go of their connections before the simulated units stop answering.
        for (CRavDevice* pcDevice : m_cDevices)
            pcDevice->vGoOffline();
        m_cFleet.vStop();
    }

    // The device's defaults with levels that differ from unit to unit, and presets 1 and 3 stored.
    static CSimRavImage cImageFor(const CRavDevice& cDevice, uint32_t ulUnit)
    {
        CSimRavImage cImage;
        // The set number also picks the channel that is changed: set 0 input A and output 1, set 1
        // input B and output 2, set 3 input D and output 4.
        for (const uint32_t ulSet : {0U, 1U, 3U})
        {
            CSimRavImage::CSettingsSet& cSet = cImage.cSet(ulSet);
            cSet.m_bStored = true;
            for (uint32_t ulSection = 0; ulSection < 4; ++ulSection)
                cSet.m_cSections[ulSection] = achSection(cDevice, 0, ulSection);
            const Bytes achInfo = achSection(cDevice, 0, CRavDevice::SECTION_MEMORY_INFO);
            std::copy(achInfo.begin(), achInfo.end(), cSet.m_achMemoryInfo.begin());
            cSet.m_achMemoryInfo[0] = static_cast<uint8_t>('A' + ulSet);
            // Unit 0 gets -10 and unit 31 gets -320, so settings taken from the wrong unit do not
            // compare equal.
            vPut(cSet.m_cSections[0], CSimRavImage::ulInputOffset(ulSet), static_cast<uint32_t>(-10 * (ulUnit + 1)));
            vPut(cSet.m_cSections[3], CSimRavImage::ulLevelOffset(ulSet), static_cast<uint32_t>(-7 * (ulUnit + 1)));
        }
        return cImage;
    }

    // The order of these members matters: the fleet is built from the block, and since destruction
    // runs backwards, the Rav units go before the fleet whose units they were built on.
    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CSimFleet m_cFleet{m_cBlock, UNITS, RAV_8_OUTPUTS, 17};
    std::vector<std::unique_ptr<CSimRavUnit>> m_cRavUnits;
    std::vector<CRavDevice*> m_cDevices;
    std::vector<CSimRavImage> m_cImages;
};

using CRavFleetSyncTest = CRavFleet<32>;
using CRavEightUnitSyncTest = CRavFleet<8>;
} // namespace

TEST_F(CRavFleetSyncTest, ThirtyTwoUnitsAreReadCompletelyThroughATenthOfTheirDatagramsSpoilt)
{
    // Both ways: 3 % dropped, 2 % duplicated, 2 % held back until after the resend, 3 % with a byte of the first
    // record's header inverted (channel, id, or the high byte of the payload length).
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
        for (const ESimDirection eDirection : {ESimDirection::Incoming, ESimDirection::Outgoing})
        {
            CSimUnit& cUnit = m_cFleet.cUnit(ulUnit);
            cUnit.vInjectFault({ESimFault::Drop, eDirection, 0, 3, 0, -1});
            cUnit.vInjectFault({ESimFault::Duplicate, eDirection, 0, 2, 0, -1});
            cUnit.vInjectFault({ESimFault::Delay, eDirection, 0, 2, 400, -1});
            for (const int32_t lOffset : {0, 8, 13})
                cUnit.vInjectFault({ESimFault::Corrupt, eDirection, 0, 1, 0, lOffset});
        }
    for (CRavDevice* pcDevice : m_cDevices)
        pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);

    // A unit given up after its resends is back at the next discovery answer: the core goes online with it again.
    std::vector<bool> abRead(UNITS, false);
    const auto tDeadline = std::chrono::steady_clock::now() + 90s;
    size_t ulRead = 0;
    while (ulRead < UNITS && std::chrono::steady_clock::now() < tDeadline)
    {
        // Runs the main thread's queue and sets the pace of this polling loop.
        m_cServices.cQueue().vRunFor(20ms);
        for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
        {
            CRavDevice& cDevice = *m_cDevices[ulUnit];
            if (abRead[ulUnit])
                continue;
            bool bDone = false;
            bool bDropped = false;
            {
                // The lock covers just the reading of the state and is released before vGoOnline
                // or cCopyOf is called.
                std::lock_guard cLock(cDevice.m_cMutex);
                // The stored flag of preset 1 is clear in a new device and set in each unit's
                // image. Asking for it keeps a connection that has just come up, with nothing
                // queued yet, from passing as a finished read.
                bDone = cDevice.m_bOnline && !cDevice.m_bLoadingSettings && !cDevice.m_pcOutstandingMessage &&
                        cDevice.m_cMessageQueue.empty() && cDevice.m_abPresetStored[0] != 0;
                // A socket on a device that is not online belongs to a connection still being
                // made, which must be left alone. A device with neither is started again.
                bDropped = !cDevice.m_bOnline && !cDevice.m_pcSocket;
            }
            if (bDropped)
                cDevice.vGoOnline(m_cCore.cGetIOContext(), 0);
            else if (bDone && cCopyOf(cDevice) == cOffered(m_cImages[ulUnit]))
            {
                abRead[ulUnit] = true;
                ++ulRead;
            }
        }
    }
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
        EXPECT_TRUE(abRead[ulUnit]) << "unit " << ulUnit << ": "
                                    << strFirstDifference(cCopyOf(*m_cDevices[ulUnit]), cOffered(m_cImages[ulUnit]));
    size_t ulSpoilt = 0;
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
        for (const CSimDatagram& cDatagram : m_cFleet.cUnit(ulUnit).cReceived())
            ulSpoilt += cDatagram.m_eFault != ESimFault::None ? 1 : 0;
    EXPECT_GT(ulSpoilt, 0U);
}

TEST_F(CRavEightUnitSyncTest, EightUnitsEndTheirReadOrSendCompleteThroughLostRepeatedAndLateDatagrams)
{
    m_cFleet.vLoseRepeatAndDelayBothWays();
    // Half the units are read; half are sent a document that stores preset 1.
    auto fnMode = [](uint32_t ulUnit) -> uint32_t { return ulUnit % 2; };
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
    {
        // Written without the lock because the device is not online yet.
        if (fnMode(ulUnit) == 1)
            m_cDevices[ulUnit]->m_abPresetStored[0] = 1;
        // Even units are read in mode 0 and odd units are sent the document in mode 1.
        m_cDevices[ulUnit]->vGoOnline(m_cCore.cGetIOContext(), fnMode(ulUnit));
    }
    const std::vector<bool> abDone = vecRunUntilEveryDeviceFinished(
        m_cServices, m_cCore.cGetIOContext(), m_cDevices, fnMode, [](uint32_t) { return true; }, 60s);
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
    {
        EXPECT_TRUE(abDone[ulUnit]) << "unit " << ulUnit;
        const CSimRavImage cCopy = cCopyOf(*m_cDevices[ulUnit]);
        if (fnMode(ulUnit) == 0)
        {
            EXPECT_TRUE(cCopy == cOffered(m_cImages[ulUnit]))
                << "unit " << ulUnit << ": " << strFirstDifference(cCopy, cOffered(m_cImages[ulUnit]));
            continue;
        }
        // The unit's presets the document does not hold stay as they were.
        CSimRavImage cUnit = cOffered(m_cRavUnits[ulUnit]->cImage());
        // Each unit was set up with presets 1 and 3, and the document sent holds preset 1. Copying
        // set 3 across takes the unit's own preset out of the comparison.
        cUnit.cSet(3) = cCopy.cSet(3);
        EXPECT_TRUE(cUnit == cCopy) << "unit " << ulUnit << ": " << strFirstDifference(cUnit, cCopy);
    }
}
