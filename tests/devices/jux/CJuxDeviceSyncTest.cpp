/*
 * Tests how a Jux device and its unit are brought to the same state, first by the messages the
 * device queues on connecting, then by real exchanges with simulated units on loopback addresses.
 * Mode 0 reads the unit into the device's copy and mode 1 sends the document to the unit. In the
 * fixture vStartUnits comes first, vGiveImages fills the units where needed, and vecUnfinished
 * then runs the main-thread queue and reconnects dropped devices until the transfers are done. The
 * communications thread works on the same devices, so the tests read their state under m_cMutex.
 * The later tests use the same connection for remote files and firmware images.
 */
#include "JuxDeviceFixture.h"
#include "JuxSimCopy.h"
#include "core/CoreMethods.h"
#include "devices/CommsMessageIDs.h"
#include "devices/FleetSync.h"
#include "devices/MemoryInfoFixture.h"
#include "devices/wallpanels/CRemoteFileBasicPage.h"
#include "devsim/CSimFirmwareReceiver.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimJuxUnit.h"
#include "support/RunCoreMethod.h"
#include "support/TestWaits.h"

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
constexpr uint32_t JUX_TYPE = 501;

// Writes the word with its lowest byte first: 300, or 0x12C, becomes 2C 01 00 00. A negative value
// arrives converted to unsigned and keeps its bits. An offset past the end throws from at()
// instead of writing outside the section.
void vPut(Bytes& achBytes, size_t ulOffset, uint32_t ulWord)
{
    for (uint32_t ulByte = 0; ulByte < 4; ++ulByte)
        achBytes.at(ulOffset + ulByte) = static_cast<uint8_t>(ulWord >> (8 * ulByte));
}

// The device's defaults with values that differ from unit to unit in every kind of section, presets 3 and 42
// stored, mode bytes and network names of its own.
CSimSectionedImage cImageFor(const CJuxDevice& cDevice, uint32_t ulUnit)
{
    CSimSectionedImage cImage = CSimJuxUnit::cEmptyImage();
    // Set 0 is the current settings, the other numbers are stored presets. All three start from
    // the device's own set 0 and get their differences below.
    for (const uint32_t ulSet : {0U, 3U, 42U})
    {
        CSimSectionedImage::CSettingsSet& cSet = cImage.cSet(ulSet);
        cSet.m_bStored = true;
        for (uint32_t ulSection = 0; ulSection < CJuxDevice::NUM_SECTIONS; ++ulSection)
            cSet.m_cSections[ulSection] = achSection(cDevice, 0, ulSection);
        const Bytes achInfo = achSection(cDevice, 0, CJuxDevice::SECTION_MEMORY_INFO);
        std::copy(achInfo.begin(), achInfo.end(), cSet.m_achMemoryInfo.begin());
        // Marks the set by its first byte: 'A' for set 0, 'D' for set 3 and 'k' for set 42, so a
        // set that lands in the wrong place shows up.
        cSet.m_achMemoryInfo[0] = static_cast<uint8_t>('A' + ulSet);
        // Computed signed and only then converted: unit 0 gets -10 in set 0 and -40 in set 3.
        // Within one unit the three sets always differ.
        const auto ulDelta = static_cast<uint32_t>(-10 * static_cast<int32_t>(ulUnit + ulSet + 1));
        vPut(cSet.m_cSections[0], CSimJuxUnit::INPUT_STRIDE + CSimJuxUnit::GAIN_SLOT + 2 * CSimJuxUnit::BAND_SLOT + 4,
             300);                                                                   // input 1 band 2 gain
        vPut(cSet.m_cSections[1], 2 * CSimJuxUnit::INPUT_STRIDE, ulDelta);           // input 6 gain
        vPut(cSet.m_cSections[2], 11 * CSimJuxUnit::DELAY_SLOT, 100 * (ulUnit + 1)); // output 4 delay
        // The gains run output by output with eight inputs to each, so input 3 to output 6 is slot
        // 5 * 8 + 2 = 42.
        vPut(cSet.m_cSections[3], (5 * 8 + 2) * CSimJuxUnit::GAIN_SLOT, ulDelta);    // input 3 to output 6
        cSet.m_cSections[4][(6 * 8 + 1) * CSimJuxUnit::GAIN_SLOT + 12] = 0;          // network input 2 to output 7
        vPut(cSet.m_cSections[6], 2 * CSimJuxUnit::OUTPUT_STRIDE + CSimJuxUnit::OUTPUT_GAIN, ulDelta); // output 7
    }
    // The third byte tells the units apart, 3 for unit 0, 11 for unit 1 and 59 for unit 7. With
    // many more units it would wrap at 256.
    cImage.m_aucModeBytes = {1, 2, static_cast<uint8_t>(3 + 8 * ulUnit), 0};
    // Names 5 and 2 lie within the first eight of their lists, the part that strReadDifference
    // compares.
    cImage.m_cNames[CSimJuxUnit::GET_NETWORK_INPUT_NAMES][5] = "Lectern " + std::to_string(ulUnit);
    cImage.m_cNames[CSimJuxUnit::GET_NETWORK_OUTPUT_NAMES][2] = "Stream " + std::to_string(ulUnit);
    return cImage;
}

// A core with Jux devices pointed at simulated units on this process's loopback block.
class CJuxSyncFixture : public CJuxDeviceFixture
{
protected:
    // Starts the simulated units and adds one device for each, so the same index in m_cDevices,
    // m_cUnits and m_cImages means the same pair. The devices stay offline until a test calls
    // vGoOnline or vecUnfinished. Call it once per test: the vectors are appended to, whereas the
    // fleet is replaced.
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
            m_cUnits.push_back(&m_pcFleet->cJuxUnit(ulUnit));
        }
    }

    void TearDown() override
    {
        // The devices leave before their units stop, so none is still talking to a unit that has
        // gone. The fleet is null if a test ended before starting it.
        for (CJuxDevice* pcDevice : m_cDevices)
            pcDevice->vGoOffline();
        if (m_pcFleet)
            m_pcFleet->vStop();
    }

    // Idle means online with nothing being loaded, sent or waiting. The four are read under one
    // lock, because a message passing from the queue to the outstanding slot between two separate
    // looks could be missed in both.
    static bool bIdle(CJuxDevice& cDevice)
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        return cDevice.m_bOnline && !cDevice.m_bLoadingSettings && !cDevice.m_pcOutstandingMessage &&
               cDevice.m_cMessageQueue.empty();
    }

    // Where the unit's current settings and stored presets differ from the document's; empty when it holds them byte
    // for byte. A preset the unit does not hold counts as empty, whatever its factory bytes.
    std::string strSendDifference(uint32_t ulUnit)
    {
        return strSetDifference(cOffered(m_cUnits[ulUnit]->cImage()), cCopyOf(*m_cDevices[ulUnit]));
    }
    bool bUnitHoldsDocument(uint32_t ulUnit) { return strSendDifference(ulUnit).empty(); }

    // Where the device's copy differs from what the unit was given; empty when it holds all of it: the sets,
    // the mode bytes and the first group of each list of network names.
    std::string strReadDifference(uint32_t ulUnit)
    {
        CJuxDevice& cDevice = *m_cDevices[ulUnit];
        const CSimSectionedImage& cGiven = m_cImages[ulUnit];
        // The sets are compared first, and the first difference found is returned, so a mode byte
        // or name is reported only when the sets already match.
        const std::string strSets = strSetDifference(cCopyOf(cDevice), cGiven);
        if (!strSets.empty())
            return strSets;
        std::lock_guard cLock(cDevice.m_cMutex);
        // The length comes from the image's mode bytes; the device's array has to hold at least as
        // many.
        if (!std::equal(cGiven.m_aucModeBytes.begin(), cGiven.m_aucModeBytes.end(), cDevice.m_cDeviceInfo.aucModeBytes))
            return "mode bytes";
        for (uint32_t ulName = 0; ulName < 8; ++ulName)
            if (cDevice.m_strNetworkInputNames[ulName] !=
                    cGiven.m_cNames.at(CSimJuxUnit::GET_NETWORK_INPUT_NAMES)[ulName] ||
                cDevice.m_strNetworkOutputNames[ulName] !=
                    cGiven.m_cNames.at(CSimJuxUnit::GET_NETWORK_OUTPUT_NAMES)[ulName])
                return "network name " + std::to_string(ulName);
        return "";
    }

    // Needs the devices from vStartUnits, and has to run before they go online, since each image
    // is built from the device's settings as they stand. The copy kept in m_cImages is what
    // strReadDifference later compares with.
    void vGiveImages()
    {
        for (uint32_t ulUnit = 0; ulUnit < m_cDevices.size(); ++ulUnit)
        {
            m_cImages.push_back(cImageFor(*m_cDevices[ulUnit], ulUnit));
            m_cUnits[ulUnit]->vSetImage(m_cImages.back());
        }
    }

    // Runs the main-thread queue until every unit is done; a device whose connection gave up goes online
    // again, as the next discovery answer would make it. The units that never got done.
    std::vector<uint32_t> vecUnfinished(uint32_t ulMode, const std::function<bool(uint32_t)>& fnDone,
                                        std::chrono::seconds cTimeout = HUNG_TEST_WAIT)
    {
        std::vector<uint32_t> vecLeft;
        for (uint32_t ulUnit = 0; ulUnit < m_cDevices.size(); ++ulUnit)
            vecLeft.push_back(ulUnit);
        // A steady clock keeps the deadline right even if the system time is changed during the
        // wait.
        const auto tDeadline = std::chrono::steady_clock::now() + cTimeout;
        while (!vecLeft.empty() && std::chrono::steady_clock::now() < tDeadline)
        {
            // Runs without holding any device's mutex, so work queued for the main thread can take
            // it.
            m_cServices.cQueue().vRunFor(20ms);
            // A unit found done is removed and not looked at again. The predicate also acts: it
            // reconnects a dropped device, which is how tests that never call vGoOnline themselves
            // get their first connection.
            std::erase_if(vecLeft,
                          [&](uint32_t ulUnit)
                          {
                              CJuxDevice& cDevice = *m_cDevices[ulUnit];
                              bool bDropped = false;
                              {
                                  std::lock_guard cLock(cDevice.m_cMutex);
                                  // Both conditions are needed: a device that is not online but
                                  // still has a socket is left to go on connecting.
                                  bDropped = !cDevice.m_bOnline && !cDevice.m_pcSocket;
                              }
                              // The lock above has ended by now, so going online does not start
                              // with this thread holding the mutex.
                              if (bDropped)
                                  cDevice.vGoOnline(m_cCore.cGetIOContext(), ulMode);
                              // A device just reconnected stays on the list for at least another
                              // round, and fnDone is asked only once the device is idle, so it
                              // need not deal with a transfer half done.
                              return !bDropped && bIdle(cDevice) && fnDone(ulUnit);
                          });
        }
        return vecLeft;
    }

    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    // Owns the simulated units; the pointers in m_cUnits are valid only as long as it lives.
    std::unique_ptr<CSimFleet> m_pcFleet;
    std::vector<CSimJuxUnit*> m_cUnits;
    std::vector<CJuxDevice*> m_cDevices;
    std::vector<CSimSectionedImage> m_cImages;
};

// Lists the queued message numbers in sending order. It takes no lock itself, so the caller holds
// m_cMutex if the device may be in use.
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
    // Builds the expected order of requests. The three flags add the remote file header, the mode
    // bytes and the two requests for network names at their fixed places among the rest.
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
    // Each limit is tried from both sides: mode bytes start at 200075, network names at 200108 and
    // the remote file at 200148. Version 0, a unit not read before, gets the shortest list.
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
            // The sections follow the device and preset information, so they start at index 2, or
            // at 3 when the remote file request stands between those two.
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
    // The two versions lie on either side of the limit for network names, which adds two requests
    // at the end of the queue.
    for (const uint32_t ulFirmware : {200107u, 200108u})
    {
        cDevice.m_cDeviceInfo.ulFirmwareVersion = ulFirmware;
        cDevice.m_bPresetPresent.fill(0);
        cDevice.vClearMessageQueue();
        std::lock_guard cLock(cDevice.m_cMutex);
        cDevice.vSyncSettingsOnConnect(1);
        // The name goes first, as a length of 50 followed by a text field of that size.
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
    // One name, eight messages of current settings, two requests, two presets of eight each and
    // two requests for network names make 29. The last two are there because the loop above left
    // the firmware at 200108.
    ASSERT_EQ(vecQueue.size(), 1u + 8 + 2 + 16 + 2);
    const std::vector<ByteVector> vecPreset7 = vecSet(cDevice, 7);
    const std::vector<ByteVector> vecPreset41 = vecSet(cDevice, 41);
    // The first preset starts after 1 + 8 + 2 = 11 messages and the second eight later, at 19.
    EXPECT_EQ(std::vector<ByteVector>(vecQueue.begin() + 11, vecQueue.begin() + 19), vecPreset7);
    EXPECT_EQ(std::vector<ByteVector>(vecQueue.begin() + 19, vecQueue.begin() + 27), vecPreset41);
}

TEST_F(CJuxSyncFixture, SendingMakesEightUnitsEqualTheirDocumentsThroughATenthOfTheirDatagramsSpoilt)
{
    constexpr uint32_t UNITS = 8;
    vStartUnits(UNITS, 41);
    // Set before any device goes online, so the connection itself has to survive the faults as
    // well.
    m_pcFleet->vSpoilATenthBothWays();
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
    {
        CJuxDevice& cDevice = *m_cDevices[ulUnit];
        // Each unit gets a different preset, name and output delay, so a unit that received
        // another's document would not compare equal.
        cDevice.m_bPresetPresent[ulUnit] = 1;
        std::snprintf(cDevice.m_cPresetMemoryInfo[ulUnit].ucName, 64, "Show %u", ulUnit);
        CControlMessage cDelay;
        cDelay.m_lValueKind = VALUE_DELAY;
        cDelay.m_lValue = static_cast<int32_t>(100 * (ulUnit + 1));
        cDevice.m_cProcObjs.m_acDelay[ulUnit + 8].pcSetParameter(cDelay, false);
        cDevice.vGoOnline(m_cCore.cGetIOContext(), 1);
    }
    // The mode is passed along so that a device reconnected during the wait sends again instead of
    // reading the unit over its document.
    const std::vector<uint32_t> vecLeft = vecUnfinished(
        1, [this](uint32_t ulUnit) { return bUnitHoldsDocument(ulUnit); }, 90s);
    for (const uint32_t ulUnit : vecLeft)
        ADD_FAILURE() << "unit " << ulUnit << ": " << strSendDifference(ulUnit);
    // Counts the faulty datagrams that reached the units. Without at least one, the test would
    // have passed on an undisturbed line and shown nothing about repeating.
    size_t ulSpoilt = 0;
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
        for (const CSimDatagram& cDatagram : m_pcFleet->cUnit(ulUnit).cReceived())
            ulSpoilt += cDatagram.m_eFault != ESimFault::None ? 1 : 0;
    EXPECT_GT(ulSpoilt, 0U);
}

TEST_F(CJuxSyncFixture, ReadingMakesEightCopiesEqualTheirUnitsThroughATenthOfTheirDatagramsSpoilt)
{
    constexpr uint32_t UNITS = 8;
    vStartUnits(UNITS, 43);
    vGiveImages();
    m_pcFleet->vSpoilATenthBothWays();
    for (CJuxDevice* pcDevice : m_cDevices)
    {
        // As a document of a unit seen before holds it: firmware that answers every request.
        pcDevice->m_cDeviceInfo.ulFirmwareVersion = CJuxDevice::FIRMWARE_REMOTE_FILE;
        // Which requests are queued depends on the firmware version known at this moment. With
        // version 0 the mode bytes and network names would not be asked for on connecting, and
        // strReadDifference compares both.
        pcDevice->vGoOnline(m_cCore.cGetIOContext(), 0);
    }
    const std::vector<uint32_t> vecLeft = vecUnfinished(
        0, [this](uint32_t ulUnit) { return strReadDifference(ulUnit).empty(); }, 90s);
    for (const uint32_t ulUnit : vecLeft)
        ADD_FAILURE() << "unit " << ulUnit << ": " << strReadDifference(ulUnit);
    // No line here sets this name on the device, so it must have come from the unit.
    EXPECT_EQ(m_cDevices[0]->m_strName.strGetString(), "Sim Unit 1");
}

TEST_F(CJuxSyncFixture, EightUnitsEndTheirReadOrSendCompleteThroughLostRepeatedAndLateDatagrams)
{
    constexpr uint32_t UNITS = 8;
    vStartUnits(UNITS, 59);
    vGiveImages();
    m_pcFleet->vLoseRepeatAndDelayBothWays();
    // Half the units are read, half are sent a document with one stored preset.
    auto fnMode = [](uint32_t ulUnit) -> uint32_t { return ulUnit % 2; };
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
    {
        CJuxDevice& cDevice = *m_cDevices[ulUnit];
        if (fnMode(ulUnit) == 0)
            cDevice.m_cDeviceInfo.ulFirmwareVersion = CJuxDevice::FIRMWARE_REMOTE_FILE;
        else
        {
            // Replaces the image from vGiveImages for the units being sent to, so whatever they
            // hold at the end came from the document.
            m_cUnits[ulUnit]->vSetImage(CSimJuxUnit::cEmptyImage());
            cDevice.m_bPresetPresent[ulUnit] = 1;
            std::snprintf(cDevice.m_cPresetMemoryInfo[ulUnit].ucName, 64, "Show %u", ulUnit);
        }
        cDevice.vGoOnline(m_cCore.cGetIOContext(), fnMode(ulUnit));
    }
    // The condition passed in is always true, so the wait does not look at the contents. They are
    // compared once afterwards, which shows that a transfer reported as finished really was
    // complete.
    const std::vector<bool> abDone = vecRunUntilEveryDeviceFinished(
        m_cServices, m_cCore.cGetIOContext(), m_cDevices, fnMode, [](uint32_t) { return true; }, 60s);
    for (uint32_t ulUnit = 0; ulUnit < UNITS; ++ulUnit)
    {
        EXPECT_TRUE(abDone[ulUnit]) << "unit " << ulUnit;
        if (fnMode(ulUnit) == 0)
            EXPECT_EQ(strReadDifference(ulUnit), "") << "unit " << ulUnit;
        else
            EXPECT_EQ(strSetDifference(m_cUnits[ulUnit]->cImage(), cCopyOf(*m_cDevices[ulUnit])), "")
                << "unit " << ulUnit;
    }
}

TEST_F(CJuxSyncFixture, ARemoteFileStoredOnTheUnitIsReadBackIdenticalAndADeletionEmptiesIt)
{
    vStartUnits(1, 7);
    CJuxDevice& cDevice = *m_cDevices[0];
    // The devices have not been online yet, so this call connects and waits until the first read
    // is over. The store then starts on an idle connection.
    ASSERT_TRUE(vecUnfinished(0, [](uint32_t) { return true; }).empty());

    // Two users and a logo that takes the file past one block.
    CRemoteFile cFile;
    cFile.m_cInfo.m_strName = "Foyer pages";
    cFile.m_cInfo.m_lLockCode = 4321;
    cFile.m_vUsers.resize(2);
    cFile.m_vUsers[1].m_strName = "Usher";
    cFile.m_cLogo.m_strFileName = "logo.png";
    cFile.m_cLogo.m_cData.assign(1500, 0x5A);
    // Turns a file into its archive bytes, so two files can be compared whole instead of field by
    // field.
    const auto fnFileBytes = [](CRemoteFile& cRemoteFile)
    {
        CXPArchive cArchive;
        cRemoteFile.bSerialise(cArchive);
        return vecArchiveContents(cArchive);
    };
    CRemoteFileLoadSaveInfo cProgress;
    cDevice.vStartRemoteFileStore(cFile, cProgress);
    // Progress and block count are already set when the call returns, before the main-thread queue
    // has run again.
    EXPECT_TRUE(cProgress.m_bInProgress);
    EXPECT_EQ(cProgress.m_lTotalBlocks, 2);
    EXPECT_TRUE(cDevice.bHasRemoteFile());
    // The header on the unit is awaited along with an idle device, since an idle device alone does
    // not prove that the file arrived.
    ASSERT_TRUE(vecUnfinished(0, [this](uint32_t) { return !m_cUnits[0]->achRemoteFileInfo().empty(); }).empty());
    EXPECT_EQ(m_cUnits[0]->achRemoteFileData().size(), cDevice.m_cRemoteFile.ulGetStoreImageSize());

    // Read back on the next connection into an emptied copy.
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        // With the copy emptied, the two users can come back only from the unit.
        cDevice.m_cRemoteFile.vClear();
    }
    // Once offline with no socket, the device is connected again by the next vecUnfinished, which
    // starts a fresh read.
    cDevice.vGoOffline();
    const auto fnHolds = [&cDevice](uint32_t)
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        return cDevice.m_cRemoteFile.m_vUsers.size() == 2;
    };
    ASSERT_TRUE(vecUnfinished(0, fnHolds).empty());
    // The bytes are compared exactly, so the local file goes through the same preparation, with
    // this device's MAC address, as a file that is to be stored.
    cFile.vPrepareStore(cDevice.m_cMACAddress);
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        EXPECT_EQ(fnFileBytes(cDevice.m_cRemoteFile), fnFileBytes(cFile));
    }

    // A deletion empties the copy at once; the unit keeps an empty header, which the next read takes.
    cDevice.vDeleteRemoteFile();
    EXPECT_FALSE(cDevice.bHasRemoteFile());
    ASSERT_TRUE(vecUnfinished(0, [](uint32_t) { return true; }).empty());
    // The expected header is a default one that carries only the deleted file's GUID; name and
    // lock code are gone.
    Bytes achEmpty;
    {
        CRemoteFileInfo cEmpty;
        cEmpty.m_cGUID = cFile.m_cInfo.m_cGUID;
        CXPArchive cArchive;
        cEmpty.bSerialise(cArchive);
        achEmpty = vecArchiveContents(cArchive);
    }
    EXPECT_EQ(m_cUnits[0]->achRemoteFileInfo(), achEmpty);
}

TEST_F(CJuxSyncFixture, ControlsEditedWhileAStoreRunsThroughSpoiltDatagramsStayAsEditedAndTheStoreEnds)
{
    vStartUnits(1, 13);
    CJuxDevice& cDevice = *m_cDevices[0];
    ASSERT_TRUE(vecUnfinished(0, [](uint32_t) { return true; }).empty());
    const auto fnRun = [this](int32_t lMethod, int32_t lValue = 0, const char* pchText = "")
    { vRunCoreMethod(m_cCore, lMethod, lValue, pchText); };
    // A page, and a logo that takes the file over a dozen blocks, stored on the unit.
    fnRun(CORE_METHOD_ADD_PAGE);
    // A reference into the core, not a copy: the loop below changes the same file that the store
    // was started from.
    CRemoteFile& cEdited = m_cCore.cGetRemoteFile();
    cEdited.m_cLogo.m_strFileName = "logo.png";
    cEdited.m_cLogo.m_cData.assign(12000, 0x5A);
    // The cast throws if the new page is of another kind. The reference is used to the end of the
    // test, so the page must not be removed.
    auto& cPage = dynamic_cast<CRemoteFileBasicPage&>(*cEdited.m_vPages.at(0));
    fnRun(CORE_METHOD_SELECT_REMOTE_FILE_DEVICE, static_cast<int32_t>(cDevice.m_ulDeviceID));
    // Faults begin only here, which leaves connecting and setting up undisturbed.
    m_pcFleet->vSpoilATenthBothWays();
    fnRun(CORE_METHOD_STORE_REMOTE_FILE);

    // The unit's replies report the progress on the communications thread while the user adds, renames and
    // deletes controls of the page.
    const auto fnStoring = [&cDevice]
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        // Also turns false when the device goes offline, because this loop, unlike vecUnfinished,
        // would not reconnect it.
        return cDevice.m_bStoringRemoteFile && cDevice.m_bOnline;
    };
    const auto tDeadline = std::chrono::steady_clock::now() + 60s;
    uint32_t ulEdits = 0;
    while (fnStoring() && std::chrono::steady_clock::now() < tDeadline)
    {
        // The answer is set before the item is added, since the command runs through to its end
        // within fnRun.
        m_cServices.cWindow().vAnswerPopupMenu(64);
        fnRun(CORE_METHOD_ADD_PAGE_ITEM);
        fnRun(CORE_METHOD_SELECT_PAGE_ITEM, static_cast<int32_t>(cPage.m_vItems.size() - 1));
        fnRun(CORE_METHOD_SET_ITEM_NAME, 0, ("Level " + std::to_string(++ulEdits)).c_str());
        // Keeps the page at three items by deleting the oldest: the fourth edit adds "Level 4" and
        // removes "Level 1". After n edits the page holds the smaller of n and 3 items, the last
        // named "Level n".
        if (cPage.m_vItems.size() > 3)
        {
            fnRun(CORE_METHOD_SELECT_PAGE_ITEM, 0);
            fnRun(CORE_METHOD_DELETE_PAGE_ITEM);
        }
        // Lets the main thread take in what the store has reported so far, so progress and edits
        // alternate.
        m_cServices.cQueue().vRunFor(5ms);
    }
    EXPECT_FALSE(fnStoring());
    // Stored whole, or ended with the user told why.
    EXPECT_TRUE(!m_cUnits[0]->achRemoteFileInfo().empty() || !m_cServices.cWindow().m_cAlerts.empty());
    // Guards the checks below: with no edit the page would be empty and back() undefined.
    ASSERT_GT(ulEdits, 0u);
    ASSERT_EQ(cPage.m_vItems.size(), std::min<size_t>(ulEdits, 3));
    EXPECT_EQ(cPage.m_vItems.back()->m_strName, "Level " + std::to_string(ulEdits));
}

TEST_F(CJuxSyncFixture, AStoreTheUnitStopsAnsweringEndsWithAMessageAndTheCopyOfWhatTheUnitHeld)
{
    vStartUnits(1, 17);
    CJuxDevice& cDevice = *m_cDevices[0];
    CSimUnit& cUnit = m_pcFleet->cUnit(0);
    const auto fnRun = [this](int32_t lMethod, int32_t lValue = 0, const char* pchText = "")
    { vRunCoreMethod(m_cCore, lMethod, lValue, pchText); };
    // A file of three blocks to store.
    fnRun(CORE_METHOD_ADD_PAGE);
    m_cCore.cGetRemoteFile().m_cLogo.m_cData.assign(2500, 0x5A);
    fnRun(CORE_METHOD_SELECT_REMOTE_FILE_DEVICE, static_cast<int32_t>(cDevice.m_ulDeviceID));

    using Handler = CSimUnit::FSimHandler;
    // The unit's normal block handler, fetched before any case replaces it, so the cases can pass
    // on the blocks they do not spoil.
    const Handler fnTakeBlock = cUnit.fnHandler(SEND_REMOTE_FILE_BLOCK);
    // One way for a store to fail: the message whose handler is replaced, the replacement, and the
    // text the user must see.
    struct CCase
    {
        const char* pchName;
        uint32_t ulMessageID;
        Handler fnHandler;
        std::string strAlert;
    };
    for (const CCase& cCase :
         {
             // The unit that acknowledged the start and then did nothing, as the unit of qov-devsim did.
             CCase{"acknowledges the start only", START_REMOTE_FILE_STORE, Handler(),
                   CJuxDevice::REMOTE_FILE_STORE_STOPPED},
             CCase{"falls silent at the second block", SEND_REMOTE_FILE_BLOCK,
                   [&cUnit, fnTakeBlock](const CSimRecord& cRequest)
                   {
                       // Blocks count from 0, so 1 is the second. The first is taken as usual,
                       // which places the failure in the middle of the file.
                       if (cRequest.m_ulBlock != 1)
                           return fnTakeBlock(cRequest);
                       // From here the unit answers nothing at all, not just this block, until the
                       // end of the loop body lifts the silence.
                       cUnit.vSetSilent(true);
                       return std::vector<CSimRecord>{};
                   },
                   CJuxDevice::REMOTE_FILE_STORE_STOPPED},
             CCase{"refuses the second block", SEND_REMOTE_FILE_BLOCK,
                   [fnTakeBlock](const CSimRecord& cRequest)
                   {
                       if (cRequest.m_ulBlock != 1)
                           return fnTakeBlock(cRequest);
                       // The reply's first four bytes are 7 with the lowest byte first, the code
                       // that the alert below has to quote.
                       return std::vector<CSimRecord>{
                           {SIM_DEVICE_CHANNEL, 1, SEND_REMOTE_FILE_BLOCK, {7, 0, 0, 0, 1, 0, 0, 0}}};
                   },
                   "Remote file store failed, error code 7"},
         })
    {
        SCOPED_TRACE(cCase.pchName);
        // Waits for an idle device before each case and reconnects it if the case before left it
        // offline.
        ASSERT_TRUE(vecUnfinished(0, [](uint32_t) { return true; }).empty());
        // The device holds the file it read from the unit before.
        {
            std::lock_guard cLock(cDevice.m_cMutex);
            // Done after the sync, because reading the unit could overwrite the copy. The name
            // serves as a mark: finding it again afterwards shows that the failed store did not
            // leave its own file in the copy.
            cDevice.m_cRemoteFile.vClear();
            cDevice.m_cRemoteFile.m_cInfo.m_strName = "Before";
        }
        // Kept so that the unit can be put back for the next case.
        const Handler fnBefore = cUnit.fnHandler(cCase.ulMessageID);
        cUnit.vSetHandler(cCase.ulMessageID, cCase.fnHandler);
        // Drops what earlier cases sent, so the search for a finish message covers this store
        // alone.
        cUnit.vClearReceived();
        // The answer has to be in place before the command, which may ask during the call.
        m_cServices.cWindow().vAnswerQuestion(
            "This will overwrite current remote file stored on this devce. Continue file store?", FIRST_BUTTON);
        fnRun(CORE_METHOD_STORE_REMOTE_FILE);
        const auto fnStoring = [&cDevice]
        {
            std::lock_guard cLock(cDevice.m_cMutex);
            return cDevice.m_bStoringRemoteFile;
        };
        EXPECT_TRUE(fnStoring());
        // Waits for both the end of the store and the alert, since either may be seen first.
        EXPECT_TRUE(
            m_cServices.cQueue().bRunUntil([&] { return !fnStoring() && !m_cServices.cWindow().m_cAlerts.empty(); }));
        // Exactly one alert is allowed. Taking it also empties the list, without which the next
        // case would find this one and stop waiting too early.
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>{cCase.strAlert});
        EXPECT_FALSE(m_cCore.cGetRemoteFileProgress().m_bInProgress);
        {
            std::lock_guard cLock(cDevice.m_cMutex);
            EXPECT_EQ(cDevice.m_cRemoteFile.m_cInfo.m_strName, "Before");
        }
        // A store broken off must not be finished, so no datagram since the clearing may contain
        // that message.
        for (const CSimDatagram& cDatagram : cUnit.cReceived())
            for (const CSimRecord& cRecord :
                 CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
                EXPECT_NE(cRecord.m_ulMessageID, FINISH_REMOTE_FILE_STORE);
        // Silence and handler are both undone, otherwise the next case could not get the device
        // idle again.
        cUnit.vSetSilent(false);
        cUnit.vSetHandler(cCase.ulMessageID, fnBefore);
    }
}

TEST_F(CJuxSyncFixture, AFirmwareImageOfTheFamilyLoadsBlockByBlockAndOthersAreRefused)
{
    vStartUnits(1, 11);
    CJuxDevice& cDevice = *m_cDevices[0];
    ASSERT_TRUE(vecUnfinished(0, [](uint32_t) { return true; }).empty());
    const std::string strFolder = m_cServices.cFolders().strGetAppSupportFolder();
    // 1041 bytes, two runs of 512 and a rest of 17, so the image does not end on a multiple of
    // 512.
    Bytes achImage(512 * 2 + 17);
    for (size_t ulByte = 0; ulByte < achImage.size(); ++ulByte)
        achImage[ulByte] = static_cast<uint8_t>(ulByte * 5 + 1);
    const std::string strImage = strFolder + "/Pelmo-Update.bin";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the upgrade opens it.
    std::ofstream(strImage, std::ios::binary)
        .write(reinterpret_cast<const char*>(achImage.data()), static_cast<std::streamsize>(achImage.size()));
    // Runs the pending main-thread work first, so alerts still waiting there are counted, then
    // empties the list. Each call therefore returns only what is new since the last.
    const auto fnAlerts = [this]
    {
        m_cServices.cQueue().ulRunPending();
        std::vector<std::string> cTexts;
        for (const CQuestion& cAlert : m_cServices.cWindow().m_cAlerts)
            cTexts.push_back(cAlert.strInformative);
        m_cServices.cWindow().m_cAlerts.clear();
        return cTexts;
    };
    CSimFirmwareReceiver& cReceiver = m_cUnits[0]->cFirmware();
    // Widens the path character by character, which is right for plain ASCII paths.
    ASSERT_TRUE(cDevice.vStartFirmwareUpgrade(std::wstring(strImage.begin(), strImage.end())));
    // Waits for the unit's restart and for the device to be online and idle again afterwards,
    // reconnecting it if need be.
    ASSERT_TRUE(vecUnfinished(0, [&](uint32_t) { return cReceiver.bRebooted(); }).empty());
    EXPECT_EQ(cReceiver.achFirmware(), achImage);
    EXPECT_EQ(cDevice.ulGetFirmwareProgress(), CJuxDevice::FIRMWARE_PROGRESS_COMPLETE);
    EXPECT_TRUE(fnAlerts().empty());

    // The first name differs from the accepted one by its small p and the second is cut short, and
    // both are refused by name. The third begins like the accepted file, so it passes that check
    // and fails on opening.
    const std::pair<std::wstring, const char*> acRefused[] = {
        {L"/tmp/pelmo-Update.bin", "Error : Incompatible firmware file, aborting"},
        {L"Pelm", "Error : Incompatible firmware file, aborting"},
        {std::wstring(strImage.begin(), strImage.end()) + L".missing", "Error : Cannot open firmware file, aborting"},
    };
    for (const auto& [strPath, pchAlert] : acRefused)
    {
        EXPECT_FALSE(cDevice.vStartFirmwareUpgrade(strPath));
        EXPECT_EQ(fnAlerts(), std::vector<std::string>{pchAlert});
    }
}
