/*
 * Checks how CCore saves and opens documents against byte images written out by hand, so the
 * reader and the writer are not tested only against each other. Two builders give these images: a
 * new document, and a sample for versions 0 to 4 in which later versions append sections. Tests
 * write an image, sometimes with bytes changed at a computed place, into a folder of their own,
 * open or save it through the core, then compare objects, modified flag, path, alerts and bytes on
 * disk. A second fixture makes devices from discovery answers to check the warnings about shared
 * MAC addresses.
 */
#include "core/CCore.h"

#include "core/CFileSystemPath.h"
#include "core/CLink.h"
#include "core/CRack.h"
#include "core/CSnapshot.h"
#include "core/CoreMethods.h"
#include "devices/CCommsMessage.h"
#include "devices/CommsMessageIDs.h"
#include "support/ByteBuilder.h"
#include "support/CScopedDeviceBuilder.h"
#include "support/CScriptedServices.h"
#include "support/FileWriteFaults.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// A CXPString record.
CByteBuilder& cAddName(CByteBuilder& cBytes, const std::string& strName)
{
    // The version is 1, then come the length in bytes and the characters without a terminator, so
    // "FOH" takes 4 + 4 + 3 = 11 bytes. The builder is returned so that a caller can go on
    // chaining.
    return cBytes.cAddInt32(1).cAddInt32(static_cast<int32_t>(strName.size())).cAddChars(strName);
}

// The file of a new document saved at once, written out from the layout.
ByteVector vecEmptyDocument()
{
    // Words are little-endian, so -1 is four FF bytes. The whole comes to 73 bytes: 8 for the two
    // versions, 22 for the properties, 4 each for the device, link and snapshot counts, and 31 for
    // the racks.
    return ByteVector{
        0x02, 0x00, 0x00, 0x00,                              // archive version
        0x04, 0x00, 0x00, 0x00,                              // document version
        0x01, 0x00, 0x00, 0x00, 0x00, 0x01,                  // file properties: version, two bytes
        0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,      // ... 0, -1
        0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,      // ... 0, next device id 1
        0x00, 0x00, 0x00, 0x00,                              // no devices
        0x00, 0x00, 0x00, 0x00,                              // no links
        0x01, 0x00, 0x00, 0x00,                              // one rack
        0x01, 0x00, 0x00, 0x00,                              // rack version
        0x01, 0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00,      // name record
        'M',  'a',  'i',  'n',  ' ',  'R',  'a',  'c',  'k', // "Main Rack"
        0x00, 0x00,                                          // collapsed, second flag
        0x00, 0x00, 0x00, 0x00,                              // no devices in it
        0x00, 0x00, 0x00, 0x00,                              // no snapshots
    };
}

// A document of the version from the layout: next device id 10; devices 3 "Amp A", 5 "Amp B", 7 "Sub" of
// type 201; from version 2 a channel link {3:1, 5:2}; from version 3 racks "Stage" {7, 3} and "FOH" {5, 99};
// from version 4 one snapshot "Show" with an entry for device 5.
ByteVector vecDocument(int32_t lVersion)
{
    // Versions 0 and 1 differ only in the version word, since nothing is appended before version
    // 2. A version 1 image is 107 bytes long and a version 4 image 323. Tests below reach into
    // these bytes by offset or by pattern, so a change of layout here must be carried over to
    // them.
    CByteBuilder cBytes;
    cBytes.cAddInt32(2).cAddInt32(lVersion);
    // The properties start at byte 8 and take 4 + 2 + 4 * 4 = 22 bytes. That puts the next device
    // id at byte 26 and the device count at byte 30.
    cBytes.cAddInt32(1).cAddBytes({0, 1}).cAddInt32(0).cAddInt32(-1).cAddInt32(0).cAddInt32(10);
    cBytes.cAddInt32(3);
    for (const auto& [lID, strName] : {std::pair<int32_t, std::string>{3, "Amp A"}, {5, "Amp B"}, {7, "Sub"}})
    {
        // The type code stands twice, here in the entry and again at the end of the device header,
        // and the two have to agree for the file to open. With a five-letter name the whole device
        // takes 8 + 17 = 25 bytes; "Sub" takes 23.
        cBytes.cAddInt32(201).cAddInt32(lID);
        // The device header: version, name as a count and bytes, type code.
        cBytes.cAddInt32(1).cAddInt32(static_cast<int32_t>(strName.size())).cAddChars(strName).cAddInt32(201);
    }
    if (lVersion >= 2)
    {
        cBytes.cAddInt32(1);
        // The closing 2 is the number of members that follow. Each member is seven words, 28
        // bytes, with the target device second and the channel third.
        cBytes.cAddInt32(1).cAddInt32(1).cAddInt32(2);
        cBytes.cAddInt32(1).cAddInt32(3).cAddInt32(1).cAddInt32(0).cAddInt32(0).cAddInt32(0).cAddInt32(0);
        cBytes.cAddInt32(1).cAddInt32(5).cAddInt32(2).cAddInt32(0).cAddInt32(0).cAddInt32(0).cAddInt32(0);
        cAddName(cBytes, "Pair").cAddInt32(1);
    }
    if (lVersion >= 3)
    {
        cBytes.cAddInt32(2);
        // The ids run 7, 3, against the order of the devices in the file, so a reader that sorted
        // a rack's devices would be noticed.
        cAddName(cBytes.cAddInt32(1), "Stage").cAddByte(0).cAddByte(0).cAddInt32(2).cAddInt32(7).cAddInt32(3);
        // No device has the id 99, so this rack must come back holding device 5 alone. The
        // collapsed byte is 1 here and 0 in "Stage", which shows that it is read for each rack.
        cAddName(cBytes.cAddInt32(1), "FOH").cAddByte(1).cAddByte(0).cAddInt32(2).cAddInt32(5).cAddInt32(99);
    }
    if (lVersion >= 4)
    {
        cBytes.cAddInt32(1);
        cBytes.cAddInt32(1).cAddInt32(1).cAddBytes({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
        // The entry ends with the length of its image, 3, and the three image bytes that the
        // opening test looks for.
        cBytes.cAddInt32(1).cAddInt32(5).cAddInt32(1).cAddInt32(5).cAddByte(1).cAddInt32(3).cAddBytes({1, 2, 3});
        cAddName(cBytes, "Show");
    }
    return cBytes.vecGetBytes();
}

// googletest builds a new fixture for each test, so a test starts with a new, empty core. Within
// one test the calls share that core and build on each other.
class CCoreDocumentTest : public testing::Test
{
protected:
    std::string strPath(const std::string& strName) const { return m_strFolder + "/" + strName; }
    // The core takes wide paths while the file helpers take narrow ones. Both forms come from
    // strPath, so they name the same file.
    std::wstring strWide(const std::string& strName) const { return strUtf8ToWide(strPath(strName)); }

    std::vector<uint32_t> cDeviceIDs(const CRack& cRack) const
    {
        // The ids are collected in the rack's own order, so comparing the result checks the order
        // as well as the contents.
        std::vector<uint32_t> cIDs;
        for (const CDevice* pcDevice : cRack.m_cDevices)
            cIDs.push_back(pcDevice->m_ulDeviceID);
        return cIDs;
    }

    // Gives the state that a refused open must leave in a core that held nothing: one "Main Rack"
    // without devices, no path and no modified flag. The ASSERT guards the index into the racks;
    // in a void helper it ends the helper only, and the calling test goes on.
    void vExpectEmptyDocument()
    {
        EXPECT_TRUE(m_cCore.cGetDevices().empty());
        EXPECT_TRUE(m_cCore.cGetLinks().empty());
        EXPECT_TRUE(m_cCore.cGetSnapshots().empty());
        ASSERT_EQ(m_cCore.cGetRacks().size(), 1u);
        EXPECT_EQ(m_cCore.cGetRacks()[0]->m_strName, "Main Rack");
        EXPECT_TRUE(m_cCore.cGetRacks()[0]->m_cDevices.empty());
        EXPECT_TRUE(m_cCore.strGetDocumentPath().empty());
        EXPECT_FALSE(m_cCore.bIsDocumentDirty());
    }

    // Members are built in this order and destroyed in reverse, so the scripted services and the
    // device builder are there before the core and outlast it. Keep the core below them.
    CScopedScriptedServices m_cServices;
    CScopedDeviceBuilder m_cBuilder;
    CCore m_cCore;
    std::string m_strFolder = strMakeTestFolder("document");
};
} // namespace

TEST_F(CCoreDocumentTest, ANewDocumentIsSavedByteForByteAsTheLayoutGives)
{
    // The flag is set by hand first, otherwise finding it clear after the save would prove
    // nothing.
    m_cCore.vSetDocumentDirty();
    ASSERT_TRUE(m_cCore.bSaveFile(strWide("empty.qov")));
    EXPECT_EQ(vecReadFile(strPath("empty.qov")), vecEmptyDocument());
    EXPECT_FALSE(m_cCore.bIsDocumentDirty());
    EXPECT_EQ(m_cCore.strGetDocumentPath(), strWide("empty.qov"));
    // Saving tells the window system nothing.
    m_cServices.cQueue().ulRunPending();
    // The pending work has just been run, so an event that was queued instead of sent at once
    // would show up here too.
    EXPECT_TRUE(m_cServices.cWindow().cEventCodes().empty());

    // Set again so that the open has a flag to clear.
    m_cCore.vSetDocumentDirty();
    ASSERT_TRUE(m_cCore.bOpenFile(strWide("empty.qov")));
    EXPECT_TRUE(m_cCore.cGetDevices().empty());
    ASSERT_EQ(m_cCore.cGetRacks().size(), 1u);
    EXPECT_EQ(m_cCore.cGetRacks()[0]->m_strName, "Main Rack");
    EXPECT_FALSE(m_cCore.bIsDocumentDirty());
    EXPECT_EQ(m_cCore.strGetDocumentPath(), strWide("empty.qov"));
}

TEST_F(CCoreDocumentTest, EveryVersionOpensWithWhatItHolds)
{
    // One core opens all five versions in turn, so each open must also replace what the one before
    // it left. If devices were added to the old ones, the second pass would find six instead of
    // three.
    for (int32_t lVersion = 0; lVersion <= 4; ++lVersion)
    {
        SCOPED_TRACE(lVersion);
        vWriteFile(strPath("system.qov"), vecDocument(lVersion));
        ASSERT_TRUE(m_cCore.bOpenFile(strWide("system.qov")));
        EXPECT_FALSE(m_cCore.bIsDocumentDirty());
        EXPECT_EQ(m_cCore.cGetFileProperties().m_lNextDeviceID, 10);

        const auto& cDevices = m_cCore.cGetDevices();
        ASSERT_EQ(cDevices.size(), 3u);
        EXPECT_EQ(cDevices[0]->m_ulDeviceID, 3u);
        EXPECT_EQ(cDevices[0]->m_strName, "Amp A");
        EXPECT_EQ(cDevices[2]->m_strName, "Sub");
        // Every device has heard of the other two.
        EXPECT_EQ(static_cast<CTestDevice&>(*cDevices[1]).m_cResolved, (std::vector<uint32_t>{3, 7}));

        const auto& cRacks = m_cCore.cGetRacks();
        // Files below version 3 carry no racks, so all devices go into one "Main Rack" in file
        // order. From version 3 the racks of the file decide, less any id that names no device.
        if (lVersion < 3)
        {
            ASSERT_EQ(cRacks.size(), 1u);
            EXPECT_EQ(cRacks[0]->m_strName, "Main Rack");
            EXPECT_EQ(cDeviceIDs(*cRacks[0]), (std::vector<uint32_t>{3, 5, 7}));
        }
        else
        {
            ASSERT_EQ(cRacks.size(), 2u);
            EXPECT_EQ(cRacks[0]->m_strName, "Stage");
            EXPECT_EQ(cDeviceIDs(*cRacks[0]), (std::vector<uint32_t>{7, 3}));
            EXPECT_EQ(cRacks[1]->m_strName, "FOH");
            EXPECT_EQ(cRacks[1]->m_ucCollapsed, 1);
            EXPECT_EQ(cDeviceIDs(*cRacks[1]), (std::vector<uint32_t>{5}));
        }

        if (lVersion < 2)
            EXPECT_TRUE(m_cCore.cGetLinks().empty());
        else
        {
            // The link count is asserted before the index, as a fatal failure here keeps the test
            // from reading past an empty list.
            ASSERT_EQ(m_cCore.cGetLinks().size(), 1u);
            const CLink& cLink = *m_cCore.cGetLinks()[0];
            EXPECT_EQ(cLink.m_lKind, CLink::KIND_CHANNEL);
            EXPECT_EQ(cLink.m_strName, "Pair");
            ASSERT_EQ(cLink.m_cMembers.size(), 2u);
            EXPECT_EQ(cLink.m_cMembers[1].m_lTarget, 5);
            EXPECT_EQ(cLink.m_cMembers[1].m_lChannel, 2);
        }

        if (lVersion < 4)
            EXPECT_TRUE(m_cCore.cGetSnapshots().empty());
        else
        {
            ASSERT_EQ(m_cCore.cGetSnapshots().size(), 1u);
            const CSnapshot& cSnapshot = *m_cCore.cGetSnapshots()[0];
            EXPECT_EQ(cSnapshot.m_strName, "Show");
            // Byte 15 is the last of the sixteen, so the GUID was read to its end.
            EXPECT_EQ(cSnapshot.m_cGUID[15], 9);
            ASSERT_EQ(cSnapshot.m_cEntries.size(), 1u);
            EXPECT_EQ(cSnapshot.m_cEntries[0]->m_cImage, (ByteVector{1, 2, 3}));
        }
    }
    // The alerts are not cleared between the versions, so this covers all five opens together.
    EXPECT_TRUE(m_cServices.cWindow().m_cAlerts.empty());
}

TEST_F(CCoreDocumentTest, AVersion4DocumentIsWrittenBackAsItWasRead)
{
    vWriteFile(strPath("system.qov"), vecDocument(4));
    ASSERT_TRUE(m_cCore.bOpenFile(strWide("system.qov")));
    ASSERT_TRUE(m_cCore.bSaveFile(strWide("again.qov")));
    // The rack "FOH" loses the id that named no device; everything else is as it was.
    ByteVector vecExpected = vecDocument(4);
    // Count 2, then ids 5 and 99: twelve bytes that find the device list of "FOH" without an
    // offset that would have to be kept up to date.
    const ByteVector vecFOHDevices = CByteBuilder().cAddInt32(2).cAddInt32(5).cAddInt32(99).vecGetBytes();
    const auto it = std::search(vecExpected.begin(), vecExpected.end(), vecFOHDevices.begin(), vecFOHDevices.end());
    ASSERT_NE(it, vecExpected.end());
    *it = 1;
    // The count has been lowered to 1, and bytes 8 to 11 of the match are the id 99. Both changes
    // belong together; the expected file shrinks from 323 to 319 bytes.
    vecExpected.erase(it + 8, it + 12);
    EXPECT_EQ(vecReadFile(strPath("again.qov")), vecExpected);
}

TEST_F(CCoreDocumentTest, EachFailedOpenSaysWhyAndKeepsTheDocumentAsItWas)
{
    const auto vecWithVersion = [](int32_t lVersion)
    {
        // The document version is the second word of the file, at bytes 4 to 7. The archive
        // version before it stays at 2, so only the document version can cause the refusal.
        ByteVector vecFile = vecDocument(4);
        const ByteVector vecWord = CByteBuilder().cAddInt32(lVersion).vecGetBytes();
        std::copy(vecWord.begin(), vecWord.end(), vecFile.begin() + 4);
        return vecFile;
    };
    ByteVector vecStranger = vecDocument(4);
    // The second device's type code becomes 300, which no family makes.
    const ByteVector vecSecond = CByteBuilder().cAddInt32(201).cAddInt32(5).vecGetBytes();
    // The type code 201 directly followed by the id 5 occurs only at the start of the second
    // entry. 300 is 0x012C, hence the low byte 2C and then 01.
    const auto it = std::search(vecStranger.begin(), vecStranger.end(), vecSecond.begin(), vecSecond.end());
    ASSERT_NE(it, vecStranger.end());
    *it = 0x2C;
    *(it + 1) = 0x01;
    const std::string strText = "Stage plot and notes for the show\n";
    const ByteVector vecWhole = vecDocument(4);
    const std::string NOT_A_DOCUMENT = "The file \"bad.qov\" cannot be opened: it is not a Qov document.";
    struct CCase
    {
        const char* pchName;
        // No value means that no file is written at all, which is a different case from a file of
        // zero bytes.
        std::optional<ByteVector> vecFile;
        std::string strMessage;
    };
    const CCase acCases[] = {
        {"missing", std::nullopt,
         "The document \"bad.qov\" cannot be opened: it no longer exists. It may have been moved, renamed or "
         "deleted."},
        {"empty", ByteVector{}, NOT_A_DOCUMENT},
        {"text", ByteVector(strText.begin(), strText.end()), NOT_A_DOCUMENT},
        // Every version word outside 0 to 4 is named, a negative one included.
        {"negative version", vecWithVersion(-1),
         "Cannot open file (probably created in a more recent version) - ulVersion = -1"},
        {"lowest version", vecWithVersion(INT32_MIN),
         "Cannot open file (probably created in a more recent version) - ulVersion = -2147483648"},
        {"newer version", vecWithVersion(5),
         "Cannot open file (probably created in a more recent version) - ulVersion = 5"},
        {"far newer version", vecWithVersion(256),
         "Cannot open file (probably created in a more recent version) - ulVersion = 256"},
        {"highest version", vecWithVersion(INT32_MAX),
         "Cannot open file (probably created in a more recent version) - ulVersion = 2147483647"},
        {"unknown family", vecStranger, "Error opening file, aborting"},
        {"damaged", ByteVector(vecWhole.begin(), vecWhole.end() - 3),
         "The document \"bad.qov\" cannot be opened: it is damaged or incomplete."},
    };
    vWriteFile(strPath("system.qov"), vecDocument(4));
    ASSERT_TRUE(m_cCore.bOpenFile(strWide("system.qov")));
    // Adds a third rack and marks the document as modified. The loop can then tell the document in
    // memory from system.qov on disk, which has two racks.
    m_cCore.vAddRack();
    // Kept to compare addresses later. A core that dropped the document and read it again would
    // show equal values but other objects.
    const CDevice* pcFirst = m_cCore.cGetDevices().at(0).get();
    for (const CCase& cCase : acCases)
    {
        // Clears away the file of the case before, so that "missing" finds none; removing a file
        // that is not there is no error.
        fs::remove(strPath("bad.qov"));
        if (cCase.vecFile)
            vWriteFile(strPath("bad.qov"), *cCase.vecFile);
        // The list of alerts grows from call to call. Emptied here, it must hold exactly one alert
        // after the open.
        m_cServices.cWindow().m_cAlerts.clear();
        EXPECT_FALSE(m_cCore.bOpenFile(strWide("bad.qov"))) << cCase.pchName;
        ASSERT_EQ(m_cServices.cWindow().m_cAlerts.size(), 1u) << cCase.pchName;
        EXPECT_EQ(m_cServices.cWindow().m_cAlerts[0].strInformative, cCase.strMessage) << cCase.pchName;
        // The very objects of the document are still there, modified as they were.
        ASSERT_EQ(m_cCore.cGetDevices().size(), 3u) << cCase.pchName;
        EXPECT_EQ(m_cCore.cGetDevices()[0].get(), pcFirst) << cCase.pchName;
        EXPECT_EQ(m_cCore.cGetRacks().size(), 3u) << cCase.pchName;
        EXPECT_EQ(m_cCore.cGetLinks().size(), 1u) << cCase.pchName;
        EXPECT_EQ(m_cCore.cGetSnapshots().size(), 1u) << cCase.pchName;
        EXPECT_EQ(m_cCore.cGetFileProperties().m_lNextDeviceID, 10) << cCase.pchName;
        EXPECT_EQ(m_cCore.strGetDocumentPath(), strWide("system.qov")) << cCase.pchName;
        EXPECT_TRUE(m_cCore.bIsDocumentDirty()) << cCase.pchName;
    }
}

TEST_F(CCoreDocumentTest, ADeviceHeaderNamingAnotherModelThanItsEntryRefusesTheFile)
{
    ByteVector vecFile = vecDocument(4);
    // The second device's own header says 202 where its entry says 201.
    const ByteVector vecHeader = CByteBuilder().cAddInt32(5).cAddChars("Amp B").cAddInt32(201).vecGetBytes();
    const auto it = std::search(vecFile.begin(), vecFile.end(), vecHeader.begin(), vecHeader.end());
    ASSERT_NE(it, vecFile.end());
    *(it + 9) = 202;
    vWriteFile(strPath("mixed.qov"), vecFile);
    EXPECT_FALSE(m_cCore.bOpenFile(strWide("mixed.qov")));
    vExpectEmptyDocument();
}

TEST_F(CCoreDocumentTest, ADocumentWithoutRacksOpensWithItsDevicesInANewMainRack)
{
    for (int32_t lVersion : {3, 4})
    {
        SCOPED_TRACE(lVersion);
        // The rack count and the two rack records become a count of 0.
        ByteVector vecFile = vecDocument(lVersion);
        // These four words are the rack count, the version of the first rack, the version of its
        // name record and the length of "Stage".
        const ByteVector vecRacks = CByteBuilder().cAddInt32(2).cAddInt32(1).cAddInt32(1).cAddInt32(5).vecGetBytes();
        const auto it = std::search(vecFile.begin(), vecFile.end(), vecRacks.begin(), vecRacks.end());
        ASSERT_NE(it, vecFile.end());
        // The count, then "Stage" with 31 bytes and "FOH" with 29, 64 in all. Each rack is its
        // version, name record, two flag bytes and a device list of 12 bytes.
        const size_t ulRacksBytes = 4 + (4 + 8 + 5 + 2 + 12) + (4 + 8 + 3 + 2 + 12);
        const ByteVector vecNone = CByteBuilder().cAddInt32(0).vecGetBytes();
        // erase returns the place where the racks stood, and the new count goes in there. In
        // version 4 the snapshots then follow directly, so they are still found where the reader
        // expects them.
        vecFile.insert(vecFile.erase(it, it + static_cast<std::ptrdiff_t>(ulRacksBytes)), vecNone.begin(),
                       vecNone.end());
        vWriteFile(strPath("racks.qov"), vecFile);

        ASSERT_TRUE(m_cCore.bOpenFile(strWide("racks.qov")));
        ASSERT_EQ(m_cCore.cGetRacks().size(), 1u);
        EXPECT_EQ(m_cCore.cGetRacks()[0]->m_strName, "Main Rack");
        EXPECT_EQ(cDeviceIDs(*m_cCore.cGetRacks()[0]), (std::vector<uint32_t>{3, 5, 7}));
        // The snapshot survives in version 4, so the reader went on correctly after the count of
        // 0.
        EXPECT_EQ(m_cCore.cGetSnapshots().size(), lVersion == 4 ? 1u : 0u);
        EXPECT_FALSE(m_cCore.bIsDocumentDirty());
    }
}

TEST_F(CCoreDocumentTest, EveryTruncationOfADocumentIsRefusedWithoutReadingPastTheEnd)
{
    for (int32_t lVersion : {1, 4})
    {
        const ByteVector vecFile = vecDocument(lVersion);
        // Runs from an empty file to one that lacks a single byte. The full length is left out
        // because that file would open.
        for (size_t ulLength = 0; ulLength < vecFile.size(); ++ulLength)
        {
            vWriteFile(strPath("cut.qov"), ByteVector(vecFile.begin(), vecFile.begin() + ulLength));
            EXPECT_FALSE(m_cCore.bOpenFile(strWide("cut.qov"))) << lVersion << " cut at " << ulLength;
            vExpectEmptyDocument();
        }
    }
    // Cut inside the two leading words it is not a document; any later cut is damage.
    const std::vector<CQuestion>& cAlerts = m_cServices.cWindow().m_cAlerts;
    ASSERT_EQ(cAlerts.size(), vecDocument(1).size() + vecDocument(4).size());
    // Version 1 comes first and starts at length 0, so the index of an alert is the length of the
    // cut: 7 bytes still miss part of the version word, 8 hold both words.
    EXPECT_EQ(cAlerts[7].strInformative, "The file \"cut.qov\" cannot be opened: it is not a Qov document.");
    EXPECT_EQ(cAlerts[8].strInformative, "The document \"cut.qov\" cannot be opened: it is damaged or incomplete.");
}

TEST_F(CCoreDocumentTest, CountsAndDeviceIdsThatTheFileCannotHoldAreRefused)
{
    struct CCase
    {
        const char* pchName;
        size_t ulOffset;
        ByteVector vecBytes;
    };
    // Offsets into the version-4 document: the device count follows the 30 bytes of header and properties.
    const size_t ulDeviceCount = 30;
    // After the count come three entries with 8 bytes of type and id each, two headers of 17 bytes
    // and one of 15. That gives 30 + 4 + 24 + 34 + 15 = 107.
    const size_t ulLinkCount = ulDeviceCount + 4 + 3 * 8 + (4 + 4 + 5 + 4) * 2 + (4 + 4 + 3 + 4);
    // The one link takes 12 bytes up to its members, 2 * 28 for them, 12 for the name "Pair" and a
    // closing word, which puts the rack count at 107 + 4 + 12 + 56 + 12 + 4 = 195.
    const size_t ulRackCount = ulLinkCount + 4 + 12 + 2 * 28 + 12 + 4;
    // The counts are far beyond what the rest of the file can hold. 64 racks, for example, need at
    // least 18 bytes each, 1152 in all, while 124 bytes follow the rack count. The first device's
    // id is at 30 + 8 = 38 and the second's at 30 + 4 + 25 + 4 = 63.
    const CCase acCases[] = {
        {"device count", ulDeviceCount, {0xFF, 0xFF, 0xFF, 0x0F}},
        {"negative device count", ulDeviceCount, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"link count", ulLinkCount, {0x00, 0x00, 0x01, 0x00}},
        {"rack count", ulRackCount, {0x40, 0x00, 0x00, 0x00}},
        {"device id 0", ulDeviceCount + 8, {0x00, 0x00, 0x00, 0x00}},
        {"device id of all ones", ulDeviceCount + 8, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"second device with the first one's id", ulDeviceCount + 4 + 25 + 4, {0x03, 0x00, 0x00, 0x00}},
    };
    const ByteVector vecFile = vecDocument(4);
    // Both checks tie the sums above to the real bytes. If the sample changes, they fail here
    // instead of letting the cases damage some other field.
    ASSERT_EQ(ByteVector(vecFile.begin() + ulLinkCount, vecFile.begin() + ulLinkCount + 4), (ByteVector{1, 0, 0, 0}));
    ASSERT_EQ(ByteVector(vecFile.begin() + ulRackCount, vecFile.begin() + ulRackCount + 4), (ByteVector{2, 0, 0, 0}));
    for (const CCase& cCase : acCases)
    {
        ByteVector vecDamaged = vecFile;
        std::copy(cCase.vecBytes.begin(), cCase.vecBytes.end(), vecDamaged.begin() + cCase.ulOffset);
        vWriteFile(strPath("damaged.qov"), vecDamaged);
        EXPECT_FALSE(m_cCore.bOpenFile(strWide("damaged.qov"))) << cCase.pchName;
        vExpectEmptyDocument();
    }
}

TEST_F(CCoreDocumentTest, AFailedSaveKeepsTheOldFileAndTheModifiedDocument)
{
    vWriteFile(strPath("system.qov"), vecDocument(4));
    ASSERT_TRUE(m_cCore.bOpenFile(strWide("system.qov")));
    // The document in memory now differs from the file, so an old file that was kept can be told
    // from one that was rewritten.
    m_cCore.vAddRack();
    ASSERT_TRUE(m_cCore.bIsDocumentDirty());

    // A path that is a folder, and a folder that does not exist.
    fs::create_directory(strPath("folder.qov"));
    EXPECT_FALSE(m_cCore.bSaveFile(strWide("folder.qov")));
    EXPECT_TRUE(fs::is_directory(strPath("folder.qov")));
    EXPECT_FALSE(m_cCore.bSaveFile(strWide("missing/system.qov")));
    // A save must not make the folders that its path lacks.
    EXPECT_FALSE(fs::exists(strPath("missing")));

    // A write that fails part way, as on a full disk.
    {
        // The document takes more than 300 bytes, so 64 stop it early. The block ends the limit
        // before the files are read back.
        const CScopedFileSizeLimit cFull(64);
        EXPECT_FALSE(m_cCore.bSaveFile(strWide("system.qov")));
    }

    EXPECT_EQ(vecReadFile(strPath("system.qov")), vecDocument(4));
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    EXPECT_EQ(m_cCore.strGetDocumentPath(), strWide("system.qov"));
    // Names all that is left in the folder: the old document and the folder made above. A partly
    // written file left behind by a failed save would show up here.
    std::set<std::string> cNames;
    for (const auto& cEntry : fs::directory_iterator(m_strFolder))
        cNames.insert(cEntry.path().filename().string());
    EXPECT_EQ(cNames, (std::set<std::string>{"folder.qov", "system.qov"}));

    // A larger document goes out as it is written; the disk fills long before its end.
    std::unique_ptr<CDevice> pcLarge = m_cCore.pcCreateDevice(201, 0, "", "");
    ASSERT_NE(pcLarge, nullptr);
    // The name is set while the device still belongs to the test, because the pointer is handed
    // over to the core just after.
    pcLarge->m_strName = std::string(300000, 'n');
    m_cCore.vAddDevice(std::move(pcLarge), 0, false);
    {
        // The limit is above the size of a small document but far below the 300000 bytes of the
        // name, so the write fails after much has already gone out.
        const CScopedFileSizeLimit cFull(100000);
        EXPECT_FALSE(m_cCore.bSaveFile(strWide("system.qov")));
    }
    EXPECT_EQ(vecReadFile(strPath("system.qov")), vecDocument(4));
    EXPECT_TRUE(m_cCore.bIsDocumentDirty());
    EXPECT_EQ(std::distance(fs::directory_iterator(m_strFolder), fs::directory_iterator()), 2);

    // With room again the save goes through.
    EXPECT_TRUE(m_cCore.bSaveFile(strWide("system.qov")));
    // Only the save that succeeded clears the flag, after three kinds of failure had left it set.
    EXPECT_FALSE(m_cCore.bIsDocumentDirty());
    EXPECT_NE(vecReadFile(strPath("system.qov")), vecDocument(4));
    // Past the limit by more than the writer buffers, so the fault above met it part way.
    EXPECT_GT(fs::file_size(strPath("system.qov")), 100000u + 65536u);
}

TEST_F(CCoreDocumentTest, ADeviceAddedAfterOpeningNeverTakesTheIdOfADeviceRead)
{
    // The file's next device id (at 26) is 3 while it holds devices 3, 5 and 7.
    ByteVector vecFile = vecDocument(4);
    // Makes sure that byte 26 still is the low byte of the next device id before it is
    // overwritten.
    ASSERT_EQ(vecFile[26], 10);
    vecFile[26] = 3;
    vWriteFile(strPath("behind.qov"), vecFile);
    ASSERT_TRUE(m_cCore.bOpenFile(strWide("behind.qov")));
    const std::unique_ptr<CDevice> pcNew = m_cCore.pcCreateDevice(201, 0, "", "");
    ASSERT_NE(pcNew, nullptr);
    // The highest id read is 7, so the next one is 8. Counting on from the stored 3 would run into
    // devices 3, 5 and 7.
    EXPECT_EQ(pcNew->m_ulDeviceID, 8u);
}

TEST_F(CCoreDocumentTest, ANewDocumentIsItsOwnersOnlyAndASavedOneKeepsItsPermissions)
{
    ASSERT_TRUE(m_cCore.bSaveFile(strWide("system.qov")));
    // Read and write for the owner, nothing for group and others.
    EXPECT_EQ(fs::status(strPath("system.qov")).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    const fs::perms eShared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(strPath("system.qov"), eShared);
    m_cCore.vAddRack();
    ASSERT_TRUE(m_cCore.bSaveFile(strWide("system.qov")));
    // Writing the document again must carry over the group's read permission that was given to the
    // existing file, not fall back to the owner-only mode of a new one.
    EXPECT_EQ(fs::status(strPath("system.qov")).permissions(), eShared);
}

namespace
{
// A remote file as an earlier build kept it behind the snapshots, written out from the layout: "Lobby" with lock
// code 123456, user "Ann" with PIN 4321, page "Stage" open to her with no controls, no logo.
ByteVector vecTrailingRemoteFile()
{
    CByteBuilder cBytes;
    cBytes.cAddInt32(1);                                 // file version
    cBytes.cAddInt32(1).cAddInt32(5).cAddChars("Lobby"); // header: version, name
    cBytes.cAddInt32(1).cAddRepeated(16, 0x11);          // ... GUID
    cBytes.cAddInt32(1).cAddRepeated(6, 0);              // ... MAC
    cBytes.cAddInt32(123456).cAddInt32(0);               // ... lock code, size
    cBytes.cAddInt32(1);                                 // one user
    cBytes.cAddInt32(1).cAddInt32(3).cAddChars("Ann").cAddInt32(4321).cAddInt32(0);
    cBytes.cAddInt32(1).cAddInt32(1);                           // one page, a basic one
    cBytes.cAddInt32(1).cAddInt32(5).cAddChars("Stage");        // base part: version, name
    cBytes.cAddInt32(1).cAddRepeated(16, 0x22).cAddInt32(1);    // ... GUID, user access
    cBytes.cAddInt32(1).cAddInt32(0);                           // basic part: version, no controls
    cBytes.cAddInt32(1).cAddInt32(1).cAddInt32(0).cAddInt32(0); // logo: version, empty name, no data
    return cBytes.vecGetBytes();
}

// The first vector is taken by value, so the caller's bytes stay unchanged while the second is
// appended to the copy.
ByteVector vecJoined(ByteVector vecFirst, const ByteVector& vecSecond)
{
    vecFirst.insert(vecFirst.end(), vecSecond.begin(), vecSecond.end());
    return vecFirst;
}
} // namespace

TEST_F(CCoreDocumentTest, TheRemoteFileBeingEditedIsNoPartOfTheDocumentThoughOneAnEarlierBuildKeptThereOpens)
{
    // An earlier build's document: the file behind the snapshots reaches the editor; the document is unchanged.
    vWriteFile(strPath("earlier.qov"), vecJoined(vecEmptyDocument(), vecTrailingRemoteFile()));
    ASSERT_TRUE(m_cCore.bOpenFile(strWide("earlier.qov")));
    // The reference is used across the later opens, so the core has to change this one object in
    // place and not put another in its stead.
    CRemoteFile& cFile = m_cCore.cGetRemoteFile();
    EXPECT_EQ(cFile.m_cInfo.m_strName, "Lobby");
    EXPECT_EQ(cFile.m_cInfo.m_lLockCode, 123456);
    ASSERT_EQ(cFile.m_vUsers.size(), 1u);
    EXPECT_EQ(cFile.m_vUsers[0].m_strName, "Ann");
    EXPECT_EQ(cFile.m_vUsers[0].m_lPin, 4321);
    ASSERT_EQ(cFile.m_vPages.size(), 1u);
    EXPECT_EQ(cFile.m_vPages[0]->m_strName, "Stage");
    EXPECT_EQ(cFile.m_vPages[0]->m_lUserAccess, 1);
    EXPECT_FALSE(m_cCore.bIsDocumentDirty());

    // Saved with a remote file being edited, and edited further: the document's bytes are those of a new one.
    CControlMessage cAddPage(CControlBinding(CControlBinding::TARGET_CORE, 0, 0, CORE_METHOD_ADD_PAGE, 0, 0));
    std::vector<CXPRect> vecRects;
    m_cCore.vHandleControlMessage(cAddPage, vecRects, nullptr, true, false, true);
    EXPECT_EQ(cFile.m_vPages.size(), 2u);
    EXPECT_FALSE(m_cCore.bIsDocumentDirty());
    ASSERT_TRUE(m_cCore.bSaveFile(strWide("saved.qov")));
    // The two pages leave no trace: the file equals the 73 bytes of a new document, without the
    // trailing part that earlier.qov had.
    EXPECT_EQ(vecReadFile(strPath("saved.qov")), vecEmptyDocument());

    // A file that does not open leaves the file being edited; one that opens brings none of its own.
    vWriteFile(strPath("newer.qov"), CByteBuilder().cAddInt32(2).cAddInt32(5).vecGetBytes());
    EXPECT_FALSE(m_cCore.bOpenFile(strWide("newer.qov")));
    m_cServices.cWindow().vecTakeAlertTexts();
    EXPECT_EQ(cFile.m_vPages.size(), 2u);
    ASSERT_TRUE(m_cCore.bOpenFile(strWide("saved.qov")));
    EXPECT_TRUE(cFile.bIsEmpty());
    EXPECT_TRUE(cFile.m_cInfo.m_strName.empty());

    // Bytes behind the snapshots that are no whole remote file are passed over: the document opens as it is.
    const ByteVector vecTail = vecTrailingRemoteFile();
    ByteVector vecNewerFile = vecTail;
    // The lowest byte of the file version, which turns 1 into 2; the other bytes stay whole, so
    // only the version can be the reason to pass it over.
    vecNewerFile[0] = 2;
    struct CCase
    {
        const char* pchName;
        ByteVector vecTrailing;
    };
    // The remote file is empty before the first case, so anything found in it afterwards would
    // come from trailing bytes taken over half read. The stray bytes begin with the word
    // 0x7FFFFFFF.
    for (const CCase& cCase :
         {CCase{"a cut remote file", ByteVector(vecTail.begin(), vecTail.end() - 3)},
          CCase{"a remote file of another version", vecNewerFile},
          CCase{"stray bytes", ByteVector{0xFF, 0xFF, 0xFF, 0x7F, 0x51}}, CCase{"one byte", ByteVector{0x01}}})
    {
        SCOPED_TRACE(cCase.pchName);
        vWriteFile(strPath("trailing.qov"), vecJoined(vecDocument(4), cCase.vecTrailing));
        ASSERT_TRUE(m_cCore.bOpenFile(strWide("trailing.qov")));
        EXPECT_TRUE(m_cServices.cWindow().vecTakeAlertTexts().empty());
        EXPECT_EQ(m_cCore.cGetDevices().size(), 3u);
        EXPECT_EQ(m_cCore.cGetSnapshots().size(), 1u);
        EXPECT_TRUE(cFile.bIsEmpty());
        EXPECT_TRUE(cFile.m_cInfo.m_strName.empty());
        m_cCore.vNewFile(false);
    }
}

namespace
{
// A document of real devices, each made as discovery makes one from its unit's answer: a Rav record with the name
// at its start and the MAC at its bytes 52 to 57.
class CCoreSharedMACTest : public testing::Test
{
protected:
    std::unique_ptr<CDevice> pcFoundRav(const std::string& strName, const MACAddress& cMAC)
    {
        // Pads the name with zeros to 52 bytes so that the MAC begins at byte 52 of the record.
        // With its 26 closing zeros the record has 84 bytes, and the two words before it make a
        // payload of 92.
        ByteVector vecName(strName.begin(), strName.end());
        vecName.resize(52, 0);
        const ByteVector vecPayload = CByteBuilder()
                                          .cAddInt32(201)
                                          .cAddInt32(0)
                                          .cAddBytes(vecName)
                                          .cAddBytes(ByteVector(cMAC.begin(), cMAC.end()))
                                          .cAddRepeated(26, 0);
        CCommsMessage cAnswer;
        cAnswer.vBuild(DEVICE_LEVEL_CHANNEL, 0, GET_DEVICE_INFO, static_cast<uint32_t>(vecPayload.size()),
                       vecPayload.data(), false);
        // Each found in a round of discovery of its own.
        return m_cCore.pcCreateDiscoveredDevice(cAnswer, "10.0.0.7", "10.0.0.1", ++m_ulRound);
    }

    // No device builder stands here, unlike in the fixture above. The services again come before
    // the core so that they outlast it.
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    std::string m_strFolder = strMakeTestFolder("shared-mac");
    uint64_t m_ulRound = 0;
};
} // namespace

TEST_F(CCoreSharedMACTest, SavingAndOpeningADocumentWhoseDevicesShareAMACTellTheUserAndGoOn)
{
    const MACAddress MAC_A = {0x02, 0x00, 0x00, 0x00, 0x00, 0x0A};
    const MACAddress MAC_B = {0x02, 0x00, 0x00, 0x00, 0x00, 0x0B};
    // Closes the alert once, however many addresses are shared.
    const std::string strAdvice = "Only the first device with an address is ever found on the network: remove each "
                                  "device that is not the unit with its address.";
    struct CDocumentDevice
    {
        const char* pchName;
        MACAddress cMAC;
    };
    struct CCase
    {
        const char* pchName;
        std::vector<CDocumentDevice> vecDevices;
        std::vector<std::string> vecAlerts;
    };
    // An empty MAC stands for a device not matched to a unit, and several of those are not
    // reported. Shared addresses are named in the order of their first device: "Fill" puts MAC_B
    // before MAC_A in the last case. All groups share one alert, and the number is a word for two
    // but a digit for three.
    const CCase acCases[] = {
        {"every device its own unit, and two unmatched",
         {{"Stage Left", MAC_A}, {"Stage Right", MAC_B}, {"Spare", {}}, {"Delay", {}}},
         {}},
        {"two of one MAC among an unmatched one",
         {{"Stage Left", MAC_A}, {"Spare", {}}, {"Stage Right", MAC_A}},
         {"Two devices in this system have the MAC address 02:00:00:00:00:0A: \"Stage Left\" and \"Stage Right\". " +
          strAdvice}},
        {"three of one MAC and two of another",
         {{"Fill", MAC_B}, {"Left", MAC_A}, {"Centre", MAC_A}, {"Sub", MAC_B}, {"Right", MAC_A}},
         {"Two devices in this system have the MAC address 02:00:00:00:00:0B: \"Fill\" and \"Sub\". 3 devices in this "
          "system have the MAC address 02:00:00:00:00:0A: \"Left\", \"Centre\" and \"Right\". " +
          strAdvice}},
    };
    for (const CCase& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        m_cCore.vNewFile(false);
        // Made before any joins the document, as a document of an earlier build could hold them.
        std::vector<std::unique_ptr<CDevice>> vecFound;
        for (const CDocumentDevice& cDevice : cCase.vecDevices)
            vecFound.push_back(pcFoundRav(cDevice.pchName, cDevice.cMAC));
        for (std::unique_ptr<CDevice>& pcDevice : vecFound)
            m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        // Drops whatever was raised while the devices were made and added, so the next check sees
        // the alerts of the save alone.
        m_cServices.cWindow().vecTakeAlertTexts();

        const std::wstring strPath = strUtf8ToWide(m_strFolder + "/show.qov");
        ASSERT_TRUE(m_cCore.bSaveFile(strPath));
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), cCase.vecAlerts) << "save";
        EXPECT_FALSE(m_cCore.bIsDocumentDirty());

        // Empties the core first, so the devices checked below can only come from the file. The
        // same warning must then appear again on opening.
        m_cCore.vNewFile(false);
        ASSERT_TRUE(m_cCore.bOpenFile(strPath));
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), cCase.vecAlerts) << "open";
        ASSERT_EQ(m_cCore.cGetDevices().size(), cCase.vecDevices.size());
        for (size_t ulDevice = 0; ulDevice < cCase.vecDevices.size(); ++ulDevice)
        {
            // Name and MAC are compared by position, so the devices that share an address are all
            // kept, in their old order.
            EXPECT_EQ(m_cCore.cGetDevices()[ulDevice]->m_strName, cCase.vecDevices[ulDevice].pchName);
            EXPECT_EQ(m_cCore.cGetDevices()[ulDevice]->m_cMACAddress, cCase.vecDevices[ulDevice].cMAC);
        }
    }
}
