// Documents and settings files of every family written from their layouts, each with one block whose values its load
// rule corrects: the device keeps what the rule leaves, a document also holds what the rule leaves out of range, a
// file its reader refuses is refused with the reader's text, and every file the device saves afterwards opens again
// with the same values.
#include "HulImageFixture.h"
#include "JuxImageFixture.h"
#include "MokImageFixture.h"
#include "RavImageFixture.h"
#include "TarskImageFixture.h"
#include "WuxRecordFixture.h"
#include "core/CCore.h"
#include "core/CFileSystemPath.h"
#include "devices/DocumentDevices.h"
#include "devices/hul/CHulDevice.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/mok/CMokDevice.h"
#include "devices/rav/CRavDevice.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devices/wux/CWuxDevice.h"
#include "support/CScriptedServices.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{
// These numbers select the row in cLoadFamily and the kind of device added to the document. The
// Wux family uses the constant of its device class instead.
constexpr uint32_t LOAD_RAV = 201;
constexpr uint32_t LOAD_TARSK = 502;
constexpr uint32_t LOAD_MOK = 301;
constexpr uint32_t LOAD_JUX_LETTERED = 511;
constexpr uint32_t LOAD_HUL_KREL = 226;
// Compared word for word with the alert. A refused preset gives this text and a refused library
// the next one, so a case has to name the one that belongs to its path.
constexpr const char* SETTINGS_REFUSED = "Load Failed - Settings file corrupt";
constexpr const char* LIBRARY_REFUSED = "Load Failed - Library file corrupt";

// The blocks' archive records as their layouts give them, version word first.
ByteVector vecLimiterRecord(int32_t lThreshold, uint32_t ulAttack, uint32_t ulRelease, int32_t lClipThreshold,
                            uint32_t ulClipRelease)
{
    // The words after the version stand in parameter order, so parameter 0 follows the version
    // directly. vecLimiterRecord(0, 45000, 100, 5000, 0) gives the words 1, 0, 45000, 100, 5000, 0
    // and 0, then one zero byte. The kept values in the cases use the same numbering.
    return CByteBuilder()
        .cAddInt32(1)
        .cAddInt32(lThreshold)
        .cAddInt32(ulAttack)
        .cAddInt32(ulRelease)
        .cAddInt32(lClipThreshold)
        .cAddInt32(ulClipRelease)
        .cAddInt32(0)
        .cAddByte(0);
}
// Varies only the values the cases need and fixes the others. Counting from 0 after the version
// word, the first attack is parameter 2, the first release 3, the first clip threshold 7, the
// second clip threshold 9 and the second clip release 10. The attack comes last in the argument
// list because just the cases with a stray attack pass it.
ByteVector vecDualBandRecord(uint32_t ulRelease1, int32_t lClipThreshold2, uint32_t ulClipRelease2,
                             uint32_t ulAttack1 = 45000)
{
    return CByteBuilder()
        .cAddInt32(1)
        .cAddInt32(200000)
        .cAddInt32(0)
        .cAddInt32(ulAttack1)
        .cAddInt32(ulRelease1)
        .cAddInt32(0)
        .cAddInt32(45000)
        .cAddInt32(16)
        .cAddInt32(400)
        .cAddInt32(16)
        .cAddInt32(lClipThreshold2)
        .cAddInt32(ulClipRelease2)
        .cAddByte(0)
        .cAddByte(1);
}
ByteVector vecDEQRecord(int32_t lGain, uint32_t ulRatio, uint32_t ulAttack)
{
    // The parameter numbers count the version word as 0 here, unlike in the limiter record: gain
    // is 1, ratio 6 and attack 7. Keep the two numberings apart when adding a case, or its kept
    // values will be compared with the neighbouring parameter.
    return CByteBuilder()
        .cAddInt32(1)
        .cAddInt32(lGain)
        .cAddInt32(250000)
        .cAddInt32(300)
        .cAddInt32(0)
        .cAddInt32(0)
        .cAddInt32(ulRatio)
        .cAddInt32(ulAttack)
        .cAddInt32(720000)
        .cAddInt32(0)
        .cAddInt32(0x80000002)
        .cAddByte(0)
        .cAddByte(0)
        .cAddByte(0);
}
ByteVector vecFilterRecord(uint32_t ulType, uint32_t ulFrequency, uint32_t ulQ)
{
    // The arguments come type first, while the record holds frequency, Q and then type. As in the
    // dynamic EQ record the version word counts as 0, which makes them parameters 2, 3 and 4.
    return CByteBuilder()
        .cAddInt32(1)
        .cAddInt32(0)
        .cAddInt32(ulFrequency)
        .cAddInt32(ulQ)
        .cAddInt32(ulType)
        .cAddByte(0)
        .cAddByte(0);
}
ByteVector vecCompressorRecord(int32_t lThreshold)
{
    // The threshold follows the version word directly and is parameter 0; the other values are the
    // same for every call.
    return CByteBuilder()
        .cAddInt32(1)
        .cAddInt32(lThreshold)
        .cAddInt32(4)
        .cAddInt32(45000)
        .cAddInt32(720000)
        .cAddInt32(400)
        .cAddInt32(0);
}
ByteVector vecGainRecord(int32_t lLevel)
{
    // The level is parameter 0. The same record serves for channel gains and for the EQ gain,
    // whose limits differ: a Wux level of -5000 is held at -3000 and a Tarsk EQ gain of 2000 at
    // 1500.
    return CByteBuilder().cAddInt32(1).cAddInt32(lLevel).cAddInt32(0).cAddInt32(0).cAddByte(0).cAddByte(0);
}

// A block as its device slot carries it.
ByteVector vecSlotOf(const CProcObj& cBlock)
{
    // Starts with room for 64 bytes and passes that size as the limit. Cutting the vector to the
    // length returned keeps the unused zeros out of comparisons, so two slots are equal only if
    // their lengths and contents agree.
    ByteVector vecSlot(64);
    vecSlot.resize(cBlock.ulWriteBlock(vecSlot.data(), static_cast<uint32_t>(vecSlot.size())));
    return vecSlot;
}

template <typename TDevice> TDevice& cAs(CDevice& cDevice)
{
    // A cast to a reference throws std::bad_cast when the device is of another class, so a row
    // paired with the wrong type fails its test instead of reading a foreign object.
    return dynamic_cast<TDevice&>(cDevice);
}

// A family's files as its device reads and writes them: the image record and an output's record (behind the file's
// version word) from their layouts, the device's memory information record and current image, and its readers and
// writers. A family with a checked library names its library too.
struct CLoadFamily
{
    // The key cLoadFamily searches by; it has to differ from row to row, since the first match is
    // taken.
    uint32_t ulType;
    std::function<CImageFixture()> fnImage;
    // These bytes stand in front of each image in a preset or library file. They are taken from
    // the live device, so the files built here match what it would write itself.
    std::function<ByteVector(CDevice&)> fnInfo;
    // The bytes of the device's image as they are now; a document is searched for them to find
    // where the planted image belongs.
    std::function<ByteVector(CDevice&)> fnCurrentImage;
    std::function<void(CDevice&, const std::wstring&)> fnOpenPreset;
    std::function<bool(CDevice&, const std::wstring&)> fnSavePreset;
    // The channel number the output readers and writers expect, chosen so that the file lands in
    // the first output. Rav's 4, for example, fills m_acLimiter[0] but m_acDEQ[4], so the block
    // arrays do not all count from the same channel.
    uint32_t ulOutputChannel;
    std::function<CImageFixture()> fnOutput;
    std::function<void(CDevice&, uint32_t, const std::wstring&)> fnOpenOutput;
    std::function<bool(CDevice&, uint32_t, const std::wstring&)> fnSaveOutput;
    // The library: its version word, the flags it carries and the presets it holds.
    uint32_t ulLibraryFlags = 0;
    // Independent of the number of flags: most rows have 100 flags and 30 presets, while Hul has
    // 50 and 25.
    uint32_t ulLibraryPresets = 0;
    std::function<bool(CDevice&, const std::wstring&)> fnOpenLibrary = {};
    std::function<bool(CDevice&, const std::wstring&)> fnSaveLibrary = {};
};

// An output's blocks as the output-channel files of the processors lay them out: gain, delay, limiter, EQ bands,
// high-pass, low-pass.
CImageFixture cOutputBlocks(uint32_t ulVersion, uint32_t ulBands)
{
    CImageFixture cFixture(false);
    // The names are the keys by which a case picks the block to replace. They carry no output
    // number here, so a case for an output-channel file says "limiter" where one for a whole image
    // says "limiter 0".
    cFixture.cWord(ulVersion).cGain("gain").cDelay("delay").cLimiter("limiter");
    for (uint32_t ulBand = 0; ulBand < ulBands; ++ulBand)
        cFixture.cFilter("band " + std::to_string(ulBand));
    cFixture.cHighPass("high-pass").cLowPass("low-pass");
    return cFixture;
}

const CLoadFamily& cLoadFamily(uint32_t ulType)
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid across later calls. The lambdas hold no state and take the device each time, so one
    // row serves any number of devices of its family.
    static const std::vector<CLoadFamily> acFamilies = {
        {LOAD_RAV, [] { return cRavRecord(false); },
         [](CDevice& cDevice)
         { return vecStoreRecord(vSerialiseRavDeviceMemoryInfo, cAs<CRavDevice>(cDevice).m_cMemoryInfo); },
         [](CDevice& cDevice) { return vecStoreImage(cAs<CRavDevice>(cDevice).m_cProcObjs); },
         [](CDevice& cDevice, const std::wstring& strPath) { cAs<CRavDevice>(cDevice).vReadPresetFile(strPath); },
         [](CDevice& cDevice, const std::wstring& strPath)
         { return cAs<CRavDevice>(cDevice).vWritePresetFile(strPath); },
         4,
         []
         {
             // Layout version 1 with 8 bands, followed by two dynamic EQ bands after the low-pass.
             // They are named because cases plant values in "deq 1", which is read back from
             // m_acDEQ[4][1].
             CImageFixture cFixture = cOutputBlocks(1, 8);
             return cFixture.cDEQ("deq 0").cDEQ("deq 1");
         },
         [](CDevice& cDevice, uint32_t ulChannel, const std::wstring& strPath)
         { cAs<CRavDevice>(cDevice).vReadOutputChannelFile(ulChannel, strPath); },
         [](CDevice& cDevice, uint32_t ulChannel, const std::wstring& strPath)
         { return cAs<CRavDevice>(cDevice).vWriteOutputChannelFile(ulChannel, strPath); },
         100, 30,
         [](CDevice& cDevice, const std::wstring& strPath)
         { return cAs<CRavDevice>(cDevice).bReadLibraryFile(strPath); },
         [](CDevice& cDevice, const std::wstring& strPath)
         { return cAs<CRavDevice>(cDevice).vWriteLibraryFile(strPath); }},
        {LOAD_TARSK, [] { return cTarskRecord(false); },
         [](CDevice& cDevice)
         { return vecStoreRecord(vSerialiseTarskDeviceMemoryInfo, cAs<CTarskDevice>(cDevice).m_cMemoryInfo); },
         [](CDevice& cDevice) { return vecStoreImage(cAs<CTarskDevice>(cDevice).m_cProcObjs); },
         [](CDevice& cDevice, const std::wstring& strPath) { cAs<CTarskDevice>(cDevice).vReadPresetFile(strPath); },
         [](CDevice& cDevice, const std::wstring& strPath)
         { return cAs<CTarskDevice>(cDevice).vWritePresetFile(strPath); },
         0,
         []
         {
             // Layout version 2 with 16 bands, ending in a gain of its own. The name "eq gain"
             // keeps it apart from the channel's "gain" at the front, so a case can plant either.
             CImageFixture cFixture = cOutputBlocks(2, 16);
             return cFixture.cGain("eq gain");
         },
         [](CDevice& cDevice, uint32_t ulChannel, const std::wstring& strPath)
         { cAs<CTarskDevice>(cDevice).vReadOutputChannelFile(ulChannel, strPath); },
         [](CDevice& cDevice, uint32_t ulChannel, const std::wstring& strPath)
         { return cAs<CTarskDevice>(cDevice).vWriteOutputChannelFile(ulChannel, strPath); },
         100, 30,
         [](CDevice& cDevice, const std::wstring& strPath)
         { return cAs<CTarskDevice>(cDevice).bReadLibraryFile(strPath); },
         [](CDevice& cDevice, const std::wstring& strPath)
         { return cAs<CTarskDevice>(cDevice).vWriteLibraryFile(strPath); }},
        {LOAD_MOK,
         [] { return cMokRecord({.bMarked = false}); },
         [](CDevice& cDevice)
         { return vecStoreRecord(vSerialiseMokDeviceMemoryInfo, cAs<CMokDevice>(cDevice).m_cMemoryInfo); },
         [](CDevice& cDevice) { return vecStoreImage(cAs<CMokDevice>(cDevice).m_cProcObjs); },
         [](CDevice& cDevice, const std::wstring& strPath) { cAs<CMokDevice>(cDevice).vReadPresetFile(strPath); },
         [](CDevice& cDevice, const std::wstring& strPath)
         { return cAs<CMokDevice>(cDevice).vWritePresetFile(strPath); },
         4,
         []
         {
             // Layout version 3 with 16 bands, ending in a FIR block and a text, which is left
             // empty here.
             CImageFixture cFixture = cOutputBlocks(3, 16);
             return cFixture.cFIR().cText("");
         },
         [](CDevice& cDevice, uint32_t ulChannel, const std::wstring& strPath)
         { cAs<CMokDevice>(cDevice).vReadOutputChannelFile(ulChannel, strPath); },
         [](CDevice& cDevice, uint32_t ulChannel, const std::wstring& strPath)
         { return cAs<CMokDevice>(cDevice).vWriteOutputChannelFile(ulChannel, strPath); },
         100, 30,
         [](CDevice& cDevice, const std::wstring& strPath)
         { return cAs<CMokDevice>(cDevice).bReadLibraryFile(strPath); },
         [](CDevice& cDevice, const std::wstring& strPath)
         { return cAs<CMokDevice>(cDevice).vWriteLibraryFile(strPath); }},
        {LOAD_JUX_LETTERED, [] { return cJuxRecord(false); },
         [](CDevice& cDevice)
         { return vecStoreRecord(vSerialiseJuxDeviceMemoryInfo, cAs<CJuxDevice>(cDevice).m_cMemoryInfo); },
         [](CDevice& cDevice) { return vecStoreImage(cAs<CJuxDevice>(cDevice).m_cProcObjs); },
         [](CDevice& cDevice, const std::wstring& strPath) { cAs<CJuxDevice>(cDevice).vLoadPresetFile(strPath); },
         [](CDevice& cDevice, const std::wstring& strPath)
         { return cAs<CJuxDevice>(cDevice).vSavePresetFile(strPath); },
         8,
         []
         {
             // Has the same version and number of bands as the Tarsk file and also ends in a gain,
             // here named "second gain".
             CImageFixture cFixture = cOutputBlocks(2, 16);
             return cFixture.cGain("second gain");
         },
         [](CDevice& cDevice, uint32_t ulChannel, const std::wstring& strPath)
         { cAs<CJuxDevice>(cDevice).vLoadOutputChannelFile(ulChannel, strPath); },
         [](CDevice& cDevice, uint32_t ulChannel, const std::wstring& strPath)
         { return cAs<CJuxDevice>(cDevice).vSaveOutputChannelFile(ulChannel, strPath); },
         100, 30,
         [](CDevice& cDevice, const std::wstring& strPath)
         { return cAs<CJuxDevice>(cDevice).vLoadLibraryFile(strPath); },
         [](CDevice& cDevice, const std::wstring& strPath)
         { return cAs<CJuxDevice>(cDevice).vSaveLibraryFile(strPath); }},
        {CWuxDevice::WUX_TYPE, [] { return cWuxImageRecord(false); },
         [](CDevice& cDevice)
         { return vecStoreRecord(vSerialiseWuxDeviceMemoryInfo, cAs<CWuxDevice>(cDevice).m_cMemoryInfo); },
         [](CDevice& cDevice) { return vecStoreImage(cAs<CWuxDevice>(cDevice).m_cProcObjs); },
         [](CDevice& cDevice, const std::wstring& strPath) { cAs<CWuxDevice>(cDevice).vLoadPresetFile(strPath); },
         [](CDevice& cDevice, const std::wstring& strPath)
         { return cAs<CWuxDevice>(cDevice).vSavePresetFile(strPath); },
         8,
         []
         {
             // Built by hand because cOutputBlocks does not fit: the limiter has two bands and the
             // 16 EQ bands are dynamic ones. The order still matches the other families up to the
             // low-pass, and the tail is the FIR block and text that Mok has.
             CImageFixture cFixture(false);
             cFixture.cWord(3).cGain("gain").cDelay("delay").cDualBandLimiter("limiter");
             for (uint32_t ulBand = 0; ulBand < 16; ++ulBand)
                 cFixture.cDynamicBand("band " + std::to_string(ulBand));
             return cFixture.cHighPass("high-pass").cLowPass("low-pass").cFIR().cText("");
         },
         [](CDevice& cDevice, uint32_t ulChannel, const std::wstring& strPath)
         { cAs<CWuxDevice>(cDevice).vLoadOutputChannelFile(ulChannel, strPath); },
         [](CDevice& cDevice, uint32_t ulChannel, const std::wstring& strPath)
         { return cAs<CWuxDevice>(cDevice).vSaveOutputChannelFile(ulChannel, strPath); },
         100, 30,
         [](CDevice& cDevice, const std::wstring& strPath)
         { return cAs<CWuxDevice>(cDevice).vLoadLibraryFile(strPath); },
         [](CDevice& cDevice, const std::wstring& strPath)
         { return cAs<CWuxDevice>(cDevice).vSaveLibraryFile(strPath); }},
        {LOAD_HUL_KREL, [] { return cHulRecord(false); },
         [](CDevice& cDevice)
         { return vecStoreRecord(vSerialiseHulDeviceMemoryInfo, cAs<CHulDevice>(cDevice).m_cMemoryInfo); },
         [](CDevice& cDevice) { return vecStoreImage(cAs<CHulDevice>(cDevice).m_cProcObjs); },
         [](CDevice& cDevice, const std::wstring& strPath) { cAs<CHulDevice>(cDevice).vLoadPresetFile(strPath); },
         [](CDevice& cDevice, const std::wstring& strPath)
         { return cAs<CHulDevice>(cDevice).vSavePresetFile(strPath); },
         2, [] { return cOutputBlocks(1, 8); },
         [](CDevice& cDevice, uint32_t ulChannel, const std::wstring& strPath)
         { cAs<CHulDevice>(cDevice).vLoadOutputChannelFile(ulChannel, strPath); },
         [](CDevice& cDevice, uint32_t ulChannel, const std::wstring& strPath)
         { return cAs<CHulDevice>(cDevice).vSaveOutputChannelFile(ulChannel, strPath); },
         50, 25,
         [](CDevice& cDevice, const std::wstring& strPath)
         { return cAs<CHulDevice>(cDevice).bLoadLibraryFile(strPath); },
         [](CDevice& cDevice, const std::wstring& strPath)
         { return cAs<CHulDevice>(cDevice).vSaveLibraryFile(strPath); }},
    };
    // Compares type numbers one by one, which is enough for a handful of rows.
    const auto it = std::find_if(acFamilies.begin(), acFamilies.end(),
                                 [ulType](const CLoadFamily& cFamily) { return cFamily.ulType == ulType; });
    EXPECT_NE(it, acFamilies.end()) << ulType;
    return *it;
}

// The path decides how an archive is built, opened and saved again. vecArchiveOf, vecOpen and
// vecSaved each switch on it, so a new path needs a branch in all three.
enum class ELoadPath
{
    DOCUMENT,
    PRESET,
    LIBRARY,
    OUTPUT_CHANNEL,
};

// One block's values planted in one kind of archive of one family, and what the device makes of them: the block it
// keeps them in (a library's in its first preset) and each parameter's value, or the text that refuses the file.
struct CLoadRuleCase
{
    const char* pchName;
    uint32_t ulType;
    ELoadPath ePath;
    // Has to be a name known to the layout of the case's path: the family's whole image for
    // documents, presets and libraries, its output record for output-channel files.
    const char* pchBlock;
    ByteVector vecBlock;
    // Returns a reference into the device, so it is valid only as long as the device is and shows
    // later changes as well.
    std::function<const CProcObj&(CDevice&)> fnBlock;
    // Pairs of parameter number and expected value. A case lists just the parameters its rule
    // touches, and a refused case leaves the list empty because its values are not looked at.
    std::vector<std::pair<int32_t, int32_t>> vecKept;
    // An empty text means that the file must be accepted without any alert.
    const char* pchRefusal = "";
};

class ArchiveLoadRulesTest : public testing::Test
{
protected:
    std::wstring strFile(const std::string& strName) const { return strUtf8ToWide(m_strFolder + "/" + strName); }
    void vWrite(const std::string& strName, const ByteVector& vecBytes) const
    {
        // The stream is a temporary and closes at the end of the statement, so the reader called
        // next finds the complete file.
        std::ofstream(m_strFolder + "/" + strName, std::ios::binary)
            .write(reinterpret_cast<const char*>(vecBytes.data()), static_cast<std::streamsize>(vecBytes.size()));
    }

    // The archive of the case's path with the planted block, as the layouts give it; a document's image stands in
    // the record the device writes of itself.
    ByteVector vecArchiveOf(const CLoadRuleCase& cCase, CDevice& cDevice) const
    {
        const CLoadFamily& cFamily = cLoadFamily(cCase.ulType);
        switch (cCase.ePath)
        {
        case ELoadPath::DOCUMENT:
        {
            // A document holds more than the image, so the device's own output serves as the frame
            // and only the image inside it is exchanged.
            ByteVector vecDocument = vecDocumentOf(cDevice);
            const ByteVector vecOwn = cFamily.fnCurrentImage(cDevice);
            // Finds the image by its content, not by an offset, so the test does not depend on
            // what the device writes in front of it. This needs the image bytes taken from the
            // same device in the same state.
            const auto it = std::search(vecDocument.begin(), vecDocument.end(), vecOwn.begin(), vecOwn.end());
            EXPECT_NE(it, vecDocument.end());
            const ByteVector vecPlanted = cFamily.fnImage().vecWith(cCase.pchBlock, cCase.vecBlock);
            // Erasing first and inserting at the returned position lets the planted image differ
            // in length. The old iterators are no longer valid after the erase, so the returned
            // one has to be used.
            const auto itAfter = vecDocument.erase(it, it + static_cast<long>(vecOwn.size()));
            vecDocument.insert(itAfter, vecPlanted.begin(), vecPlanted.end());
            return vecDocument;
        }
        case ELoadPath::PRESET:
            // A preset file is the file's version word, the memory information and then one image.
            return CByteBuilder()
                .cAddInt32(2)
                .cAddBytes(cFamily.fnInfo(cDevice))
                .cAddBytes(cFamily.fnImage().vecWith(cCase.pchBlock, cCase.vecBlock));
        case ELoadPath::LIBRARY:
        {
            CByteBuilder cBytes;
            // After the two leading words come the flags, of which just the first is set. For Rav
            // that is one byte of 1 and 99 of 0; subtracting one keeps the total at the family's
            // count.
            cBytes.cAddInt32(2).cAddInt32(1).cAddByte(1).cAddRepeated(cFamily.ulLibraryFlags - 1, 0);
            // Writes all the presets the layout has, flagged or not, since the file's length is
            // fixed. Preset 0 alone carries the planted block; the others hold plain images, so a
            // refusal can only come from the first.
            for (uint32_t ulPreset = 0; ulPreset < cFamily.ulLibraryPresets; ++ulPreset)
                cBytes.cAddBytes(cFamily.fnInfo(cDevice))
                    .cAddBytes(ulPreset == 0 ? cFamily.fnImage().vecWith(cCase.pchBlock, cCase.vecBlock)
                                             : cFamily.fnImage().vecBytes());
            return cBytes;
        }
        case ELoadPath::OUTPUT_CHANNEL:
            // The 2 is the file's own version word. The version of the output record, such as 1
            // for Rav or 3 for Mok, follows as the first word of the fixture.
            return CByteBuilder().cAddInt32(2).cAddBytes(cFamily.fnOutput().vecWith(cCase.pchBlock, cCase.vecBlock));
        }
        // Each of the four paths returns inside the switch; this line gives the function a result
        // for any other value.
        return {};
    }

    static ByteVector vecDocumentOf(CDevice& cDevice)
    {
        // An archive made without contents collects what the device writes. vecOpen wraps given
        // bytes in CLoadArchive and calls the same vSerialise, so the archive decides the
        // direction.
        CXPArchive cArchive;
        cDevice.vSerialise(cArchive);
        return vecArchiveContents(cArchive);
    }

    // The archive opened into the device by its path; what was said.
    std::vector<std::string> vecOpen(const CLoadRuleCase& cCase, CDevice& cDevice, const ByteVector& vecArchive)
    {
        const CLoadFamily& cFamily = cLoadFamily(cCase.ulType);
        // The counter is shared by all the file names of a test, so no case reads a file left by
        // an earlier one.
        const std::string strName = "loaded" + std::to_string(m_ulFiles++);
        switch (cCase.ePath)
        {
        case ELoadPath::DOCUMENT:
        {
            CLoadArchive cLoad(vecArchive);
            cDevice.vSerialise(*cLoad);
            // A document must load in full even with a stray block, since it holds bad values and
            // does not refuse them.
            EXPECT_TRUE(cLoad->bIsGood());
            break;
        }
        case ELoadPath::PRESET:
            vWrite(strName, vecArchive);
            cFamily.fnOpenPreset(cDevice, strFile(strName));
            break;
        case ELoadPath::LIBRARY:
            vWrite(strName, vecArchive);
            // The returned bool is not checked, because some cases expect the library to be
            // refused. The alert texts returned below tell the two outcomes apart.
            cFamily.fnOpenLibrary(cDevice, strFile(strName));
            break;
        case ELoadPath::OUTPUT_CHANNEL:
            vWrite(strName, vecArchive);
            cFamily.fnOpenOutput(cDevice, cFamily.ulOutputChannel, strFile(strName));
            break;
        }
        // Hands the texts over and leaves none behind; the next case expects silence and would
        // otherwise see this one's refusal.
        return m_cServices.cWindow().vecTakeAlertTexts();
    }

    // The same kind of archive as the device saves it now.
    ByteVector vecSaved(const CLoadRuleCase& cCase, CDevice& cDevice)
    {
        const CLoadFamily& cFamily = cLoadFamily(cCase.ulType);
        const std::string strName = "saved" + std::to_string(m_ulFiles++);
        // Stays true for a path that does not write a file, so the check after the switch applies
        // to the writers alone.
        bool bSaved = true;
        switch (cCase.ePath)
        {
        case ELoadPath::DOCUMENT:
            // A document is taken from the archive in memory, so no file is written or read for
            // it.
            return vecDocumentOf(cDevice);
        case ELoadPath::PRESET:
            bSaved = cFamily.fnSavePreset(cDevice, strFile(strName));
            break;
        case ELoadPath::LIBRARY:
            bSaved = cFamily.fnSaveLibrary(cDevice, strFile(strName));
            break;
        case ELoadPath::OUTPUT_CHANNEL:
            bSaved = cFamily.fnSaveOutput(cDevice, cFamily.ulOutputChannel, strFile(strName));
            break;
        }
        EXPECT_TRUE(bSaved);
        std::ifstream cIn(m_strFolder + "/" + strName, std::ios::binary);
        // Reads through stream-buffer iterators, which pass on each byte as it is; formatted
        // reading would skip white space and change the contents.
        return ByteVector(std::istreambuf_iterator<char>(cIn), {});
    }

    // Declared before the core so that the scripted services are in place while the core is
    // constructed and until after it is destroyed. Members are built in the order of declaration
    // and destroyed in reverse.
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    const std::string m_strFolder = strMakeTestFolder("archive-load-rules");
    uint32_t m_ulFiles = 0;
};

template <typename TDevice, typename F> std::function<const CProcObj&(CDevice&)> fnBlockOf(F fnBlock)
{
    // Turns an accessor for one device class into one for any device, so that cases of all
    // families fit into one table. The device class is named at the call and the lambda's type is
    // deduced. The return types are written out because a lambda would otherwise return a copy of
    // the block instead of a reference to it.
    return [fnBlock](CDevice& cDevice) -> const CProcObj& { return fnBlock(cAs<TDevice>(cDevice)); };
}

// Limiter parameters: 0 threshold, 1 attack, 2 release, 3 clip threshold, 4 clip release. Dynamic EQ: 1 gain, 6
// ratio, 7 attack. Filter: 2 frequency, 3 Q, 4 type. Dual-band limiter: 3 first release, 9 second clip threshold,
// 10 second clip release. Compressor and gain: 0 threshold or level.
std::vector<CLoadRuleCase> vecLoadRuleCases()
{
    using enum ELoadPath;
    const auto fnRavLimiter =
        fnBlockOf<CRavDevice>([](CRavDevice& c) -> const CProcObj& { return c.m_cProcObjs.m_acLimiter[0]; });
    // A library load is checked in the stored preset, not in the current image, so library cases
    // need an accessor of their own. Preset 0 is the one vecArchiveOf plants the block in.
    const auto fnRavPresetLimiter =
        fnBlockOf<CRavDevice>([](CRavDevice& c) -> const CProcObj& { return c.cGetPresetImage(0).m_acLimiter[0]; });
    // The outer index is the channel number 4 that the Rav output file is read into, and the inner
    // one is its second dynamic EQ band, planted as "deq 1".
    const auto fnRavOutputDEQ =
        fnBlockOf<CRavDevice>([](CRavDevice& c) -> const CProcObj& { return c.m_cProcObjs.m_acDEQ[4][1]; });
    const auto fnTarskLimiter =
        fnBlockOf<CTarskDevice>([](CTarskDevice& c) -> const CProcObj& { return c.m_cProcObjs.m_acLimiter[0]; });
    const auto fnHulLimiter =
        fnBlockOf<CHulDevice>([](CHulDevice& c) -> const CProcObj& { return c.m_cProcObjs.m_acLimiter[0]; });
    const auto fnMokLimiter =
        fnBlockOf<CMokDevice>([](CMokDevice& c) -> const CProcObj& { return c.m_cProcObjs.m_acLimiter[0]; });
    const auto fnJuxLimiter =
        fnBlockOf<CJuxDevice>([](CJuxDevice& c) -> const CProcObj& { return c.m_cProcObjs.m_acLimiter[0]; });
    // Wux keeps the blocks of an output together in one structure, so this helper fixes the first
    // output and leaves the caller to name the part.
    const auto fnWuxOutput = [](auto fnPart)
    {
        return fnBlockOf<CWuxDevice>([fnPart](CWuxDevice& c) -> const CProcObj&
                                     { return fnPart(c.m_cProcObjs.m_acOutputs[0]); });
    };
    const auto fnWuxLimiter = fnWuxOutput([](WuxOutputProcObjs& c) -> const CProcObj& { return c.m_cLimiter; });
    const auto fnWuxGain = fnWuxOutput([](WuxOutputProcObjs& c) -> const CProcObj& { return c.m_cGain; });
    // Three values are out of place at once: the release of 100 goes to 16, the clip threshold of
    // 5000 to 400 and the clip release of 0 to 16. The threshold and attack are fine, so the file
    // is accepted on the checked paths too.
    const ByteVector vecStrayLimiter = vecLimiterRecord(0, 45000, 100, 5000, 0);
    // An attack no load rule corrects, beside a clip threshold one does.
    const ByteVector vecStrayAttack = vecLimiterRecord(0, 0, 16, 5000, 16);
    // The result where the file is not checked: the attack of 0 is raised to its lowest value,
    // 100, while the load rule has already put the clip threshold of 5000 back to 400.
    const std::vector<std::pair<int32_t, int32_t>> vecStrayAttackHeld = {{1, 100}, {3, 400}};
    // Shared by the families and paths that correct the stray limiter in the same way; parameters
    // 0 and 1 are left out because the rule does not touch them.
    const std::vector<std::pair<int32_t, int32_t>> vecStrayLimiterKept = {{2, 16}, {3, 400}, {4, 16}};
    // Grouped by path: documents, presets, libraries and output channels. The load rule runs
    // first, and the path decides what happens to values it leaves out of range. A limiter
    // threshold of -3500 in a Hul shows both outcomes: document, library and output channel hold
    // it at -3000, while the preset is refused. Limits also differ between families: a clip
    // threshold of 1200 stays in a Tarsk and 1201 goes back to 400. A new rule needs a row for
    // each path on which its outcome differs.
    return {
        {"Rav document limiter: release, clip threshold and clip release back to their defaults", LOAD_RAV, DOCUMENT,
         "limiter 0", vecStrayLimiter, fnRavLimiter, vecStrayLimiterKept},
        {"Hul document limiter: threshold below its floor held there, release back to its default",
         LOAD_HUL_KREL,
         DOCUMENT,
         "limiter 0",
         vecLimiterRecord(-3500, 45000, 33, 400, 16),
         fnHulLimiter,
         {{0, -3000}, {2, 16}}},
        {"Mok document dynamic EQ band with a stray attack: the band back to its defaults",
         LOAD_MOK,
         DOCUMENT,
         "deq 0 0",
         vecDEQRecord(600, 8, 999999),
         fnBlockOf<CMokDevice>([](CMokDevice& c) -> const CProcObj& { return c.m_cProcObjs.m_acDEQ[0][0]; }),
         {{1, 1200}, {7, 45000}}},
        {"Jux document low shelf below its lowest: left by the load, held by the document",
         LOAD_JUX_LETTERED,
         DOCUMENT,
         "output band 0 0",
         vecFilterRecord(1, 1000, 70),
         fnBlockOf<CJuxDevice>([](CJuxDevice& c) -> const CProcObj& { return c.m_cProcObjs.m_acOutputEQ[0][0]; }),
         {{2, 2000}, {4, 1}}},
        {"Tarsk document limiter: a clip threshold at its top stays",
         LOAD_TARSK,
         DOCUMENT,
         "limiter 0",
         vecLimiterRecord(0, 45000, 16, 1200, 16),
         fnTarskLimiter,
         {{3, 1200}}},
        {"Wux document output level below its limits entry held to it",
         CWuxDevice::WUX_TYPE,
         DOCUMENT,
         "output 0 gain",
         vecGainRecord(-5000),
         fnWuxGain,
         {{0, -3000}}},
        {"Wux document dual-band limiter: stray release and clip stage back to their defaults",
         CWuxDevice::WUX_TYPE,
         DOCUMENT,
         "output 0 limiter",
         vecDualBandRecord(100, 5000, 0),
         fnWuxLimiter,
         {{3, 16}, {9, 400}, {10, 16}}},

        {"Rav preset limiter: release, clip threshold and clip release back to their defaults", LOAD_RAV, PRESET,
         "limiter 0", vecStrayLimiter, fnRavLimiter, vecStrayLimiterKept},
        {"Rav preset dynamic EQ band at its lowest gain with a stray attack: the band back to its defaults",
         LOAD_RAV,
         PRESET,
         "deq 4 1",
         vecDEQRecord(600, 8, 999999),
         fnRavOutputDEQ,
         {{1, 1200}, {7, 45000}}},
        {"Rav preset dynamic EQ band with a ratio below its lowest: raised to it",
         LOAD_RAV,
         PRESET,
         "deq 4 1",
         vecDEQRecord(900, 1, 30000),
         fnRavOutputDEQ,
         {{1, 900}, {6, 2}, {7, 30000}}},
        {"Rav preset high shelf below its lowest with a Q below its lowest: both raised",
         LOAD_RAV,
         PRESET,
         "output band 0 0",
         vecFilterRecord(2, 5000, 10),
         fnBlockOf<CRavDevice>([](CRavDevice& c) -> const CProcObj& { return c.m_cProcObjs.m_acOutputEQ[0][0]; }),
         {{2, 10000}, {3, 25}}},
        {"Rav preset limiter with a stray attack: refused",
         LOAD_RAV,
         PRESET,
         "limiter 0",
         vecLimiterRecord(0, 0, 16, 400, 16),
         fnRavLimiter,
         {},
         SETTINGS_REFUSED},
        {"Tarsk preset limiter: a clip threshold at its top stays, a stray release back to its default",
         LOAD_TARSK,
         PRESET,
         "limiter 0",
         vecLimiterRecord(0, 45000, 40, 1200, 16),
         fnTarskLimiter,
         {{2, 16}, {3, 1200}}},
        {"Tarsk preset limiter: a clip threshold above its top back to its default",
         LOAD_TARSK,
         PRESET,
         "limiter 0",
         vecLimiterRecord(0, 45000, 16, 1201, 16),
         fnTarskLimiter,
         {{3, 400}}},
        {"Tarsk preset limiter with a stray attack: refused",
         LOAD_TARSK,
         PRESET,
         "limiter 0",
         vecStrayAttack,
         fnTarskLimiter,
         {},
         SETTINGS_REFUSED},
        {"Mok preset limiter with a stray attack: refused",
         LOAD_MOK,
         PRESET,
         "limiter 0",
         vecStrayAttack,
         fnMokLimiter,
         {},
         SETTINGS_REFUSED},
        {"Mok preset compressor threshold below the 52 dB span held to it",
         LOAD_MOK,
         PRESET,
         "compressor 0",
         vecCompressorRecord(-9000),
         fnBlockOf<CMokDevice>([](CMokDevice& c) -> const CProcObj& { return c.m_cProcObjs.m_acCompressor[0]; }),
         {{0, -3000}}},
        {"Jux preset low shelf below its lowest: left by the load, refused",
         LOAD_JUX_LETTERED,
         PRESET,
         "output band 0 0",
         vecFilterRecord(1, 1000, 70),
         fnBlockOf<CJuxDevice>([](CJuxDevice& c) -> const CProcObj& { return c.m_cProcObjs.m_acOutputEQ[0][0]; }),
         {},
         SETTINGS_REFUSED},
        {"Hul preset dynamic EQ band at its lowest gain with a stray attack: the band back to its defaults",
         LOAD_HUL_KREL,
         PRESET,
         "output deq 0 0",
         vecDEQRecord(600, 8, 999999),
         fnBlockOf<CHulDevice>([](CHulDevice& c) -> const CProcObj& { return c.m_cProcObjs.m_acDEQ[4][0]; }),
         {{1, 1200}, {7, 45000}}},
        {"Hul preset limiter threshold below its floor after the load: refused",
         LOAD_HUL_KREL,
         PRESET,
         "limiter 0",
         vecLimiterRecord(-3500, 45000, 16, 400, 16),
         fnHulLimiter,
         {},
         SETTINGS_REFUSED},
        {"Wux preset dual-band limiter: stray release and clip stage back to their defaults",
         CWuxDevice::WUX_TYPE,
         PRESET,
         "output 0 limiter",
         vecDualBandRecord(100, 5000, 0),
         fnWuxLimiter,
         {{3, 16}, {9, 400}, {10, 16}}},
        {"Wux preset dual-band limiter with a stray attack: refused",
         CWuxDevice::WUX_TYPE,
         PRESET,
         "output 0 limiter",
         vecDualBandRecord(16, 400, 16, 0),
         fnWuxLimiter,
         {},
         SETTINGS_REFUSED},
        {"Wux preset output level below its limits entry held to it",
         CWuxDevice::WUX_TYPE,
         PRESET,
         "output 0 gain",
         vecGainRecord(-5000),
         fnWuxGain,
         {{0, -3000}}},

        {"Rav library preset limiter: release, clip threshold and clip release back to their defaults", LOAD_RAV,
         LIBRARY, "limiter 0", vecStrayLimiter, fnRavPresetLimiter, vecStrayLimiterKept},
        {"Rav library preset limiter with a stray attack: refused",
         LOAD_RAV,
         LIBRARY,
         "limiter 0",
         vecLimiterRecord(0, 0, 16, 400, 16),
         fnRavPresetLimiter,
         {},
         LIBRARY_REFUSED},
        {"Tarsk library preset limiter: a clip threshold above its top back to its default",
         LOAD_TARSK,
         LIBRARY,
         "limiter 0",
         vecLimiterRecord(0, 45000, 16, 5000, 16),
         fnBlockOf<CTarskDevice>([](CTarskDevice& c) -> const CProcObj& { return c.cGetImage(1).m_acLimiter[0]; }),
         {{3, 400}}},
        {"Tarsk library preset limiter with a stray attack: refused",
         LOAD_TARSK,
         LIBRARY,
         "limiter 0",
         vecStrayAttack,
         fnTarskLimiter,
         {},
         LIBRARY_REFUSED},
        {"Mok library preset limiter with a stray attack: refused",
         LOAD_MOK,
         LIBRARY,
         "limiter 0",
         vecStrayAttack,
         fnMokLimiter,
         {},
         LIBRARY_REFUSED},
        {"Jux library preset limiter: release, clip threshold and clip release back to their defaults",
         LOAD_JUX_LETTERED,
         LIBRARY,
         "limiter 0",
         vecStrayLimiter,
         fnBlockOf<CJuxDevice>([](CJuxDevice& c) -> const CProcObj& { return c.cGetImage(1).m_acLimiter[0]; }),
         vecStrayLimiterKept},
        {"Jux library preset limiter with a stray attack: refused",
         LOAD_JUX_LETTERED,
         LIBRARY,
         "limiter 0",
         vecStrayAttack,
         fnJuxLimiter,
         {},
         LIBRARY_REFUSED},
        {"Wux library preset dual-band limiter with a stray attack: refused",
         CWuxDevice::WUX_TYPE,
         LIBRARY,
         "output 0 limiter",
         vecDualBandRecord(16, 400, 16, 0),
         fnWuxLimiter,
         {},
         LIBRARY_REFUSED},
        {"Hul library, unchecked: a limiter threshold below its floor after the load held there",
         LOAD_HUL_KREL,
         LIBRARY,
         "limiter 0",
         vecLimiterRecord(-3500, 45000, 100, 400, 16),
         fnBlockOf<CHulDevice>([](CHulDevice& c) -> const CProcObj& { return c.m_cPresetImages[0].m_acLimiter[0]; }),
         {{0, -3000}, {2, 16}}},

        {"Rav output channel limiter: release, clip threshold and clip release back to their defaults", LOAD_RAV,
         OUTPUT_CHANNEL, "limiter", vecStrayLimiter, fnRavLimiter, vecStrayLimiterKept},
        {"Rav output channel dynamic EQ band with a stray ratio: the band back to its defaults",
         LOAD_RAV,
         OUTPUT_CHANNEL,
         "deq 1",
         vecDEQRecord(900, 40, 30000),
         fnRavOutputDEQ,
         {{1, 1200}, {6, 8}}},
        {"Rav output channel, unchecked: a stray limiter attack held to its lowest", LOAD_RAV, OUTPUT_CHANNEL,
         "limiter", vecStrayAttack, fnRavLimiter, vecStrayAttackHeld},
        {"Tarsk output channel limiter: a clip threshold above its top back to its default",
         LOAD_TARSK,
         OUTPUT_CHANNEL,
         "limiter",
         vecLimiterRecord(0, 45000, 16, 1201, 16),
         fnTarskLimiter,
         {{3, 400}}},
        {"Tarsk output channel, unchecked: a clip threshold far above its top back to its default, a stray attack "
         "held to its lowest",
         LOAD_TARSK, OUTPUT_CHANNEL, "limiter", vecStrayAttack, fnTarskLimiter, vecStrayAttackHeld},
        {"Tarsk output channel, unchecked: an EQ gain above its top held there",
         LOAD_TARSK,
         OUTPUT_CHANNEL,
         "eq gain",
         vecGainRecord(2000),
         fnBlockOf<CTarskDevice>([](CTarskDevice& c) -> const CProcObj& { return c.m_cProcObjs.m_acEQGain[0]; }),
         {{0, 1500}}},
        {"Mok output channel limiter: release, clip threshold and clip release back to their defaults", LOAD_MOK,
         OUTPUT_CHANNEL, "limiter", vecStrayLimiter, fnMokLimiter, vecStrayLimiterKept},
        {"Mok output channel, unchecked: a stray limiter attack held to its lowest", LOAD_MOK, OUTPUT_CHANNEL,
         "limiter", vecStrayAttack, fnMokLimiter, vecStrayAttackHeld},
        {"Jux output channel, unchecked: a stray limiter attack held to its lowest", LOAD_JUX_LETTERED,
         OUTPUT_CHANNEL, "limiter", vecStrayAttack, fnJuxLimiter, vecStrayAttackHeld},
        {"Jux output channel high-pass below its lowest: raised to it",
         LOAD_JUX_LETTERED,
         OUTPUT_CHANNEL,
         "high-pass",
         vecFilterRecord(108, 500, 100),
         fnBlockOf<CJuxDevice>([](CJuxDevice& c) -> const CProcObj& { return c.m_cProcObjs.m_acHighPass[0]; }),
         {{2, 1000}}},
        {"Hul output channel, unchecked: a limiter threshold below its floor held there, release back to its default",
         LOAD_HUL_KREL,
         OUTPUT_CHANNEL,
         "limiter",
         vecLimiterRecord(-3500, 45000, 100, 400, 16),
         fnHulLimiter,
         {{0, -3000}, {2, 16}}},
        {"Wux output channel dual-band limiter: stray release and clip stage back to their defaults",
         CWuxDevice::WUX_TYPE,
         OUTPUT_CHANNEL,
         "limiter",
         vecDualBandRecord(100, 5000, 0),
         fnWuxLimiter,
         {{3, 16}, {9, 400}, {10, 16}}},
        {"Wux output channel, unchecked: a stray first attack held to its lowest",
         CWuxDevice::WUX_TYPE,
         OUTPUT_CHANNEL,
         "limiter",
         vecDualBandRecord(16, 400, 16, 0),
         fnWuxLimiter,
         {{2, 100}}},
        {"Wux output channel level below its limits entry held to it",
         CWuxDevice::WUX_TYPE,
         OUTPUT_CHANNEL,
         "gain",
         vecGainRecord(-5000),
         fnWuxGain,
         {{0, -3000}}},
    };
}
} // namespace

TEST_F(ArchiveLoadRulesTest, EachArchiveTakesItsBlocksLoadRuleAndEverySavedFileOpensAgain)
{
    for (const CLoadRuleCase& cCase : vecLoadRuleCases())
    {
        SCOPED_TRACE(cCase.pchName);
        // Each case gets a device of its own, so values corrected in one case cannot reach the
        // next, although all devices belong to the same core.
        CDevice& cDevice = cAddToDocument(m_cCore, cCase.ulType);
        // Saved before anything is opened, as the state a refused file must leave untouched.
        const ByteVector vecBefore = vecSaved(cCase, cDevice);
        // The archive is built from this device's own information and image, so it has to be
        // complete before the open changes them; as an argument it is.
        const std::vector<std::string> vecSaid = vecOpen(cCase, cDevice, vecArchiveOf(cCase, cDevice));
        // Tests the first character, so the empty default text marks a case that is to be
        // accepted.
        if (*cCase.pchRefusal != 0)
        {
            // Exactly one alert is allowed, so a reader that complains twice fails as well.
            EXPECT_EQ(vecSaid, std::vector<std::string>{cCase.pchRefusal});
            // Compares whole saved archives, which also catches a reader that took over some
            // blocks before it found the bad one.
            EXPECT_EQ(vecSaved(cCase, cDevice), vecBefore) << "a refused file changes nothing";
            continue;
        }
        EXPECT_EQ(vecSaid, std::vector<std::string>{});
        const CProcObj& cKept = cCase.fnBlock(cDevice);
        // The block as a whole has to be valid, including the parameters the case does not list.
        EXPECT_TRUE(cKept.bIsValid());
        for (const auto& [lParameter, lValue] : cCase.vecKept)
            EXPECT_EQ(lValueOf(cKept, lParameter), lValue) << "parameter " << lParameter;

        // What the device saves now opens again and brings the same block back.
        const ByteVector vecAgain = vecSaved(cCase, cDevice);
        // A second device keeps the two states apart: cKept still refers into the first one, which
        // must not change until the comparison below is done.
        CDevice& cReopened = cAddToDocument(m_cCore, cCase.ulType);
        // The corrected values must pass the same reader without an alert, even on the paths that
        // refuse stray values.
        EXPECT_EQ(vecOpen(cCase, cReopened, vecAgain), std::vector<std::string>{});
        // Compares the full slot contents, so a parameter lost in saving shows up even if the case
        // does not list it.
        EXPECT_EQ(vecSlotOf(cCase.fnBlock(cReopened)), vecSlotOf(cKept));
    }
}

TEST_F(ArchiveLoadRulesTest, AnOutputChannelFileOfAnotherFamilyIsUncheckedAndHeldAsTheFamilysOwn)
{
    // A limiter attack no load rule corrects, beside a clip threshold one does.
    const ByteVector vecStrayAttack = vecLimiterRecord(0, 0, 16, 5000, 16);
    // Plants the same stray limiter in any family's output layout, which works because each one
    // names that block "limiter". Ending in vecGetBytes makes the lambda return plain bytes
    // instead of the builder.
    const auto fnFile = [&vecStrayAttack](const CImageFixture& cBlocks)
    { return CByteBuilder().cAddInt32(2).cAddBytes(cBlocks.vecWith("limiter", vecStrayAttack)).vecGetBytes(); };
    // The three source layouts repeat the output records of cLoadFamily. Their tails carry no
    // names here, as nothing is planted in them, but they have to be present for the file to be
    // complete.
    CImageFixture cRav = cOutputBlocks(1, 8);
    cRav.cDEQ().cDEQ();
    CImageFixture cJux = cOutputBlocks(2, 16);
    cJux.cGain();
    CImageFixture cMok = cOutputBlocks(3, 16);
    cMok.cFIR().cText("");
    // Like a load case, but the file comes from another family, so each row brings its finished
    // bytes and its own import call. There is no refusal text, since all of these imports must
    // succeed.
    struct CImportCase
    {
        const char* pchName;
        uint32_t ulType;
        ByteVector vecFile;
        // Calls the import for the source family with the target device's own channel number: 4
        // for a Mok, 8 for a Jux or a Wux. In each case that is the first output, which fnBlock
        // then reads.
        std::function<void(CDevice&, const std::wstring&)> fnImport;
        std::function<const CProcObj&(CDevice&)> fnBlock;
        std::vector<std::pair<int32_t, int32_t>> vecKept;
    };
    // Shared by the two imports into a Mok, which must end with the same limiter whichever family
    // the file came from.
    const auto fnMokLimiter =
        fnBlockOf<CMokDevice>([](CMokDevice& c) -> const CProcObj& { return c.m_cProcObjs.m_acLimiter[0]; });
    // Limiter parameters 1 attack, 3 clip threshold; the dual-band limiter's first band 2 and 7.
    const std::vector<CImportCase> vecCases = {
        {"a Rav output channel into a Mok", LOAD_MOK, fnFile(cRav),
         [](CDevice& cDevice, const std::wstring& strPath)
         { cAs<CMokDevice>(cDevice).vImportRavOutputChannelFile(4, strPath); },
         fnMokLimiter, {{1, 100}, {3, 400}}},
        {"a Jux output channel into a Mok", LOAD_MOK, fnFile(cJux),
         [](CDevice& cDevice, const std::wstring& strPath)
         { cAs<CMokDevice>(cDevice).vImportPelmoOutputChannelFile(4, strPath); },
         fnMokLimiter, {{1, 100}, {3, 400}}},
        {"a Mok output channel into a Jux", LOAD_JUX_LETTERED, fnFile(cMok),
         [](CDevice& cDevice, const std::wstring& strPath)
         { cAs<CJuxDevice>(cDevice).vImportMokOutputChannelFile(8, strPath); },
         fnBlockOf<CJuxDevice>([](CJuxDevice& c) -> const CProcObj& { return c.m_cProcObjs.m_acLimiter[0]; }),
         {{1, 100}, {3, 400}}},
        {"a Rav output channel into a Wux", CWuxDevice::WUX_TYPE, fnFile(cRav),
         [](CDevice& cDevice, const std::wstring& strPath)
         { cAs<CWuxDevice>(cDevice).vImportRavOutputChannelFile(8, strPath); },
         fnBlockOf<CWuxDevice>([](CWuxDevice& c) -> const CProcObj& { return c.m_cProcObjs.m_acOutputs[0].m_cLimiter; }),
         {{2, 100}, {7, 400}}},
    };
    for (const CImportCase& cCase : vecCases)
    {
        SCOPED_TRACE(cCase.pchName);
        CDevice& cDevice = cAddToDocument(m_cCore, cCase.ulType);
        const std::string strName = "imported" + std::to_string(m_ulFiles++);
        vWrite(strName, cCase.vecFile);
        cCase.fnImport(cDevice, strFile(strName));
        // The stray attack would have a Mok or Jux preset refused, so silence here shows that
        // imports are not checked.
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>{});
        // For the Wux the single-band limiter arrives in the first band of the dual-band one,
        // which is why its kept values use parameters 2 and 7 instead of 1 and 3.
        const CProcObj& cKept = cCase.fnBlock(cDevice);
        EXPECT_TRUE(cKept.bIsValid());
        // In each row the attack of 0 must have been raised to 100 and the clip threshold of 5000
        // set back to 400, the same result as for a family's own output-channel file.
        for (const auto& [lParameter, lValue] : cCase.vecKept)
            EXPECT_EQ(lValueOf(cKept, lParameter), lValue) << "parameter " << lParameter;
    }
}
