// Writes the seed inputs of every fuzz target into the folder given (fuzz/corpus), one folder per target.
// Forms the program writes come from its own writers; older versions and the unit's messages are laid out
// here byte by byte. Run by hand when a layout changes: scripts/fuzz.sh --seeds. Inputs that once showed a fault
// are kept beside the seeds as found-*.
#include "core/Base64.h"
#include "core/CAppPreferences.h"
#include "core/CCore.h"
#include "core/CLink.h"
#include "core/CPinAttemptRegister.h"
#include "core/CRack.h"
#include "core/CSnapshot.h"
#include "core/CXPArchive.h"
#include "core/ModuleLibraryFixture.h"
#include "devices/CDevice.h"
#include "devices/CommsMessageIDs.h"
#include "devices/FIRCoefficientsFile.h"
#include "devices/HulProcObjs.h"
#include "devices/JuxProcObjs.h"
#include "devices/MokProcObjs.h"
#include "devices/OutputChannelBlocks.h"
#include "devices/RavProcObjs.h"
#include "devices/TarskProcObjs.h"
#include "devices/WuxProcObjs.h"
#include "devices/hul/CHulDevice.h"
#include "devices/hul/HulDeviceInfo.h"
#include "devices/hul/HulDeviceMemoryInfo.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/jux/JuxDeviceMemoryInfo.h"
#include "devices/mok/CMokDevice.h"
#include "devices/mok/MokDeviceMemoryInfo.h"
#include "devices/rav/CRavDevice.h"
#include "devices/rav/RavDeviceInfo.h"
#include "devices/rav/RavDeviceMemoryInfo.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devices/tarsk/TarskDeviceMemoryInfo.h"
#include "devices/wallpanels/CGirItemData.h"
#include "devices/wallpanels/CRemoteFile.h"
#include "devices/wallpanels/CRemoteFileBasicPage.h"
#include "devices/wallpanels/CVybItemData.h"
#include "devices/wallpanels/GirPageRecord.h"
#include "devices/wallpanels/VybPaneRecord.h"
#include "devices/wux/CWuxDevice.h"
#include "devices/wux/WuxDeviceInfo.h"
#include "devices/wux/WuxDeviceMemoryInfo.h"
#include "support/ByteBuilder.h"
#include "support/FuzzSupport.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace
{
// Builds fuzz inputs in memory and stores each as one file in a folder per target below g_cRoot,
// which main sets before the first writer runs. The bytes come either from real devices, made by
// the shared fuzz core and told to save a file or build a message, or from CByteBuilder chains
// that spell a layout out. Many writers put a selector byte in front, because the target reads it
// before the data. Everything ends in vWrite, while vExpectRead notes seeds that a reader refuses,
// which main turns into the exit code. The core's document is shared, so the writers that add
// devices to it finish with vNewFile.
fs::path g_cRoot;

// Starts true and is only ever cleared, so a single refused seed makes main return 1 even when the
// seeds after it read well.
bool g_bAllRead = true;

// A seed that the reader it is meant for refuses is no good as a start.
void vExpectRead(bool bRead, const std::string& strName)
{
    // A refusal is only recorded: the seed stays where it is and the run goes on, so one run can
    // list several refusals. The name goes to stderr because the exit code alone does not tell
    // which seed it was.
    if (!bRead)
    {
        std::fprintf(stderr, "seed %s does not read\n", strName.c_str());
        g_bAllRead = false;
    }
}

// Stores one seed under target and name, creating the folder when needed. An existing file of that
// name is truncated, so a repeated run replaces its own seeds and leaves files with other names
// alone. The name must therefore be unique within a target, or the later call wins.
void vWrite(const std::string& strTarget, const std::string& strName, const ByteVector& vecBytes)
{
    const fs::path cFolder = g_cRoot / strTarget;
    fs::create_directories(cFolder);
    std::ofstream cFile(cFolder / strName, std::ios::binary | std::ios::trunc);
    cFile.write(reinterpret_cast<const char*>(vecBytes.data()), static_cast<std::streamsize>(vecBytes.size()));
}

// Takes the text byte for byte by its length, so zero bytes inside it reach the file and no
// terminator is added.
void vWrite(const std::string& strTarget, const std::string& strName, const std::string& strBytes)
{
    vWrite(strTarget, strName, ByteVector(strBytes.begin(), strBytes.end()));
}

// Copies the archive's content out before the returned buffer goes out of scope. The copy begins
// with the archive's own four-byte word; callers that embed the record in another layout skip it
// with begin() + 4.
ByteVector vecContents(const CXPArchive& cArchive)
{
    uint32_t ulLength = 0;
    const auto pchContents = cArchive.pchGetContents(ulLength);
    return ByteVector(pchContents.get(), pchContents.get() + ulLength);
}

// Appends a counted string as the hand-laid records hold it: a leading word of 1, the length, then
// the characters without a terminator. "Pair" thus takes 4 + 4 + 4 = 12 bytes and an empty name 8.
// It returns the builder, so calls can be chained or nested.
CByteBuilder& cAddName(CByteBuilder& cBytes, const std::string& strName)
{
    return cBytes.cAddInt32(1).cAddInt32(static_cast<int32_t>(strName.size())).cAddChars(strName);
}

// Documents: a new one, one of every family with a link, a second rack and a snapshot, and the older versions
// laid out by hand with Gir and Vyb panels.
void vWriteDocuments()
{
    CCore& cCore = cFuzzCore();
    cCore.vNewFile(false);
    // One scratch file serves all saves in this function, so its bytes have to be read back before
    // the next bSaveFile replaces them.
    const std::wstring strPath = strFuzzPath("seed.qov");
    cCore.bSaveFile(strPath);
    vWrite("fuzz_document", "v4-empty", strReadFuzzFile(strPath));

    // Each type gets a document of its own, with vNewFile dropping the device of the round before.
    // A type for which the factory returns nothing is reported and passed over; that does not
    // touch g_bAllRead, so it leaves the exit code as it is.
    for (uint32_t ulType : {201u, 203u, 301u, 319u, 401u, 405u, 501u, 502u})
    {
        cCore.vNewFile(false);
        std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(ulType, 0, "", "");
        if (!pcDevice)
        {
            std::fprintf(stderr, "no device for type %u\n", ulType);
            continue;
        }
        cCore.vAddDevice(std::move(pcDevice), 0, false);
        cCore.bSaveFile(strPath);
        vWrite("fuzz_document", "v4-type-" + std::to_string(ulType), strReadFuzzFile(strPath));
    }

    cCore.vNewFile(false);
    // The order is that of the hand-laid versions further down, where records 1 and 2 are of type
    // 401 and record 3 is of type 405. The link's two members name 1 and 2, a pair of the same
    // type.
    for (uint32_t ulType : {401u, 401u, 405u})
        cCore.vAddDevice(cCore.pcCreateDevice(ulType, 0, "", ""), 0, false);
    // The link is filled in completely before std::move hands it to the core; pcLink is empty
    // afterwards.
    auto pcLink = std::make_unique<CLink>(CLink::KIND_DEVICE);
    pcLink->m_strName = "Pair";
    pcLink->m_cMembers.push_back(CControlBinding(1, 0, 0, 0, 0, 0));
    pcLink->m_cMembers.push_back(CControlBinding(2, 0, 0, 0, 0, 0));
    cCore.vAddLink(std::move(pcLink));
    cCore.vAddRack();
    cCore.pcStoreSnapshot();
    cCore.bSaveFile(strPath);
    vWrite("fuzz_document", "v4-panels-link-racks-snapshot", strReadFuzzFile(strPath));
    cCore.vNewFile(false);

    // What follows the snapshots: the remote file being edited as an earlier build kept it there, whole and cut
    // short, and bytes that are no remote file.
    CRemoteFile cRemote;
    // A small but complete remote file: one user and one page with one item that has one gain
    // target, so that each level of the nested record occurs at least once.
    cRemote.m_cInfo.m_strName = "Lobby";
    cRemote.m_vUsers.push_back({"User 1", 1234, 0});
    auto pcPage = std::make_unique<CRemoteFileBasicPage>("Page 1");
    auto pcGains = std::make_unique<CRemoteGainChangeItemData>("Gain Change", 0xFF009CBE);
    pcGains->m_vGains.push_back(CGainTarget{{0, 0x1B, 0x50, 0, 0, 1}, 501, 0, 8, 0, 0, 1});
    pcPage->m_vItems.push_back(std::move(pcGains));
    cRemote.m_vPages.push_back(std::move(pcPage));
    CXPArchive cTail;
    cRemote.bSerialise(cTail);
    const ByteVector vecArchive = vecContents(cTail);
    // The tail continues a document file that already has its own archive word at the front, so
    // the word that opens this second archive is left off.
    const ByteVector vecTail(vecArchive.begin() + 4, vecArchive.end());
    // vNewFile ran just before the remote file was built, so this saves an empty document and the
    // tails follow directly on its last byte.
    cCore.bSaveFile(strPath);
    const std::string strBare = strReadFuzzFile(strPath);
    ByteVector vecDocument(strBare.begin(), strBare.end());
    // Works on a copy of the bare document, so each seed gets exactly one tail and the three calls
    // do not build on each other.
    const auto fnWithTail = [&vecDocument](const ByteVector& vecBytes)
    {
        ByteVector vecWith = vecDocument;
        vecWith.insert(vecWith.end(), vecBytes.begin(), vecBytes.end());
        return vecWith;
    };
    vWrite("fuzz_document", "v4-remote-file", fnWithTail(vecTail));
    // Three bytes are missing at the end, so a reader gets through most of the record and runs dry
    // only near its last field.
    vWrite("fuzz_document", "v4-remote-file-cut", fnWithTail(ByteVector(vecTail.begin(), vecTail.end() - 3)));
    // Read as little-endian words these nine bytes are 2, then 0x7FFFFFFF, then a single byte. A
    // count or length taken from the second word would reach far beyond the end of the file.
    vWrite("fuzz_document", "v4-trailing-bytes", fnWithTail({0x02, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0x51}));

    // The body grows with the version: 0 and 1 differ only in the version word, 2 adds the links
    // and 3 adds the racks as well. The version comes straight after the archive's own word of 2.
    for (int32_t lVersion : {0, 1, 2, 3})
    {
        CByteBuilder cBytes;
        cBytes.cAddInt32(2).cAddInt32(lVersion);
        cBytes.cAddInt32(1).cAddBytes({0, 1}).cAddInt32(0).cAddInt32(-1).cAddInt32(0).cAddInt32(4);
        cBytes.cAddInt32(3);
        for (int32_t lID : {1, 2, 3})
        {
            // The type is written twice per device, once before the ID and once after the name,
            // and both have to agree with the panel record that follows, because the two panel
            // kinds have records of different length.
            const uint32_t ulType = lID == 3 ? 405 : 401;
            cBytes.cAddInt32(ulType).cAddInt32(lID);
            cBytes.cAddInt32(1).cAddInt32(5).cAddChars("Panel").cAddInt32(ulType);
            // The panel's own record: version 1 and its information; a Gir with no pages, a Vyb with no users,
            // an empty page table, no panes and ten empty timed presets.
            if (ulType == 401)
                cBytes.cAddInt32(1).cAddInt32(1).cAddRepeated(106, 0).cAddInt32(0);
            else
            {
                // Together with the ten timed presets of 16 bytes each this record takes 4 + 4 +
                // 114 + 4 + 400 + 4 + 160 = 690 bytes, against 4 + 4 + 106 + 4 = 118 for the other
                // panel. One wrong length here would shift all devices, links and racks behind it.
                cBytes.cAddInt32(1).cAddInt32(1).cAddRepeated(114, 0).cAddInt32(0).cAddRepeated(400, 0).cAddInt32(0);
                for (int i = 0; i < 10; ++i)
                    cBytes.cAddInt32(1).cAddInt32(0).cAddInt32(0).cAddInt32(0);
            }
        }
        if (lVersion >= 2)
        {
            // One link. It has its own leading 1, the kind and the member count, then the members,
            // and its name comes last, before a closing zero word.
            cBytes.cAddInt32(1);
            cBytes.cAddInt32(1).cAddInt32(CLink::KIND_DEVICE).cAddInt32(2);
            // A member is seven words: a leading 1 and the six values of the binding. Only the
            // first value is not zero, 1 here and 2 in the next member, the same pair that the
            // link added through the core names above.
            cBytes.cAddInt32(1).cAddInt32(1).cAddInt32(0).cAddInt32(0).cAddInt32(0).cAddInt32(0).cAddInt32(0);
            cBytes.cAddInt32(1).cAddInt32(2).cAddInt32(0).cAddInt32(0).cAddInt32(0).cAddInt32(0).cAddInt32(0);
            cAddName(cBytes, "Pair").cAddInt32(0);
        }
        if (lVersion >= 3)
        {
            // Two racks that share out the three devices: "Stage" has a count of 2 and the IDs 3
            // and 1, "FOH" a count of 1 and the ID 2. Each ID occurs once, and 3 before 1 shows
            // that the order in a rack need not follow the IDs.
            cBytes.cAddInt32(2);
            cAddName(cBytes.cAddInt32(1), "Stage").cAddByte(0).cAddByte(0).cAddInt32(2).cAddInt32(3).cAddInt32(1);
            cAddName(cBytes.cAddInt32(1), "FOH").cAddByte(1).cAddByte(0).cAddInt32(1).cAddInt32(2);
        }
        vWrite("fuzz_document", "v" + std::to_string(lVersion) + "-panels", cBytes.vecGetBytes());
    }
    // Only the seeds written here: the corpus also keeps inputs that must be refused.
    for (const fs::directory_entry& cEntry : fs::directory_iterator(g_cRoot / "fuzz_document"))
    {
        const std::string strSeed = cEntry.path().string();
        // rfind from position 0 can only match at the very start, so this is a prefix test. Other
        // files in the folder are opened too, including seeds left there by an earlier run under a
        // name that is no longer written.
        if (cEntry.path().filename().string().rfind("found-", 0) == 0)
            continue;
        // The path is widened one character at a time, which keeps it intact as long as it is
        // plain ASCII. Opening a seed replaces the core's document, so the seeds are read back
        // only after the last one has been saved.
        vExpectRead(cCore.bOpenFile(std::wstring(strSeed.begin(), strSeed.end())), strSeed);
    }
    // The seed opened last would otherwise remain the document for the writers that follow, which
    // use the same core.
    cCore.vNewFile(false);
}

// Preferences of every version: the fields in file order, each version adding its own.
void vWritePreferences()
{
    // The newest layout comes from the program's own serialiser with default values, so it follows
    // the code by itself. The loop below lays out versions 1 to 6, which the program no longer
    // produces here.
    CAppPreferences cPreferences;
    CXPArchive cArchive;
    cPreferences.bSerialise(cArchive);
    vWrite("fuzz_preferences", "v7", vecContents(cArchive));
    for (int32_t lVersion = 1; lVersion <= 6; ++lVersion)
    {
        CByteBuilder cBytes;
        cBytes.cAddInt32(2).cAddInt32(lVersion).cAddInt32(300).cAddInt32(1).cAddInt32(1);
        // The window position: version, flags, show state, two points, the normal rectangle.
        cBytes.cAddInt32(1).cAddInt32(0).cAddInt32(3);
        // Each point and the rectangle carry a leading 1 of their own, so the two points at -1, -1
        // take three words each and the rectangle five.
        cBytes.cAddInt32(1).cAddInt32(-1).cAddInt32(-1).cAddInt32(1).cAddInt32(-1).cAddInt32(-1);
        // The values form the pairs 10 to 810 and 20 to 620, an extent of 800 by 600. Read as
        // left, top, right, bottom they would give a negative height, so the pairs must stay
        // together.
        cBytes.cAddInt32(1).cAddInt32(10).cAddInt32(810).cAddInt32(20).cAddInt32(620);
        // The conditions add up rather than exclude each other, so version 4 has the byte of
        // version 2 and the words of 3 and 4. Version 1 is 19 words, 76 bytes; the later ones come
        // to 77, 81, 85, 86 and 87. A new field belongs at the end, behind a condition of its own.
        if (lVersion >= 2)
            cBytes.cAddByte(1);
        if (lVersion >= 3)
            cBytes.cAddInt32(2);
        if (lVersion >= 4)
            cBytes.cAddInt32(1);
        if (lVersion >= 5)
            cBytes.cAddByte(0);
        if (lVersion >= 6)
            cBytes.cAddByte(1);
        vWrite("fuzz_preferences", "v" + std::to_string(lVersion), cBytes.vecGetBytes());
        const std::string strSeed = (g_cRoot / "fuzz_preferences" / ("v" + std::to_string(lVersion))).string();
        // A fresh object loads each file, so values from the previous version cannot hide a field
        // that this one lacks.
        vExpectRead(CAppPreferences().bLoadFile(std::wstring(strSeed.begin(), strSeed.end())), strSeed);
    }
}

// Lays out a register of two entries and an empty one. The file opens with the archive word 2, a
// version of 1 and the entry count; an entry is 4 + 4 + 6 + 4 + 8 = 26 bytes, so the first seed
// has 12 + 52 = 64 bytes.
void vWritePinRegisters()
{
    CByteBuilder cBytes;
    cBytes.cAddInt32(2).cAddInt32(1).cAddInt32(2);
    for (uint8_t ucLast : {1, 2})
    {
        // Record version, then the MAC as its own record: version and six bytes.
        cBytes.cAddInt32(1).cAddInt32(1).cAddBytes({0x00, 0x1B, 0x50, 0x00, 0x00, ucLast});
        // The two entries differ on purpose: 3 with a 64-bit value that is not zero, and 1 with a
        // zero one, so a reader meets both cases in one file.
        cBytes.cAddInt32(ucLast == 1 ? 3 : 1).cAddInt64(ucLast == 1 ? 825000000 : 0);
    }
    vWrite("fuzz_pin_register", "two-devices", cBytes.vecGetBytes());
    const std::string strSeed = (g_cRoot / "fuzz_pin_register" / "two-devices").string();
    CPinAttemptRegister cRegister;
    cRegister.vLoad(std::wstring(strSeed.begin(), strSeed.end()));
    // vLoad gives no result to test, so the number of entries afterwards tells whether the file
    // was read to its end.
    vExpectRead(cRegister.cGetEntries().size() == 2, strSeed);
    // A count of zero with nothing behind it: the shortest file with a complete header.
    vWrite("fuzz_pin_register", "empty", CByteBuilder().cAddInt32(2).cAddInt32(1).cAddInt32(0).vecGetBytes());
}

void vWriteLogs()
{
    vWrite("fuzz_log_continuation", "two-lines",
           std::string("2026-Feb-28 09:15:02 - started\r\n2026-Feb-28 09:15:07 - discovery\r\n"));
    // 1000 characters, a line end and 20 more characters make 1022 bytes. The second line has no
    // line end, unlike those of the other seed.
    vWrite("fuzz_log_continuation", "near-limit", std::string(1000, 'x') + "\r\n" + std::string(20, 'y'));
}

// Joins two libraries in one text. Each header block opens a library and the module blocks up to
// the next header belong to it, so "Spring set" has two modules and "Summer set" one. The module
// paths cover a nested folder and none at all.
void vWriteModuleLibraries()
{
    const std::string strLibrary =
        strHeaderBlock("Qov", "1.2", "Spring set") +
        strModuleBlock("Library\\Tops\\Two-way.Kobmod", strDataLine(ModuleSpec())) +
        strModuleBlock("Library\\Subs\\Sub.Kobmod",
                       strDataLine(ModuleSpec{"Sub", 1, {ModuleChannelSpec{300, 2, true}, ModuleChannelSpec()}})) +
        strHeaderBlock("Qov", "1.3", "Summer set") + strModuleBlock("Single.Kobmod", strDataLine(ModuleSpec()));
    vWrite("fuzz_module_library", "two-libraries", strLibrary);
}

// Serialises through the type's own vSerialise and returns the archive's content, its leading word
// included. The argument must be a named object, since a temporary does not bind to T&.
template <typename T> ByteVector vecStored(T& tValue)
{
    CXPArchive cArchive;
    tValue.vSerialise(cArchive);
    return vecContents(cArchive);
}

// The same for plain structs whose serialiser is a free function. T is deduced from both
// arguments, so passing the serialiser of another struct does not compile.
template <typename T> ByteVector vecStored(T& tValue, void (*fnSerialise)(T&, CXPArchive&))
{
    CXPArchive cArchive;
    fnSerialise(tValue, cArchive);
    return vecContents(cArchive);
}

// The form byte goes in front of the archive's content, which keeps its own leading word here,
// unlike the records that are embedded in other layouts.
void vWriteSettingsImage(uint8_t ucForm, const std::string& strName, const ByteVector& vecArchive)
{
    ByteVector vecBytes{ucForm};
    vecBytes.insert(vecBytes.end(), vecArchive.begin(), vecArchive.end());
    vWrite("fuzz_settings_image", strName, vecBytes);
}

// Seeds the sixteen forms 0 to 15, each once. The number is the only thing that tells the target
// which type the bytes belong to, so a number changed here without the target would send a good
// image to the wrong reader.
void vWriteSettingsImages()
{
    auto pcRav = std::make_unique<RavProcObjs>();
    auto pcMok = std::make_unique<MokProcObjs>();
    auto pcJux = std::make_unique<JuxProcObjs>();
    auto pcTarsk = std::make_unique<TarskProcObjs>();
    auto pcWux = std::make_unique<WuxProcObjs>();
    vWriteSettingsImage(0, "rav", vecStored(*pcRav));
    vWriteSettingsImage(1, "mok", vecStored(*pcMok));
    vWriteSettingsImage(2, "jux", vecStored(*pcJux));
    vWriteSettingsImage(3, "tarsk", vecStored(*pcTarsk));
    vWriteSettingsImage(4, "wux", vecStored(*pcWux));
    // One input and one output of the Wux image are also stored by themselves, because they have a
    // vSerialise of their own and forms of their own in the target.
    vWriteSettingsImage(5, "wux-input", vecStored(pcWux->m_acInputs[0]));
    vWriteSettingsImage(6, "wux-output", vecStored(pcWux->m_acOutputs[0]));
    // The empty braces give the fields that are not set here a defined content, so the bytes
    // behind the short name are the same on each run.
    RavDeviceInfo cRavInfo{};
    std::strcpy(cRavInfo.szDeviceName, "Rav");
    vWriteSettingsImage(7, "rav-device-info", vecStored(cRavInfo, vSerialiseRavDeviceInfo));
    RavDeviceMemoryInfo cRavMemory{};
    vWriteSettingsImage(8, "rav-memory-info", vecStored(cRavMemory, vSerialiseRavDeviceMemoryInfo));
    MokDeviceMemoryInfo cMokMemory{};
    vWriteSettingsImage(9, "mok-memory-info", vecStored(cMokMemory, vSerialiseMokDeviceMemoryInfo));
    JuxDeviceMemoryInfo cJuxMemory{};
    vWriteSettingsImage(10, "jux-memory-info", vecStored(cJuxMemory, vSerialiseJuxDeviceMemoryInfo));
    TarskDeviceMemoryInfo cTarskMemory{};
    vWriteSettingsImage(11, "tarsk-memory-info", vecStored(cTarskMemory, vSerialiseTarskDeviceMemoryInfo));
    auto pcHul = std::make_unique<HulProcObjs>();
    vWriteSettingsImage(12, "hul", vecStored(*pcHul));
    HulDeviceInfo cHulInfo;
    std::strcpy(cHulInfo.szDeviceName, "Hul");
    vWriteSettingsImage(13, "hul-device-info", vecStored(cHulInfo, vSerialiseHulDeviceInfo));
    HulDeviceMemoryInfo cHulMemory;
    vWriteSettingsImage(14, "hul-memory-info", vecStored(cHulMemory, vSerialiseHulDeviceMemoryInfo));
    WuxDeviceMemoryInfo cWuxMemory{};
    vWriteSettingsImage(15, "wux-memory-info", vecStored(cWuxMemory, vSerialiseWuxDeviceMemoryInfo));
}

void vWriteArchiveStrings()
{
    CByteBuilder cRecords;
    // The inner call runs first, so "Main Rack" comes before the empty name. The result is 4 + 17
    // + 8 = 29 bytes: the archive word and two strings, each with its leading 1.
    cAddName(cAddName(cRecords.cAddInt32(2), "Main Rack"), "");
    vWrite("fuzz_archive_string", "records", cRecords.vecGetBytes());
    // The same kind of content without the leading 1: only length and characters, 5 with "Amp A"
    // and then a length of 0, 17 bytes in all.
    vWrite("fuzz_archive_string", "bare",
           CByteBuilder().cAddInt32(2).cAddInt32(5).cAddChars("Amp A").cAddInt32(0).vecGetBytes());
}

// Puts a 16-byte header in front of the payload: channel, block, message ID and payload length.
// The length is taken from the payload, so the two always agree. Channel -1 marks a message to the
// whole device; with a channel number the block picks a part of it, and 0xFFFFFFFF its whole
// record. The call (6, 2, 0, one word of 480) gives the words 6, 2, 0, 4, 480. Records may be
// joined end to end into one datagram.
ByteVector vecRecord(int32_t lChannel, uint32_t ulBlock, uint32_t ulID, const ByteVector& vecPayload)
{
    return CByteBuilder()
        .cAddInt32(lChannel)
        .cAddInt32(ulBlock)
        .cAddInt32(ulID)
        .cAddInt32(static_cast<int64_t>(vecPayload.size()))
        .cAddBytes(vecPayload)
        .vecGetBytes();
}

// Writes the words and fills up with zeros to ulPadTo bytes, counted from the start and not from
// the end of the words: {2} padded to 4 + 18 gives 22 bytes. The total need not be a multiple of
// four. A smaller ulPadTo changes nothing, so words are never cut off. Negative values need a
// cast, since a braced list refuses the narrowing.
ByteVector vecWords(std::initializer_list<uint32_t> cWords, size_t ulPadTo = 0)
{
    CByteBuilder cBytes;
    for (uint32_t ulWord : cWords)
        cBytes.cAddInt32(ulWord);
    ByteVector vecBytes = cBytes.vecGetBytes();
    if (vecBytes.size() < ulPadTo)
        vecBytes.resize(ulPadTo, 0);
    return vecBytes;
}

// The unit's side of a Rav conversation: one datagram per message the device takes.
void vWriteRavDatagrams()
{
    const MACAddress cMAC{0x00, 0x1B, 0x50, 0x00, 0x00, 0x01};
    // The device type and a zero word come before the information struct, so the struct starts at
    // byte 8 of the payload.
    ByteVector vecInfo = vecWords({201, 0});
    RavDeviceInfo cInfo{};
    std::strcpy(cInfo.szDeviceName, "Stage left");
    std::memcpy(cInfo.ucMAC, cMAC.data(), 6);
    cInfo.ulFirmwareVersion = 60100400;
    cInfo.ulSampleRate = 48000;
    // The struct is copied as it lies in memory, so the seed has the compiler's packing and byte
    // order. Changing the struct changes this message as well.
    const auto* pchInfo = reinterpret_cast<const uint8_t*>(&cInfo);
    vecInfo.insert(vecInfo.end(), pchInfo, pchInfo + sizeof(cInfo));

    ByteVector vecDirectory = vecWords({100});
    vecDirectory.resize(4 + 100, 0);
    // Slot n has its flag at byte 4 + n, behind the word that gives the number of slots. Bytes 4
    // and 6 therefore mark slots 0 and 2 and leave a gap between them.
    vecDirectory[4] = 1;
    vecDirectory[6] = 1;
    ByteVector vecPresetInfo = vecWords({1, 0});
    vecPresetInfo.resize(8 + sizeof(RavDeviceMemoryInfo), 0);

    // A stored preset's sections, taken from what the device itself sends for them.
    CCore& cCore = cFuzzCore();
    cCore.vNewFile(false);
    std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(201, 0, "", "");
    // pcRav only borrows the device. It is never added to the document here, so pcDevice keeps it
    // alive until the function ends.
    auto* pcRav = dynamic_cast<CRavDevice*>(pcDevice.get());
    std::vector<ByteVector> cSections;
    // The bound is inclusive. The table below takes the sections 0, 1 and 3 out of cSections by
    // index, so the loop has to reach at least 3.
    for (uint32_t ulSection = 0; ulSection <= CRavDevice::SECTION_OUTPUT_LEVELS; ++ulSection)
    {
        const std::unique_ptr<CCommsMessage> pcSection = pcRav->pcBuildPresetDataMessage(0, ulSection);
        // {set, section, byte count, bytes} as written; the answer names the preset from 0 instead of the set.
        ByteVector vecAnswer(pcSection->pchGetPayload(), pcSection->pchGetPayload() + pcSection->m_ulPayloadLength);
        std::fill(vecAnswer.begin(), vecAnswer.begin() + 4, 0);
        cSections.push_back(vecAnswer);
    }

    ByteVector vecMeters = vecWords({}, 57 * 4);
    ByteVector vecStatus(60, 0);
    // The header is the type word and the six MAC bytes, 10 bytes, which the resize fills up to
    // 16. Then come 12 + 8 * 4 = 44 gains of one word each, 192 bytes altogether.
    ByteVector vecGains = vecWords({201});
    vecGains.insert(vecGains.end(), cMAC.begin(), cMAC.end());
    vecGains.resize(16 + (12 + 8 * 4) * 4, 0);
    // Takes over the 16 header bytes of the gains. The resize sets only the added bytes to 1, so
    // the header stays and 44 mute flags of one byte each follow, 60 bytes in all.
    ByteVector vecMutes(vecGains.begin(), vecGains.begin() + 16);
    vecMutes.resize(16 + 12 + 8 * 4, 1);

    // The name becomes the file name in two target folders, so it has to be unique in this table.
    // ByteVector(n) stands for n zero bytes; the sums for the two whole-channel records keep the
    // sizes of their parts visible and come to 248 bytes for the input and 354 for the output.
    const std::vector<std::pair<std::string, ByteVector>> cDatagrams = {
        {"device-info", vecRecord(-1, 0, GET_DEVICE_INFO, vecInfo)},
        {"meters", vecRecord(-1, 0, METER_DATA, vecMeters)},
        {"preset-directory", vecRecord(-1, 0, GET_PRESET_DIRECTORY, vecDirectory)},
        {"preset-info", vecRecord(-1, 0, GET_PRESET_INFO, vecPresetInfo)},
        {"preset-data-0", vecRecord(-1, 0, GET_PRESET_DATA, cSections[0])},
        {"preset-data-1", vecRecord(-1, 0, GET_PRESET_DATA, cSections[1])},
        {"preset-data-3", vecRecord(-1, 0, GET_PRESET_DATA, cSections[3])},
        {"section-written", vecRecord(-1, 0, SET_PRESET_DATA_BLOCK, vecWords({0, 1}))},
        {"status", vecRecord(-1, 0, DEVICE_STATUS, vecStatus)},
        {"calibration", vecRecord(-1, 0, SET_CAL_INFO, vecWords({1}))},
        {"aes-setup", vecRecord(-1, 0, SET_AES_SETUP, vecWords({2}))},
        {"lock-code", vecRecord(-1, 0, SET_LOCK_CODE, vecWords({0x00021234}))},
        {"new-crossover", vecRecord(-1, 0, SET_NEW_XOVER, {})},
        {"preset-recall", vecRecord(-1, 0, RECALL_PRESET, vecWords({1}))},
        {"firmware-start-reply", vecRecord(-1, 0, START_FIRMWARE_LOAD, vecWords({0}))},
        {"firmware-block-reply", vecRecord(-1, 3, SEND_FIRMWARE_BLOCK, vecWords({0}))},
        {"firmware-block-error", vecRecord(-1, 3, SEND_FIRMWARE_BLOCK, vecWords({9}))},
        {"firmware-finish-reply", vecRecord(-1, 0, FINISH_FIRMWARE_LOAD, {})},
        {"firmware-load-error", vecRecord(-1, 0, FIRMWARE_LOAD_ERROR, vecWords({5}))},
        {"panel-gains", vecRecord(-1, 0, CONTROL_PANEL_GET_GAINS, vecGains)},
        {"panel-mutes", vecRecord(-1, 0, CONTROL_PANEL_GET_MUTES, vecMutes)},
        {"acknowledgement", vecRecord(-1, 0, 2222, {})},
        {"channel-input-record", vecRecord(1, 0xFFFFFFFF, GET_DEVICE_INFO, ByteVector(14 + 6 * 18 + 21 + 9 + 10 + 86))},
        {"channel-output-record",
         vecRecord(5, 0xFFFFFFFF, GET_DEVICE_INFO, ByteVector(4 * 14 + 8 * 18 + 2 * 10 + 2 * 43 + 14 + 25 + 9))},
        {"channel-gain", vecRecord(2, 0, 0, ByteVector(14))},
        {"channel-delay", vecRecord(6, 2, 0, vecWords({480}))},
        {"channel-eq-band", vecRecord(0, 3, 0, vecWords({2}, 4 + 18))},
        {"channel-crossover", vecRecord(7, 3, 0, vecWords({8}, 4 + 10))},
        {"channel-limiter", vecRecord(8, 4, 0, ByteVector(24))},
    };
    ByteVector vecAll;
    for (const auto& [strName, vecDatagram] : cDatagrams)
    {
        // The fresh-device target reads a byte first: the model, and whether a read is under way.
        ByteVector vecWithModel{0};
        vecWithModel.insert(vecWithModel.end(), vecDatagram.begin(), vecDatagram.end());
        vWrite("fuzz_rav_messages", strName, vecWithModel);
        // The same answer while the device reads the unit.
        vecWithModel[0] = 2;
        vWrite("fuzz_rav_messages", strName + "-while-reading", vecWithModel);
        // This target gets the datagram bare, without the selector byte of the fresh-device
        // target.
        vWrite("fuzz_rav_connection", strName, vecDatagram);
        // Keeps the joined datagram within 4096 bytes. A record that would not fit is left out
        // whole, never split, and a shorter one after it may still be added.
        if (vecAll.size() + vecDatagram.size() <= 4096)
            vecAll.insert(vecAll.end(), vecDatagram.begin(), vecDatagram.end());
    }
    vWrite("fuzz_rav_connection", "several-records", vecAll);
    vWrite("fuzz_record_walk", "several-records", vecAll);
    // The first 40 bytes hold the 16-byte header of the device information and 24 bytes of its
    // payload, fewer than that header announces, so the walk meets a record that runs past the
    // end.
    vWrite("fuzz_record_walk", "cut-short", ByteVector(vecAll.begin(), vecAll.begin() + 40));

    // A discovery answer: the device information request's answer from the unit's port.
    for (uint32_t ulType : {201u, 401u, 405u, 501u})
    {
        // Only the type word is overwritten. The information behind it stays that of a Rav unit
        // for all four types, so the answers are equally long.
        ByteVector vecAnswer = vecInfo;
        std::memcpy(vecAnswer.data(), &ulType, 4);
        vWrite("fuzz_discovery_answer", "type-" + std::to_string(ulType), vecRecord(-1, 0, GET_DEVICE_INFO, vecAnswer));
    }
}

// The unit's side of a Tarsk conversation: one datagram per message the device takes.
void vWriteTarskDatagrams()
{
    CCore& cCore = cFuzzCore();
    cCore.vNewFile(false);
    std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(502, 0, "", "");
    // The device is needed only for building its section messages. It stays outside the document,
    // owned by pcDevice, and the pointer is valid until the function returns.
    auto* pcTarsk = dynamic_cast<CTarskDevice*>(pcDevice.get());
    TarskDeviceInfo cInfo{};
    std::strcpy(cInfo.szDeviceName, "Foyer");
    cInfo.ulFirmwareVersion = 200047;
    ByteVector vecInfo = vecWords({502, 0});
    const auto* pchInfo = reinterpret_cast<const uint8_t*>(&cInfo);
    vecInfo.insert(vecInfo.end(), pchInfo, pchInfo + sizeof(cInfo));
    ByteVector vecDirectory = vecWords({100});
    vecDirectory.resize(4 + 100, 0);
    vecDirectory[4] = 1;
    // Byte 33 is the flag of slot 29, since the flags start at byte 4. With slot 0 it makes two
    // valid presets far apart.
    vecDirectory[33] = 1;
    ByteVector vecPresetInfo = vecWords({1, 0});
    vecPresetInfo.resize(8 + sizeof(TarskDeviceMemoryInfo), 0);
    // Sections as the device itself writes them: {set, section, count, bytes}; the current-settings answer
    // drops the set word.
    std::vector<std::pair<std::string, ByteVector>> cDatagrams;
    // One section yields two seeds, the answer for a stored preset and the one for the current
    // settings. The latter begins four bytes later in the same payload, so both carry the same
    // section number, count and data.
    for (const uint32_t ulSection : {0u, 1u, 2u, 6u, 9u})
    {
        const std::unique_ptr<CCommsMessage> pcSection = pcTarsk->pcBuildPresetDataMessage(0, ulSection);
        const ByteVector vecAnswer(pcSection->pchGetPayload(),
                                   pcSection->pchGetPayload() + pcSection->m_ulPayloadLength);
        cDatagrams.emplace_back("preset-data-" + std::to_string(ulSection),
                                vecRecord(-1, 0, GET_PRESET_DATA, vecAnswer));
        cDatagrams.emplace_back(
            "current-section-" + std::to_string(ulSection),
            vecRecord(-1, 0, GET_CURRENT_SETTINGS_SECTION, ByteVector(vecAnswer.begin() + 4, vecAnswer.end())));
    }
    ByteVector vecNames = vecWords({0, 1});
    // Eight fields of 64 bytes behind two words, 520 bytes in all. They are filled without a
    // single zero byte, so no name ends by a terminator and a reader has to stop at the width of
    // the field.
    vecNames.resize(8 + 8 * 64, 0x41);
    ByteVector vecChannel = vecWords({}, 392);
    // Wall-panel actions naming the fresh device (its MAC address is all zeros): the name up to the count, the
    // entries or targets {MAC, word, kind, output, input[, mute]}.
    const auto fnItem = [](uint32_t ulKind, uint32_t ulCountAt, uint32_t ulTargetKind, bool bMute)
    {
        CByteBuilder cItem;
        // Two words and "Item" take 12 bytes, so ulCountAt - 12 zeros bring the count exactly to
        // ulCountAt: 68 needs 56 zeros and 80 needs 68. The subtraction is unsigned, so ulCountAt
        // must not be less than 12.
        cItem.cAddInt32(0).cAddInt32(ulKind).cAddChars("Item").cAddRepeated(ulCountAt - 12, 0).cAddInt32(1);
        // The single target is 22 bytes: six for the MAC, then the word, the kind, output 2 and
        // input 5. The optional mute word makes it 26, which is the entry size of gain and routing
        // items.
        cItem.cAddRepeated(6, 0).cAddInt32(0).cAddInt32(ulTargetKind).cAddInt32(2).cAddInt32(5);
        if (bMute)
            cItem.cAddInt32(0);
        return cItem;
    };
    // The item with its count at 80 and one 26-byte entry ends at byte 110. The gain of -600 and a
    // last word follow it, 118 bytes in all.
    const ByteVector vecGainItem = CByteBuilder().cAddBytes(fnItem(2, 80, 12, true)).cAddInt32(-600).cAddInt32(0);
    // The source select's output target, then the same count and target as its on-states.
    const ByteVector vecSelect = fnItem(4, 68, 12, false);
    // From byte 68 on, vecSelect holds the count and one target, 26 bytes. Appending them once
    // more takes the item from 94 to 120 bytes. vecSelect is a named object because both iterators
    // must come from the same vector.
    const ByteVector vecSourceItem =
        CByteBuilder().cAddBytes(vecSelect).cAddBytes(ByteVector(vecSelect.begin() + 68, vecSelect.end()));
    // The count lies at 4 + 4 + 4 + 56 = 68 and is followed by one ten-byte entry, the MAC and
    // preset 2, which gives 82 bytes.
    const ByteVector vecPresetItem = CByteBuilder()
                                         .cAddInt32(0)
                                         .cAddInt32(1)
                                         .cAddChars("Item")
                                         .cAddRepeated(56, 0)
                                         .cAddInt32(1)
                                         .cAddRepeated(6, 0)
                                         .cAddInt32(2);
    // The messages whose bytes do not depend on a section. They are appended to the section
    // answers below, so that one loop writes both lists with the same selector bytes, and their
    // names must not clash with the section names.
    const std::vector<std::pair<std::string, ByteVector>> cFixed = {
        {"wall-panel-gain", vecRecord(-1, 0, CONTROL_PANEL_ITEM, vecGainItem)},
        {"wall-panel-routing", vecRecord(-1, 0, CONTROL_PANEL_ITEM, fnItem(3, 68, 0, true))},
        {"wall-panel-source-select", vecRecord(-1, 0, CONTROL_PANEL_ITEM, vecSourceItem)},
        {"wall-panel-preset", vecRecord(-1, 0, CONTROL_PANEL_ITEM, vecPresetItem)},
        {"device-info", vecRecord(-1, 0, GET_DEVICE_INFO, vecInfo)},
        {"meters", vecRecord(-1, 0, METER_DATA, vecWords({}, 34 * 4))},
        {"preset-directory", vecRecord(-1, 0, GET_PRESET_DIRECTORY, vecDirectory)},
        {"preset-info", vecRecord(-1, 0, GET_PRESET_INFO, vecPresetInfo)},
        {"store-preset",
         vecRecord(-1, 0, STORE_PRESET, CByteBuilder().cAddInt32(2).cAddInt32(1).cAddInt32(4).cAddChars("Late"))},
        {"recall-preset", vecRecord(-1, 0, RECALL_PRESET, vecWords({2}))},
        {"delete-preset", vecRecord(-1, 0, DELETE_PRESET, vecWords({2}))},
        {"preset-name", vecRecord(-1, 0, SET_PRESET_NAME, CByteBuilder().cAddInt32(2).cAddInt32(4).cAddChars("Late"))},
        {"section-written", vecRecord(-1, 0, SET_PRESET_DATA_BLOCK, vecWords({0, 1}))},
        {"status", vecRecord(-1, 0, DEVICE_STATUS, ByteVector(76, 0))},
        {"aes-setup", vecRecord(-1, 0, SET_AES_SETUP, vecWords({2}))},
        {"lock-code", vecRecord(-1, 0, SET_LOCK_CODE, vecWords({0x00021234}))},
        {"new-crossover", vecRecord(-1, 0, SET_NEW_XOVER, {})},
        {"mode-bytes", vecRecord(-1, 0, GET_MODE_BYTES, ByteVector{1, 2, 3, 0x1C})},
        {"network-names", vecRecord(-1, 0, GET_NETWORK_CHANNEL_NAMES, vecNames)},
        {"channel-output-record", vecRecord(3, 0xFFFFFFFF, GET_DEVICE_INFO, vecChannel)},
        {"channel-gain", vecRecord(2, 0, 0, ByteVector(14, 3))},
        {"channel-delay", vecRecord(6, 2, 0, vecWords({480}))},
        {"channel-eq-band", vecRecord(0, 3, 0, vecWords({2}, 4 + 18))},
        {"channel-crossover", vecRecord(7, 3, 0, vecWords({16}, 4 + 10))},
        {"channel-limiter", vecRecord(8, 4, 0, ByteVector(24))},
        {"acknowledgement", vecRecord(-1, 0, 2222, {})},
    };
    cDatagrams.insert(cDatagrams.end(), cFixed.begin(), cFixed.end());
    for (const auto& [strName, vecDatagram] : cDatagrams)
    {
        // The fresh-device target reads a byte first: the model, and whether a read is under way.
        ByteVector vecWithModel{0};
        vecWithModel.insert(vecWithModel.end(), vecDatagram.begin(), vecDatagram.end());
        vWrite("fuzz_tarsk_messages", strName, vecWithModel);
        // Only the first byte changes. 2 leaves the low bit, the model, at 0 and marks the read as
        // under way, so both seeds address the same kind of device.
        vecWithModel[0] = 2;
        vWrite("fuzz_tarsk_messages", strName + "-while-reading", vecWithModel);
    }
}

// Each datagram behind the byte of the fresh-device targets: the model, and whether a read is under way.
void vWriteDeviceDatagrams(const std::string& strTarget, uint8_t ucModel,
                           const std::vector<std::pair<std::string, ByteVector>>& cDatagrams)
{
    // Writes each datagram twice, once for an idle device and once with "-while-reading" added to
    // the name.
    for (const auto& [strName, vecDatagram] : cDatagrams)
    {
        ByteVector vecWithModel{ucModel};
        vecWithModel.insert(vecWithModel.end(), vecDatagram.begin(), vecDatagram.end());
        vWrite(strTarget, strName, vecWithModel);
        // The model sits below the value 2, so the read mark can be joined with an OR: model 0
        // gives 2 and model 1 would give 3. A model number that already contains that bit would
        // make both seeds equal.
        vecWithModel[0] = static_cast<uint8_t>(ucModel | 2);
        vWrite(strTarget, strName + "-while-reading", vecWithModel);
    }
}

// The unit's side of a Jux conversation: one datagram per message the device takes.
void vWriteJuxDatagrams()
{
    CCore& cCore = cFuzzCore();
    cCore.vNewFile(false);
    std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(501, 0, "", "");
    auto* pcJux = dynamic_cast<CJuxDevice*>(pcDevice.get());
    JuxDeviceInfo cInfo;
    std::strcpy(cInfo.szName, "Chapel");
    cInfo.ulFirmwareVersion = 200150;
    ByteVector vecInfo = vecWords({501, 0});
    const auto* pchInfo = reinterpret_cast<const uint8_t*>(&cInfo);
    vecInfo.insert(vecInfo.end(), pchInfo, pchInfo + sizeof(cInfo));
    ByteVector vecDirectory = vecWords({100});
    vecDirectory.resize(4 + 100, 0);
    vecDirectory[4] = 1;
    // With 100 flags from byte 4 on, bytes 4 and 103 are the first and the last slot. The last one
    // shows an index that is off by one.
    vecDirectory[103] = 1;
    ByteVector vecPresetInfo = vecWords({1, 0});
    // Taken from the fresh device instead of zeros, so the answer carries the values a Jux device
    // starts with. The bytes are again those of the struct in memory.
    const auto* pchMemoryInfo = reinterpret_cast<const uint8_t*>(&pcJux->m_cMemoryInfo);
    vecPresetInfo.insert(vecPresetInfo.end(), pchMemoryInfo, pchMemoryInfo + sizeof(JuxDeviceMemoryInfo));
    // Sections as the device itself writes them: {set, section, count, bytes}; the current-settings answer
    // drops the set word.
    std::vector<std::pair<std::string, ByteVector>> cDatagrams;
    // Covers all sections of the device, so a section added to NUM_SECTIONS gets its two seeds
    // without a change here.
    for (uint32_t ulSection = 0; ulSection < CJuxDevice::NUM_SECTIONS; ++ulSection)
    {
        const std::unique_ptr<CCommsMessage> pcSection = pcJux->pcBuildPresetDataMessage(0, ulSection);
        const ByteVector vecAnswer(pcSection->pchGetPayload(),
                                   pcSection->pchGetPayload() + pcSection->m_ulPayloadLength);
        cDatagrams.emplace_back("preset-data-" + std::to_string(ulSection),
                                vecRecord(-1, 0, GET_PRESET_DATA, vecAnswer));
        cDatagrams.emplace_back(
            "current-section-" + std::to_string(ulSection),
            vecRecord(-1, 0, GET_CURRENT_SETTINGS_SECTION, ByteVector(vecAnswer.begin() + 4, vecAnswer.end())));
    }
    ByteVector vecNames = vecWords({0, 1});
    vecNames.resize(8 + 8 * 64, 0x41);
    // A remote-file header announcing 1025 bytes, then its first block, in one datagram.
    CRemoteFileInfo cRemoteInfo;
    cRemoteInfo.m_strName = "Pages";
    cRemoteInfo.m_lSize = 1025;
    CXPArchive cRemoteArchive;
    cRemoteInfo.bSerialise(cRemoteArchive);
    // After storing, the position equals the number of bytes the header took. That many are copied
    // from position 0, and the same number goes in front of them as the length word.
    const auto ulRemoteInfo = static_cast<uint32_t>(cRemoteArchive.lGetPosition());
    const std::unique_ptr<char[]> pchRemoteInfo = cRemoteArchive.pchCopyBytes(ulRemoteInfo, 0);
    ByteVector vecRemoteRead =
        vecRecord(-1, 0, GET_REMOTE_FILE_INFO,
                  CByteBuilder()
                      .cAddInt32(ulRemoteInfo)
                      .cAddBytes(ByteVector(pchRemoteInfo.get(), pchRemoteInfo.get() + ulRemoteInfo)));
    // Block 0 with a byte count of 16 and as many bytes. That is far less than the 1025 announced,
    // so the read is still unfinished after this record.
    const ByteVector vecRemoteBlock =
        vecRecord(-1, 0, GET_REMOTE_FILE_BLOCK, CByteBuilder().cAddInt32(0).cAddInt32(16).cAddRepeated(16, 2));
    // Both records share one datagram because each input meets a fresh device: the block makes
    // sense only to a device that has just taken the header.
    vecRemoteRead.insert(vecRemoteRead.end(), vecRemoteBlock.begin(), vecRemoteBlock.end());
    // In the source-select item the ten zero bytes are the MAC and the word behind it. The first
    // count is at 68 and its 22-byte target at 72, so the second count lands at 72 + 22 = 94 and
    // the item ends at 120. Both targets name output 9; only the last word differs, 0 and then 2.
    const std::vector<std::pair<std::string, ByteVector>> cFixed = {
        {"device-info", vecRecord(-1, 0, GET_DEVICE_INFO, vecInfo)},
        {"meters", vecRecord(-1, 0, METER_DATA, vecWords({}, 50 * 4))},
        {"preset-directory", vecRecord(-1, 0, GET_PRESET_DIRECTORY, vecDirectory)},
        {"preset-info", vecRecord(-1, 0, GET_PRESET_INFO, vecPresetInfo)},
        {"store-preset",
         vecRecord(-1, 0, STORE_PRESET, CByteBuilder().cAddInt32(2).cAddInt32(1).cAddInt32(4).cAddChars("Late"))},
        {"delete-preset", vecRecord(-1, 0, DELETE_PRESET, vecWords({2}))},
        {"preset-name", vecRecord(-1, 0, SET_PRESET_NAME, CByteBuilder().cAddInt32(2).cAddInt32(4).cAddChars("Late"))},
        {"status", vecRecord(-1, 0, DEVICE_STATUS, ByteVector(76, 0))},
        {"lock-code", vecRecord(-1, 0, SET_LOCK_CODE, vecWords({0x00021234}))},
        {"new-crossover", vecRecord(-1, 0, SET_NEW_XOVER, {})},
        {"mode-bytes", vecRecord(-1, 0, GET_MODE_BYTES, ByteVector{1, 2, 3, 0x1C})},
        {"network-input-names", vecRecord(-1, 0, GET_NETWORK_CHANNEL_NAMES, vecNames)},
        {"network-output-names", vecRecord(-1, 0, CJuxDevice::GET_NETWORK_OUTPUT_NAMES, vecNames)},
        {"acknowledgement", vecRecord(-1, 0, 2222, {})},
        {"whole-input", vecRecord(3, 0xFFFFFFFF, GET_DEVICE_INFO, vecWords({static_cast<uint32_t>(-600)}, 304))},
        {"whole-output", vecRecord(9, 0xFFFFFFFF, GET_DEVICE_INFO, vecWords({}, 520))},
        {"output-filter-block", vecRecord(9, 3, 0, vecWords({17, 0, 300000}, 24))},
        {"output-limiter-block", vecRecord(12, 4, 0, vecWords({static_cast<uint32_t>(-500)}, 24))},
        {"remote-file-read", vecRemoteRead},
        {"remote-file-block-taken", vecRecord(-1, 0, SEND_REMOTE_FILE_BLOCK, vecWords({0, 0}))},
        {"remote-file-finished", vecRecord(-1, 0, FINISH_REMOTE_FILE_STORE, vecWords({0}))},
        {"remote-file-header-taken", vecRecord(-1, 0, SET_REMOTE_FILE_INFO, vecWords({0}))},
        {"wall-panel-source-select", vecRecord(-1, 0, CONTROL_PANEL_ITEM,
                                               CByteBuilder()
                                                   .cAddInt32(0)
                                                   .cAddInt32(4)
                                                   .cAddRepeated(60, 0)
                                                   .cAddInt32(1)
                                                   .cAddRepeated(10, 0)
                                                   .cAddInt32(1)
                                                   .cAddInt32(9)
                                                   .cAddInt32(0)
                                                   .cAddInt32(1)
                                                   .cAddRepeated(10, 0)
                                                   .cAddInt32(1)
                                                   .cAddInt32(9)
                                                   .cAddInt32(2))},
    };
    cDatagrams.insert(cDatagrams.end(), cFixed.begin(), cFixed.end());
    vWriteDeviceDatagrams("fuzz_jux_messages", 0, cDatagrams);

    // The replies that drive a store of two blocks, met while it runs: each on its own, a refused block, and the
    // whole store in one datagram.
    const ByteVector vecStarted = vecRecord(-1, 0, START_REMOTE_FILE_STORE, vecWords({0}));
    // The block number occurs twice, in the record's block word and as the second payload word,
    // and both must move together: 0 and 0 here, 1 and 1 for the next. The first payload word is
    // the result, 0 for a block that was taken and 5 in the refused one below.
    const ByteVector vecFirstTaken = vecRecord(-1, 0, SEND_REMOTE_FILE_BLOCK, vecWords({0, 0}));
    const ByteVector vecSecondTaken = vecRecord(-1, 1, SEND_REMOTE_FILE_BLOCK, vecWords({0, 1}));
    const ByteVector vecFinished = vecRecord(-1, 0, FINISH_REMOTE_FILE_STORE, vecWords({0}));
    const ByteVector vecHeaderTaken = vecRecord(-1, 0, SET_REMOTE_FILE_INFO, vecWords({0}));
    ByteVector vecWhole;
    // The order is that of a running store: started, block 0, block 1, finished, header taken.
    // Each reply is met in the state that the one before it left behind.
    for (const ByteVector* pvecRecord : {&vecStarted, &vecFirstTaken, &vecSecondTaken, &vecFinished, &vecHeaderTaken})
        vecWhole.insert(vecWhole.end(), pvecRecord->begin(), pvecRecord->end());
    const std::vector<std::pair<std::string, ByteVector>> cStoring = {
        {"remote-file-store-started", vecStarted},
        {"remote-file-block-taken", vecFirstTaken},
        {"remote-file-block-refused", vecRecord(-1, 0, SEND_REMOTE_FILE_BLOCK, vecWords({5, 0}))},
        {"remote-file-finished", vecFinished},
        {"remote-file-header-taken", vecHeaderTaken},
        {"remote-file-store-whole", vecWhole},
    };
    for (const auto& [strName, vecDatagram] : cStoring)
    {
        // 8 is a bit of its own beside the model and the read mark, which both stay 0 here. It
        // asks the target for a device with a store under way, since a fresh one expects none of
        // these replies.
        ByteVector vecWhileStoring{8};
        vecWhileStoring.insert(vecWhileStoring.end(), vecDatagram.begin(), vecDatagram.end());
        vWrite("fuzz_jux_messages", strName + "-while-storing", vecWhileStoring);
    }
}

// The unit's side of a Hul conversation: one datagram per message the device takes, each also met while the
// device reads the unit.
void vWriteHulDatagrams()
{
    // No device is created here. The information structs are filled directly, and the sections are
    // laid out by their sizes.
    HulDeviceInfo cInfo;
    std::strcpy(cInfo.szDeviceName, "Balcony");
    cInfo.ulFirmwareVersion = 10203004;
    ByteVector vecInfo = vecWords({226, 0});
    const auto* pchInfo = reinterpret_cast<const uint8_t*>(&cInfo);
    vecInfo.insert(vecInfo.end(), pchInfo, pchInfo + sizeof(cInfo));
    ByteVector vecDirectory = vecWords({25});
    // This directory has 25 slots where the other processors above have 100, so the payload is 29
    // bytes and only slot 0 is marked.
    vecDirectory.resize(4 + 25, 0);
    vecDirectory[4] = 1;
    ByteVector vecPresetInfo = vecWords({1, 0});
    // A default object is copied as it is, so the answer carries the values its own initialisers
    // give.
    const HulDeviceMemoryInfo cMemoryInfo;
    const auto* pchMemoryInfo = reinterpret_cast<const uint8_t*>(&cMemoryInfo);
    vecPresetInfo.insert(vecPresetInfo.end(), pchMemoryInfo, pchMemoryInfo + sizeof(cMemoryInfo));
    // Sections as 2 inputs of 244 bytes and 4 outputs of 320, zero-filled behind their header.
    ByteVector vecInputs = vecWords({0, 0, 488}, 12 + 488);
    // The header words are preset 0, section 1 and the byte count. The count must equal what
    // follows, 4 * 320 = 1280 bytes, so the payload is 12 + 1280 = 1292 bytes long.
    ByteVector vecOutputs = vecWords({0, 1, 1280}, 12 + 1280);
    const std::vector<std::pair<std::string, ByteVector>> cDatagrams = {
        {"device-info", vecRecord(-1, 0, GET_DEVICE_INFO, vecInfo)},
        {"meters", vecRecord(-1, 0, METER_DATA, vecWords({}, 28 * 4))},
        {"preset-directory", vecRecord(-1, 0, GET_PRESET_DIRECTORY, vecDirectory)},
        {"preset-info", vecRecord(-1, 0, GET_PRESET_INFO, vecPresetInfo)},
        {"preset-data-0", vecRecord(-1, 0, GET_PRESET_DATA, vecInputs)},
        {"preset-data-1", vecRecord(-1, 0, GET_PRESET_DATA, vecOutputs)},
        {"firmware-start", vecRecord(-1, 0, START_FIRMWARE_LOAD, vecWords({0}))},
        {"firmware-error", vecRecord(-1, 0, FIRMWARE_LOAD_ERROR, vecWords({3}))},
        {"status", vecRecord(-1, 0, DEVICE_STATUS, ByteVector(44, 0))},
        {"calibration", vecRecord(-1, 0, SET_CAL_INFO, vecWords({1}))},
        {"section-written", vecRecord(-1, 0, SET_PRESET_DATA_BLOCK, vecWords({1, 0}))},
        {"channel-input-record", vecRecord(1, 0xFFFFFFFF, GET_DEVICE_INFO, ByteVector(272))},
        {"channel-output-record", vecRecord(3, 0xFFFFFFFF, GET_DEVICE_INFO, ByteVector(360))},
    };
    for (const auto& [strName, vecDatagram] : cDatagrams)
    {
        ByteVector vecWithModel{1};
        vecWithModel.insert(vecWithModel.end(), vecDatagram.begin(), vecDatagram.end());
        vWrite("fuzz_hul_messages", strName, vecWithModel);
        // 3 is 1 with the read mark added. The low bit stays set, so the second seed meets the
        // same model as the first, the one whose type 226 is named in the device information.
        vecWithModel[0] = 3;
        vWrite("fuzz_hul_messages", strName + "-while-reading", vecWithModel);
    }
}

// The unit's side of a Wux conversation: one datagram per record the device takes, each also met while the device
// reads the unit.
void vWriteWuxDatagrams()
{
    WuxDeviceInfo cInfo;
    std::strcpy(cInfo.szDeviceName, "Gallery");
    cInfo.ulFirmwareVersion = 10203004;
    // One flag that is not at its zero value, so that taking over the information changes more
    // than the name and the version.
    cInfo.ulGlobalMute = 1;
    ByteVector vecInfo = vecWords({319, 0});
    const auto* pchInfo = reinterpret_cast<const uint8_t*>(&cInfo);
    vecInfo.insert(vecInfo.end(), pchInfo, pchInfo + sizeof(cInfo));
    // Wall-panel actions naming the fresh device (MAC all zeros), each with one entry for output 10, input 3.
    const auto fnItem = [](uint32_t ulType, uint32_t ulCountAt, bool bMute)
    {
        CByteBuilder cItem;
        // The zeros are counted so that the entry count lies at ulCountAt, 68 or 80, after the 12
        // bytes of the two words and "Item".
        cItem.cAddInt32(0).cAddInt32(ulType).cAddChars("Item").cAddRepeated(ulCountAt - 12, 0).cAddInt32(1);
        cItem.cAddRepeated(6, 0).cAddInt32(0).cAddInt32(1).cAddInt32(10).cAddInt32(3);
        if (bMute)
            cItem.cAddInt32(1);
        // The builder is local to the lambda, so its bytes are returned by value.
        return cItem.vecGetBytes();
    };
    // Built without a mute word, which gives a 22-byte target. The source-select seed below
    // appends everything from byte 68 on a second time, so its on-state equals its output target.
    const ByteVector vecSelect = fnItem(4, 68, false);
    // Several words hold packed values. In the directory, 0x010001 is the bytes 1, 0, 1, 0, so
    // slots 0 and 2 of the three are marked. The lock code has 1234 in its low 16 bits and 2 in
    // the high ones. In the input gain, 0xFFFFFC7C is -900 as a signed number, with one more byte
    // behind it. The FIR block names 256 values, which take the 1024 bytes after its four header
    // words.
    const std::vector<std::pair<std::string, ByteVector>> cDatagrams = {
        {"wall-panel-preset",
         vecRecord(
             -1, 0, CONTROL_PANEL_ITEM,
             CByteBuilder().cAddInt32(0).cAddInt32(1).cAddRepeated(60, 0).cAddInt32(1).cAddRepeated(6, 0).cAddInt32(
                 4))},
        {"wall-panel-gain", vecRecord(-1, 0, CONTROL_PANEL_ITEM,
                                      CByteBuilder().cAddBytes(fnItem(2, 80, true)).cAddInt32(-600).cAddInt32(0))},
        {"wall-panel-routing", vecRecord(-1, 0, CONTROL_PANEL_ITEM, fnItem(3, 68, true))},
        {"wall-panel-source-select",
         vecRecord(-1, 0, CONTROL_PANEL_ITEM,
                   CByteBuilder().cAddBytes(vecSelect).cAddBytes(ByteVector(vecSelect.begin() + 68, vecSelect.end())))},
        {"firmware-start-reply", vecRecord(-1, 0, START_FIRMWARE_LOAD, vecWords({0}))},
        {"firmware-block-reply", vecRecord(-1, 3, SEND_FIRMWARE_BLOCK, vecWords({0}))},
        {"firmware-finish-reply", vecRecord(-1, 0, FINISH_FIRMWARE_LOAD, {})},
        {"firmware-load-error", vecRecord(-1, 0, FIRMWARE_LOAD_ERROR, vecWords({5}))},
        {"device-info", vecRecord(-1, 0, GET_DEVICE_INFO, vecInfo)},
        {"meters", vecRecord(-1, 0, METER_DATA, vecWords({0xFFFFFFFF, 1u << 23}, 57 * 4))},
        {"status", vecRecord(-1, 0, DEVICE_STATUS, ByteVector(76, 0))},
        {"calibration", vecRecord(-1, 0, SET_CAL_INFO, vecWords({1}))},
        {"fir-config", vecRecord(-1, 0, SET_FIR_CONFIG, vecWords({0}))},
        {"aes-setup", vecRecord(-1, 0, SET_AES_SETUP, vecWords({3}))},
        {"lock-code", vecRecord(-1, 0, SET_LOCK_CODE, vecWords({1234 + (2u << 16)}))},
        {"new-crossover", vecRecord(-1, 0, SET_NEW_XOVER, {})},
        {"recall", vecRecord(-1, 0, RECALL_PRESET, vecWords({4}))},
        {"channel-input-record", vecRecord(-1, 0, CWuxDevice::MSG_GET_CHANNEL_DATA, vecWords({2}, 456))},
        {"channel-output-record", vecRecord(-1, 0, CWuxDevice::MSG_GET_CHANNEL_DATA, vecWords({9}, 552))},
        {"channel-refused", vecRecord(-1, 0, CWuxDevice::MSG_SET_CHANNEL_DATA, vecWords({1}))},
        {"channel-request", vecRecord(-1, 0, CWuxDevice::MSG_REQUEST_CHANNEL_DATA, vecWords({12}))},
        {"preset-directory", vecRecord(-1, 0, GET_PRESET_DIRECTORY, vecWords({3, 0x010001}))},
        {"preset-info", vecRecord(-1, 0, GET_PRESET_INFO, vecWords({1, 0}, 8 + 300))},
        {"preset-data-input", vecRecord(-1, 0, GET_PRESET_DATA, vecWords({0, 1, 512}, 12 + 512))},
        {"preset-data-output", vecRecord(-1, 0, GET_PRESET_DATA, vecWords({0, 9, 540}, 12 + 540))},
        {"fir-block", vecRecord(-1, 0, GET_FIR_DATA_BLOCK, vecWords({2, 0, 1, 256}, 16 + 1024))},
        {"fir-names", vecRecord(-1, 0, GET_FIR_NAMES, vecWords({0}, 4 + 512))},
        {"store-preset", vecRecord(-1, 0, STORE_PRESET, vecWords({2, 1, 4, 0x776F6853}))},
        {"delete-preset", vecRecord(-1, 0, DELETE_PRESET, vecWords({2}))},
        {"preset-name", vecRecord(-1, 0, SET_PRESET_NAME, vecWords({2, 4, 0x776F6853}))},
        {"module-info", vecRecord(-1, 0, CWuxDevice::MSG_GET_MODULE_INFO, vecWords({1, 0, 552}, 12 + 552))},
        {"channel-limits", vecRecord(-1, 0, CWuxDevice::MSG_GET_CHANNEL_LIMITS, vecWords({9, 0, 60}, 12 + 60))},
        {"module-sources", vecRecord(-1, 0, CWuxDevice::MSG_GET_MODULE_SOURCES, vecWords({1, 0}, 8 + 24))},
        {"source-selects", vecRecord(-1, 0, CWuxDevice::MSG_GET_SOURCE_SELECTS, vecWords({0, 256}, 8 + 256))},
        {"whole-input-record", vecRecord(3, 0xFFFFFFFF, 104, ByteVector(340, 0))},
        {"whole-output-record", vecRecord(10, 0xFFFFFFFF, 104, ByteVector(456, 0))},
        {"output-low-pass-record", vecRecord(12, 3, 0, vecWords({17, 1, 1200000}, 13))},
        {"input-gain-record", vecRecord(2, 0, 0, vecWords({0xFFFFFC7C}, 5))},
    };
    for (const auto& [strName, vecDatagram] : cDatagrams)
    {
        ByteVector vecWithStart{0};
        vecWithStart.insert(vecWithStart.end(), vecDatagram.begin(), vecDatagram.end());
        vWrite("fuzz_wux_messages", strName, vecWithStart);
        // Both entries of the target's type list are the same, so the low bit would not change the
        // device. Only the read mark makes a difference.
        vecWithStart[0] = 2;
        vWrite("fuzz_wux_messages", strName + "-while-reading", vecWithStart);
    }
}

// Hul files as a Hul device writes them, each behind the byte that picks its kind.
void vWriteHulFiles()
{
    CCore& cCore = cFuzzCore();
    cCore.vNewFile(false);
    std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(226, 0, "", "");
    auto* pcHul = dynamic_cast<CHulDevice*>(pcDevice.get());
    // Marks one slot as stored before the library is written, so that the file has both a used
    // slot and empty ones.
    pcHul->m_abPresetStored[0] = 1;
    const std::wstring strFile = strFuzzPath("seed.hul");
    // Packs whatever the last save left in the scratch file, so it must be called right after the
    // save it belongs to. Calling it twice in a row, as for the two locked-preset kinds, gives the
    // same bytes to two readers.
    auto fnSeed = [&strFile](uint8_t ucKind, const std::string& strName)
    {
        std::ifstream cIn(std::filesystem::path(strFile), std::ios::binary);
        ByteVector vecBytes{ucKind};
        // The empty braces are the end-of-stream iterator. Reading through stream buffer iterators
        // skips no white space, which binary data needs.
        vecBytes.insert(vecBytes.end(), std::istreambuf_iterator<char>(cIn), {});
        vWrite("fuzz_hul_files", strName, vecBytes);
    };
    pcHul->vSaveLibraryFile(strFile);
    fnSeed(0, "library");
    pcHul->vSavePresetFile(strFile);
    fnSeed(1, "preset");
    // The writer gets copies of the image and the memory information, so whatever it does to them
    // cannot alter the device that still has to write the output channel.
    auto pcLocked = std::make_unique<HulProcObjs>(pcHul->m_cProcObjs);
    HulDeviceMemoryInfo cInfo = pcHul->m_cMemoryInfo;
    pcHul->vSaveLockedPresetFile(strFile, *pcLocked, cInfo, "secret");
    fnSeed(2, "locked-preset");
    fnSeed(3, "locked-preset-password");
    pcHul->vSaveOutputChannelFile(2, strFile);
    fnSeed(4, "output-channel");
}

// Wall-panel items as the core forwards them: after the skipped word, the type at 4, then its entries.
void vWriteFIRCoefficients()
{
    // Three texts the coefficient parser has to accept: commas with a negative value, lines ending
    // in CR LF with an exponent, and empty fields with a blank line. They go to the target without
    // a selector byte.
    const std::pair<const char*, const char*> SEEDS[] = {
        {"comma-separated", "0.5,0.25,-0.125,0"},
        {"lines-crlf", "1.0\r\n0.5\r\n-1e-3\r\n"},
        {"empty-fields", "0.1,,0.2\n\n0.3"},
    };
    for (const auto& [pchName, pchText] : SEEDS)
    {
        // A new buffer and a new error text for each seed, so the result of one text cannot come
        // from the one before.
        FIRCoefficients cCoefficients{};
        std::string strError;
        // The check comes before the write but does not prevent it. A refused text is still stored
        // and then shows in the exit code.
        vExpectRead(bParseFIRCoefficients(pchText, 256, cCoefficients, strError), pchName);
        vWrite("fuzz_fir_coefficients", pchName, std::string(pchText));
    }
}

// Firmware headers: version 1.2.3.4 (10203004 = 7C AF 9B 00) behind each layout's signature, the reversed-bit
// layout storing every byte with its bits reversed; then an image cut short inside its header.
void vWriteFirmwareHeaders()
{
    ByteVector vecReversed(64, 0x5A);
    const uint8_t aucReversed[] = {0x8A, 0x6A, 0xF2, 0x62};
    // Each byte is mirrored by itself while the order of the bytes stays: 7C is 01111100 and
    // becomes 00111110, 3E; AF becomes F5 and 9B becomes D9. The number itself is 1 * 10000000 + 2
    // * 100000 + 3 * 1000 + 4 = 10203004, lowest byte first.
    const uint8_t aucReversedVersion[] = {0x3E, 0xF5, 0xD9, 0x00};
    std::copy(std::begin(aucReversed), std::end(aucReversed), vecReversed.begin());
    // The version starts at byte 20 in both layouts. The filler around it is not zero, so a reader
    // that looks in the wrong place gets a wrong number and not a harmless zero.
    std::copy(std::begin(aucReversedVersion), std::end(aucReversedVersion), vecReversed.begin() + 20);
    ByteVector vecPlain(64, 0xA5);
    // These 24 bytes are the four of the signature, sixteen zeros and the version, which therefore
    // also starts at 20. The other 40 bytes keep the filler.
    const uint8_t aucPlain[] = {0x51, 0x56, 0x4F, 0x42, 0, 0, 0, 0, 0,    0,    0,    0,
                                0,    0,    0,    0,    0, 0, 0, 0, 0x7C, 0xAF, 0x9B, 0x00};
    std::copy(std::begin(aucPlain), std::end(aucPlain), vecPlain.begin());
    // 24 bytes end directly behind the version, so signature and version are present and only the
    // rest of the header is missing.
    const ByteVector vecShort(vecReversed.begin(), vecReversed.begin() + 24);
    vWrite("fuzz_firmware_header", "reversed-bits", vecReversed);
    vWrite("fuzz_firmware_header", "plain", vecPlain);
    vWrite("fuzz_firmware_header", "short", vecShort);
}

// Each Rav file as a Rav device writes it, behind the byte that picks its reader.
void vWriteRavFiles()
{
    CCore& cCore = cFuzzCore();
    std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(201, 0, "", "");
    auto* pcRav = dynamic_cast<CRavDevice*>(pcDevice.get());
    // The document owns the device from here on. pcRav was taken before the move and stays usable
    // until vNewFile at the end clears the document.
    cCore.vAddDevice(std::move(pcDevice), 0, false);
    // Slots 0 and 2 are marked and slot 1 is not, so the library has a gap between two stored
    // presets.
    pcRav->m_abPresetStored[0] = 1;
    pcRav->m_abPresetStored[2] = 1;
    const std::wstring strPath = strFuzzPath("seed");
    // Reads the scratch file as the last write left it and puts the reader's number in front. Each
    // write must therefore be followed by its own call before the next one replaces the file.
    const auto fnSeed = [&](uint8_t ucReader, const std::string& strName)
    {
        const std::string strFile = strReadFuzzFile(strPath);
        ByteVector vecBytes{ucReader};
        vecBytes.insert(vecBytes.end(), strFile.begin(), strFile.end());
        vWrite("fuzz_rav_files", strName, vecBytes);
    };
    pcRav->vWriteLibraryFile(strPath);
    fnSeed(0, "library");
    pcRav->vWritePresetFile(strPath);
    fnSeed(1, "preset");
    pcRav->vWriteLockedPresetFile(strPath, pcRav->m_cProcObjs, pcRav->m_cMemoryInfo, "secret");
    fnSeed(2, "locked-preset");
    // The same bytes again for the reader that asks for the password, so the two seeds differ only
    // in the first byte.
    fnSeed(3, "locked-preset-password");
    pcRav->vWriteOutputChannelFile(6, strPath);
    fnSeed(4, "output-channel");
    cCore.vNewFile(false);
}

// Each Tarsk file as a Tarsk device writes it, behind the byte that picks its reader; the locked preset, which no
// Tarsk device writes, from its layout with the password "secret" in Base64.
// A selection byte (module channel 1 to output 2, channel 2 to output 3), then module data as the channel-assignment
// window hands it over, or a library entry's data line.
void vWriteTarskModules()
{
    const std::string strModule =
        strModuleBytes(ModuleSpec{"Two-way", 1, {ModuleChannelSpec(), ModuleChannelSpec()}}, "Module");
    // The target takes two bits per channel: 0x09 gives 1 for the first channel and 2 for the
    // second, counted from 0. The words 2 and 0 come next, so the module starts at byte 9. The
    // pieces are built from a character list and a repeat count because a plain literal would end
    // at the first zero byte.
    std::string strData = std::string({'\x09', 2, 0, 0, 0}) + std::string(4, '\0') + strModule;
    vWrite("fuzz_tarsk_module", "two-channels", strData);
    // The escape has a literal of its own. Written together with following text, a hex digit at
    // the start of that text would become part of the escape.
    vWrite("fuzz_tarsk_module", "library-entry", "\x09" + strDataLine(ModuleSpec()));
}

// A selection byte, then module data as the channel-assignment window hands it over; and a module file's text,
// which is also a library entry's data line.
void vWriteWuxModules()
{
    const std::string strModule =
        strModuleBytes(ModuleSpec{"Two-way", 1, {ModuleChannelSpec(), ModuleChannelSpec()}}, "Module");
    // The target computes (byte + way * 3) % 9 - 1. With 0x12, which is 18, the first way gets -1,
    // no output, the second 2 and the third 5. The byte is even, so the last argument of
    // vLoadModule is false.
    vWrite("fuzz_wux_module", "two-ways", std::string({'\x12', 2, 0, 0, 0}) + std::string(4, '\0') + strModule);
    // With 7 the same formula gives 6, 0 and 3 for the first three ways, and the odd byte makes
    // the last argument of vLoadModule true, the case the other seed leaves out.
    vWrite("fuzz_wux_module", "module-file", "\x07" + strDataLine(ModuleSpec()));
}

// Each Jux file as a Jux device writes it, behind the byte that picks its reader; a Mok output channel of version 2;
// module data as the channel-assignment window hands it over and a library entry's data line.
void vWriteJuxFiles()
{
    CCore& cCore = cFuzzCore();
    std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(501, 0, "", "");
    auto* pcJux = dynamic_cast<CJuxDevice*>(pcDevice.get());
    // Ownership passes to the document, while pcJux stays valid for the writes below. The vNewFile
    // at the end must come after its last use.
    cCore.vAddDevice(std::move(pcDevice), 0, false);
    pcJux->m_bPresetPresent[0] = 1;
    pcJux->m_bPresetPresent[2] = 1;
    const std::wstring strPath = strFuzzPath("seed");
    // Works on the scratch file alone and does not know what is in it. Number and name must fit
    // the save just before.
    const auto fnSeed = [&](uint8_t ucReader, const std::string& strName)
    {
        const std::string strFile = strReadFuzzFile(strPath);
        ByteVector vecBytes{ucReader};
        vecBytes.insert(vecBytes.end(), strFile.begin(), strFile.end());
        vWrite("fuzz_jux_files", strName, vecBytes);
    };
    pcJux->vSaveLibraryFile(strPath);
    fnSeed(0, "library");
    pcJux->vSavePresetFile(strPath);
    fnSeed(1, "preset");
    // The locked preset is written from copies, so the device's own settings are untouched when
    // its output channel is saved next.
    auto pcLocked = std::make_unique<JuxProcObjs>(pcJux->m_cProcObjs);
    JuxDeviceMemoryInfo cInfo = pcJux->m_cMemoryInfo;
    pcJux->vSaveLockedPresetFile(strPath, *pcLocked, cInfo, CXPString("secret"));
    fnSeed(2, "locked-preset");
    fnSeed(3, "locked-preset-password");
    pcJux->vSaveOutputChannelFile(9, strPath);
    fnSeed(4, "output-channel");
    {
        // The archive has a block of its own, so that its destructor has run before fnSeed reads
        // the file. The content is a version word of 2 and the default blocks of one channel.
        CXPArchive cArchive(strPath, CXPArchive::MODE_STORE);
        int32_t lVersion = 2;
        cArchive.bWrite(lVersion);
        OutputChannelBlocks().vSerialise(cArchive, false);
    }
    fnSeed(5, "mok-output-channel");
    const std::string strModule =
        strModuleBytes(ModuleSpec{"Two-way", 1, {ModuleChannelSpec(), ModuleChannelSpec()}}, "Module");
    // 6 and 7 are the readers for module data and for a library entry. They get no file of the
    // device, so these two seeds do not go through fnSeed. The numbers 8 and 9 of this target are
    // seeded in vWriteMokFiles.
    vWrite("fuzz_jux_files", "module", std::string({'\x06', 2, 0, 0, 0}) + std::string(4, '\0') + strModule);
    vWrite("fuzz_jux_files", "library-entry", "\x07" + strDataLine(ModuleSpec()));
    cCore.vNewFile(false);
}

// Each Wux file as a Wux device writes it, and the Rav files it takes over as their layouts give them, behind the
// byte that picks the reader.
void vWriteWuxFiles()
{
    CCore& cCore = cFuzzCore();
    std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(CWuxDevice::WUX_TYPE, 0, "", "");
    auto* pcWux = dynamic_cast<CWuxDevice*>(pcDevice.get());
    cCore.vAddDevice(std::move(pcDevice), 0, false);
    pcWux->m_abPresetPresent[0] = 1;
    pcWux->m_abPresetPresent[2] = 1;
    const std::wstring strPath = strFuzzPath("seed");
    // The numbers given here are the cases of the target's switch. They all leave bit 7 clear, so
    // the target picks the firmware version that takes locked settings and FIR data.
    const auto fnSeed = [&](uint8_t ucReader, const std::string& strName)
    {
        const std::string strFile = strReadFuzzFile(strPath);
        ByteVector vecBytes{ucReader};
        vecBytes.insert(vecBytes.end(), strFile.begin(), strFile.end());
        vWrite("fuzz_wux_files", strName, vecBytes);
    };
    // Opens a store archive on the scratch file, lets the caller fill it and closes it on return,
    // so the file is complete when fnSeed reads it.
    const auto fnWrite = [&](const std::function<void(CXPArchive&)>& fnFill)
    {
        CXPArchive cArchive(strPath, CXPArchive::MODE_STORE);
        fnFill(cArchive);
    };
    // A library of the first version: 30 presets keep the seed small.
    fnWrite(
        [&](CXPArchive& cArchive)
        {
            cArchive.bWrite(uint32_t{1});
            cArchive.bWriteBytes(pcWux->m_abPresetPresent.data(), pcWux->m_abPresetPresent.size());
            // Memory information is indexed from 0 while the images are asked for from 1, so slot
            // 0 goes with image 1 and slot 29 with image 30. In each slot the information comes
            // before the image.
            for (uint32_t ulPreset = 0; ulPreset < 30; ++ulPreset)
            {
                vSerialiseWuxDeviceMemoryInfo(pcWux->m_acPresetMemoryInfo[ulPreset], cArchive);
                pcWux->cGetImage(ulPreset + 1).vSerialise(cArchive);
            }
        });
    fnSeed(0, "library");
    pcWux->vSavePresetFile(strPath);
    fnSeed(2, "preset");
    fnWrite(
        [&](CXPArchive& cArchive)
        {
            cArchive.bWrite(uint32_t{1});
            // The locked layout keeps the password as Base64 text in an archived string between
            // the version word and the memory information. The order of the four parts is fixed,
            // since nothing in the file names them.
            CXPString strPassword = strBase64Encode(CXPString("secret"));
            strPassword.bSerialise(cArchive);
            vSerialiseWuxDeviceMemoryInfo(pcWux->m_cMemoryInfo, cArchive);
            pcWux->m_cProcObjs.vSerialise(cArchive);
        });
    fnSeed(3, "locked-preset");
    fnSeed(4, "locked-preset-password");
    // Output 9 is also the one the target loads this file into.
    pcWux->vSaveOutputChannelFile(9, strPath);
    fnSeed(6, "output-channel");
    // The Rav files need no Rav device: a default image and one memory information are enough,
    // because only the layout matters to the Wux reader.
    auto pcRav = std::make_unique<RavProcObjs>();
    RavDeviceMemoryInfo cRavInfo;
    fnWrite(
        [&](CXPArchive& cArchive)
        {
            cArchive.bWrite(uint32_t{1});
            // The three values mark slots 0 and 2 and the other 97 flags are zero. All 100 flags
            // are written, although only 30 presets follow them.
            std::array<uint8_t, 100> abPresent{1, 0, 1};
            cArchive.bWriteBytes(abPresent.data(), abPresent.size());
            for (uint32_t ulPreset = 0; ulPreset < 30; ++ulPreset)
            {
                // The same information and image are repeated for each slot, so the slots differ
                // only in their flags.
                vSerialiseRavDeviceMemoryInfo(cRavInfo, cArchive);
                pcRav->vSerialise(cArchive);
            }
        });
    fnSeed(1, "rav-library");
    fnWrite(
        [&](CXPArchive& cArchive)
        {
            // This layout has no version word: the memory information is the first thing in the
            // file, unlike the library above and the output channel below.
            vSerialiseRavDeviceMemoryInfo(cRavInfo, cArchive);
            pcRav->vSerialise(cArchive);
        });
    fnSeed(5, "rav-preset");
    fnWrite(
        [&](CXPArchive& cArchive)
        {
            cArchive.bWrite(uint32_t{1});
            // Gain and delay are kept in one array for inputs and outputs, where the first output
            // is number 4. Limiter, EQ and the two pass filters have arrays for the outputs alone,
            // where the same output is number 0. All six parts therefore belong to one channel,
            // and they have to stay in this order.
            pcRav->m_acChannelGain[4].vSerialise(cArchive);
            pcRav->m_acDelay[4].vSerialise(cArchive);
            pcRav->m_acLimiter[0].vSerialise(cArchive);
            for (CFilterObj& cBand : pcRav->m_acOutputEQ[0])
                cBand.vSerialise(cArchive);
            pcRav->m_acHighPass[0].vSerialise(cArchive);
            pcRav->m_acLowPass[0].vSerialise(cArchive);
        });
    fnSeed(7, "rav-output-channel");
    cCore.vNewFile(false);
}

// Lets a Tarsk device in the document write its library, preset and output channel, and lays out
// the locked preset by hand, since the device offers no writer for it here. Each file passes
// through the same scratch path and gets its reader's number in front.
void vWriteTarskFiles()
{
    CCore& cCore = cFuzzCore();
    std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(502, 0, "", "");
    auto* pcTarsk = dynamic_cast<CTarskDevice*>(pcDevice.get());
    cCore.vAddDevice(std::move(pcDevice), 0, false);
    // Two stored presets with an unused slot between them, set before the library is written.
    pcTarsk->m_abPresetValid[0] = 1;
    pcTarsk->m_abPresetValid[2] = 1;
    const std::wstring strPath = strFuzzPath("seed");
    const auto fnSeed = [&](uint8_t ucReader, const std::string& strName)
    {
        const std::string strFile = strReadFuzzFile(strPath);
        ByteVector vecBytes{ucReader};
        vecBytes.insert(vecBytes.end(), strFile.begin(), strFile.end());
        vWrite("fuzz_tarsk_files", strName, vecBytes);
    };
    pcTarsk->vWriteLibraryFile(strPath);
    fnSeed(0, "library");
    pcTarsk->vWritePresetFile(strPath);
    fnSeed(1, "preset");
    {
        // The block ends the archive before fnSeed reads the file. The order is version, password,
        // memory information and image, the same as in the locked preset of vWriteWuxFiles.
        CXPArchive cArchive(strPath, CXPArchive::MODE_STORE);
        int32_t lVersion = 1;
        cArchive.bWrite(lVersion);
        // The literal is already in Base64 form, where vWriteWuxFiles encodes the password at run
        // time.
        CXPString strPassword("c2VjcmV0");
        strPassword.bSerialise(cArchive);
        vSerialiseTarskDeviceMemoryInfo(pcTarsk->m_cMemoryInfo, cArchive);
        pcTarsk->m_cProcObjs.vSerialise(cArchive);
    }
    fnSeed(2, "locked-preset");
    fnSeed(3, "locked-preset-password");
    pcTarsk->vWriteOutputChannelFile(6, strPath);
    // The byte carries two numbers: 4 + 5 * 6 = 34, where 34 % 5 is the reader 4 and 34 / 5 is 6,
    // the channel just written.
    fnSeed(4 + 5 * 6, "output-channel");
    cCore.vNewFile(false);
}

// Builds one item for each of the types 1 to 4 by hand. The zeros behind the type bring the count
// to 68 or 80, and each count must match the entries that follow it, because nothing else marks
// their end.
void vWriteWallPanelItems()
{
    // A target is 22 bytes: the MAC, a type word, kind, channel and input. ucDevice is the last
    // byte of the MAC and must be one of those the target's document gives its processors: 1 and 2
    // are the Rav models, 6 the second Hul model. The type word is 201 throughout, whichever
    // device is addressed.
    auto fnTarget = [](uint8_t ucDevice, uint32_t ulKind, uint32_t ulChannel, uint32_t ulInput)
    {
        CByteBuilder cBytes;
        cBytes.cAddBytes({0x00, 0x1B, 0x50, 0x00, 0x00, ucDevice}).cAddInt32(201).cAddInt32(ulKind);
        cBytes.cAddInt32(ulChannel).cAddInt32(ulInput);
        return cBytes.vecGetBytes();
    };
    // Preset recall: the count at 68, 10-byte entries {MAC, preset} from 72; a Rav and a Hul.
    CByteBuilder cRecall;
    // 4 + 4 + 60 puts the count at 68. Two entries of ten bytes end the item at byte 92.
    cRecall.cAddInt32(0).cAddInt32(1).cAddRepeated(60, 0).cAddInt32(2);
    cRecall.cAddBytes({0x00, 0x1B, 0x50, 0x00, 0x00, 1}).cAddInt32(3);
    cRecall.cAddBytes({0x00, 0x1B, 0x50, 0x00, 0x00, 6}).cAddInt32(4);
    vWrite("fuzz_wall_panel_item", "preset-recall", cRecall.vecGetBytes());
    // Gain change: the count at 80, 26-byte entries from 84, the gain in the last but one word; the last two name
    // a Hul's first output and a crosspoint into its second.
    CByteBuilder cGain;
    // 4 + 4 + 72 puts the count at 80. Each target gets one more word and so becomes a 26-byte
    // entry; four of them reach from 84 to 188, where the gain of -600 stands.
    cGain.cAddInt32(0).cAddInt32(2).cAddRepeated(72, 0).cAddInt32(4);
    cGain.cAddBytes(fnTarget(1, 0, 5, 0)).cAddInt32(0);
    // Kind 1 names a crosspoint, so the input word counts here, while the kind 0 entries leave it
    // at 0.
    cGain.cAddBytes(fnTarget(2, 1, 6, 1)).cAddInt32(0);
    cGain.cAddBytes(fnTarget(6, 0, 2, 0)).cAddInt32(0);
    cGain.cAddBytes(fnTarget(6, 1, 3, 1)).cAddInt32(0);
    cGain.cAddInt32(static_cast<uint32_t>(-600)).cAddInt32(0);
    vWrite("fuzz_wall_panel_item", "gain-change", cGain.vecGetBytes());
    // Routing change: the count at 68, entries from 72 with the mute state at 22.
    CByteBuilder cRouting;
    // The word after the 22-byte target is the mute state, which makes the entry 26 bytes and the
    // item 98.
    cRouting.cAddInt32(0).cAddInt32(3).cAddRepeated(60, 0).cAddInt32(1).cAddBytes(fnTarget(1, 1, 4, 2)).cAddInt32(1);
    vWrite("fuzz_wall_panel_item", "routing-change", cRouting.vecGetBytes());
    // Source select: the output count at 68, 22-byte targets from 72, then the on-state count and targets.
    CByteBuilder cSource;
    cSource.cAddInt32(0).cAddInt32(4).cAddRepeated(60, 0).cAddInt32(2);
    // The two output targets reach from 72 to 116. The on-state count follows there at once, so
    // its place depends on the output count, and the item ends at 142.
    cSource.cAddBytes(fnTarget(1, 0, 4, 0)).cAddBytes(fnTarget(2, 0, 5, 0));
    cSource.cAddInt32(1).cAddBytes(fnTarget(1, 0, 4, 3));
    vWrite("fuzz_wall_panel_item", "source-select", cSource.vecGetBytes());
}
} // namespace

// What a user types into a value field: a level, a frequency with a "k", a delay with its unit, another
// locale's decimal comma, a PIN, an address and a number too large for a double.
void vWriteTypedTexts()
{
    // The target takes the whole input as the text and tries each value kind on it, so there is no
    // selector byte. The names only tell which kind a text is meant for.
    vWrite("fuzz_text_value", "level", std::string("-3.5 dB"));
    vWrite("fuzz_text_value", "frequency", std::string("1k5"));
    vWrite("fuzz_text_value", "delay", std::string("2.3ms"));
    vWrite("fuzz_text_value", "comma", std::string("1,5"));
    // Six digits with a leading zero: the number 12345 lies within the range of a six-digit PIN
    // but above 9999, the limit of the four-digit variant.
    vWrite("fuzz_text_value", "pin", std::string("012345"));
    vWrite("fuzz_text_value", "address", std::string("10.0.1.254"));
    vWrite("fuzz_text_value", "overflow", std::string("1e999"));
}

// The unit's side of a Mok conversation: one datagram per message the device takes, each also met while the
// device reads the unit.
void vWriteMokDatagrams()
{
    CCore& cCore = cFuzzCore();
    cCore.vNewFile(false);
    std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(301, 0, "", "");
    // A cast to a reference throws when the type does not match, so no null check is needed before
    // the device is used. The device is owned by pcDevice and stays outside the document.
    auto& cMok = dynamic_cast<CMokDevice&>(*pcDevice);
    MokDeviceInfo cInfo;
    std::strcpy(cInfo.szDeviceName, "Foyer");
    cInfo.ulFirmwareVersion = 10203004;
    ByteVector vecInfo = vecWords({301, 0});
    const auto* pchInfo = reinterpret_cast<const uint8_t*>(&cInfo);
    vecInfo.insert(vecInfo.end(), pchInfo, pchInfo + sizeof(cInfo));
    ByteVector vecDirectory = vecWords({100}, 104);
    vecDirectory[4] = 1;
    // The flags start at byte 4, so this marks slot 40 besides slot 0.
    vecDirectory[4 + 40] = 1;
    // Starts from the fresh device's values and changes a copy. 0x05 sets bits 0 and 2, two used
    // FIR channels with an unused one between them.
    MokDeviceMemoryInfo cMemoryInfo = cMok.m_cMemoryInfo;
    cMemoryInfo.ucFIRMode = 2;
    cMemoryInfo.ucFIRUsedChannels = 0x05;
    ByteVector vecPresetInfo = vecWords({1, 0});
    const auto* pchMemoryInfo = reinterpret_cast<const uint8_t*>(&cMemoryInfo);
    vecPresetInfo.insert(vecPresetInfo.end(), pchMemoryInfo, pchMemoryInfo + sizeof(cMemoryInfo));
    std::vector<std::pair<std::string, ByteVector>> cDatagrams;
    for (uint32_t ulSection = 0; ulSection < CMokDevice::NUM_SECTIONS; ++ulSection)
    {
        // A section as the device itself writes it; the reply names the preset by its index.
        const std::unique_ptr<CCommsMessage> pcSection = cMok.pcBuildPresetDataMessage(1, ulSection);
        ByteVector vecAnswer(pcSection->pchGetPayload(), pcSection->pchGetPayload() + pcSection->m_ulPayloadLength);
        // The message was built with 1 as its first word. Clearing the lowest byte turns it into
        // 0, since the other three bytes of a small number are zero already.
        vecAnswer[0] = 0;
        cDatagrams.emplace_back("preset-data-" + std::to_string(ulSection),
                                vecRecord(-1, 0, GET_PRESET_DATA, vecAnswer));
    }
    ByteVector vecNames = vecWords({1}, 4 + 8 * 64);
    // 70 characters fill the first 64-byte name completely and run 6 bytes into the second. The
    // first name therefore has no terminator, while the second ends inside its own field.
    std::memset(vecNames.data() + 4, 'f', 70);
    // The FIR block has a three-word header whose last word, 256, matches the 1024 bytes behind
    // it. In the gain item the count lies at 80 and one 26-byte entry at 84, so the gain of -900
    // stands at 110. The source item has its counts at 68 and 94.
    const std::vector<std::pair<std::string, ByteVector>> cFixed = {
        {"device-info", vecRecord(-1, 0, GET_DEVICE_INFO, vecInfo)},
        {"meters", vecRecord(-1, 0, METER_DATA, vecWords({}, 37 * 4))},
        {"preset-directory", vecRecord(-1, 0, GET_PRESET_DIRECTORY, vecDirectory)},
        {"preset-info", vecRecord(-1, 0, GET_PRESET_INFO, vecPresetInfo)},
        {"fir-block", vecRecord(-1, 0, GET_FIR_DATA_BLOCK, vecWords({1, 3, 256}, 12 + 1024))},
        {"fir-names", vecRecord(-1, 0, GET_FIR_NAMES, vecNames)},
        {"store-preset",
         vecRecord(-1, 0, STORE_PRESET, CByteBuilder().cAddInt32(2).cAddInt32(1).cAddInt32(4).cAddChars("Late"))},
        {"recall-preset", vecRecord(-1, 0, RECALL_PRESET, vecWords({2}))},
        {"delete-preset", vecRecord(-1, 0, DELETE_PRESET, vecWords({2}))},
        {"preset-name", vecRecord(-1, 0, SET_PRESET_NAME, CByteBuilder().cAddInt32(2).cAddInt32(4).cAddChars("Late"))},
        {"section-written", vecRecord(-1, 0, SET_PRESET_DATA_BLOCK, vecWords({0, 1}))},
        {"fir-block-written", vecRecord(-1, 0, SET_FIR_DATA_BLOCK, vecWords({0}))},
        {"fir-config-written", vecRecord(-1, 0, SET_FIR_CONFIG, vecWords({0}))},
        {"status", vecRecord(-1, 0, DEVICE_STATUS, ByteVector(60, 0))},
        {"aes-setup", vecRecord(-1, 0, SET_AES_SETUP, vecWords({2}))},
        {"lock-code", vecRecord(-1, 0, SET_LOCK_CODE, vecWords({0x00021234}))},
        {"new-crossover", vecRecord(-1, 0, SET_NEW_XOVER, {})},
        {"acknowledgement", vecRecord(-1, 0, 2222, {})},
        {"input-channel", vecRecord(1, 0xFFFFFFFF, GET_DEVICE_INFO, ByteVector(464, 1))},
        {"output-channel", vecRecord(6, 0xFFFFFFFF, GET_DEVICE_INFO, ByteVector(464, 1))},
        {"output-gain", vecRecord(6, 0, 0, ByteVector(16, 1))},
        {"output-low-pass", vecRecord(6, 3, 0, vecWords({17}, 16))},
        {"input-band", vecRecord(1, 3, 0, vecWords({4}, 24))},
        {"output-limiter", vecRecord(6, 4, 0, ByteVector(24, 1))},
        {"firmware-block-reply", vecRecord(-1, 0, SEND_FIRMWARE_BLOCK, vecWords({0}))},
        {"firmware-error", vecRecord(-1, 0, FIRMWARE_LOAD_ERROR, vecWords({7}))},
        // A wall panel's gain item and source selection naming the unit (a fresh device's MAC is all zeros).
        {"wall-panel-gain", vecRecord(-1, 0, CONTROL_PANEL_ITEM,
                                      CByteBuilder()
                                          .cAddInt32(0)
                                          .cAddInt32(2)
                                          .cAddRepeated(72, 0)
                                          .cAddInt32(1)
                                          .cAddRepeated(10, 0)
                                          .cAddInt32(1)
                                          .cAddInt32(6)
                                          .cAddInt32(2)
                                          .cAddInt32(0)
                                          .cAddInt32(-900)
                                          .cAddInt32(0))},
        {"wall-panel-source", vecRecord(-1, 0, CONTROL_PANEL_ITEM,
                                        CByteBuilder()
                                            .cAddInt32(0)
                                            .cAddInt32(4)
                                            .cAddRepeated(60, 0)
                                            .cAddInt32(1)
                                            .cAddRepeated(10, 0)
                                            .cAddInt32(1)
                                            .cAddInt32(5)
                                            .cAddInt32(0)
                                            .cAddInt32(1)
                                            .cAddRepeated(10, 0)
                                            .cAddInt32(1)
                                            .cAddInt32(5)
                                            .cAddInt32(3))},
    };
    // Appends the fixed messages to the sections, so that the loop below gives both the same two
    // starts.
    cDatagrams.insert(cDatagrams.end(), cFixed.begin(), cFixed.end());
    for (const auto& [strName, vecDatagram] : cDatagrams)
    {
        // The fresh-device target reads a byte first: the model, and whether a read is under way.
        ByteVector vecWithModel{0};
        vecWithModel.insert(vecWithModel.end(), vecDatagram.begin(), vecDatagram.end());
        vWrite("fuzz_mok_messages", strName, vecWithModel);
        vecWithModel[0] = 2;
        vWrite("fuzz_mok_messages", strName + "-while-reading", vecWithModel);
    }
}

// Remote files as the program stores them: an empty one, and one with users, a page of every item kind and a
// logo; and the header alone as a storage device reports it.
void vWriteRemoteFiles()
{
    const auto fnSeed = [](CRemoteFile& cFile, const std::string& strName)
    {
        CXPArchive cArchive;
        cFile.bSerialise(cArchive);
        vWrite("fuzz_remote_file", strName, vecContents(cArchive));
    };
    CRemoteFile cFile;
    // Stored before anything is added: the same object is then filled step by step and stored
    // again as the full file.
    fnSeed(cFile, "empty");
    cFile.m_vUsers.push_back({"Ann", 1111, 0});
    auto pcPage = std::make_unique<CRemoteFileBasicPage>("Main");
    pcPage->m_lUserAccess = 1;
    CGainTarget cGain;
    cGain.m_cMAC = {0x00, 0x1B, 0x50, 0x00, 0x00, 0x01};
    cGain.m_lTypeCode = 201;
    cGain.m_lChannel = 2;
    // The items are pushed in the order of their types, so type n lies at index n - 1. The casts
    // below rely on that, and being casts to references they throw if the order ever changes.
    for (uint32_t ulType = 1; ulType <= 6; ++ulType)
        pcPage->m_vItems.push_back(pcCreateRemoteItem(ulType));
    dynamic_cast<CRemotePresetRecallItemData&>(*pcPage->m_vItems[0]).m_vPresets.push_back({cGain.m_cMAC, 3, 1});
    dynamic_cast<CRemoteGainChangeItemData&>(*pcPage->m_vItems[1]).m_vGains.push_back(cGain);
    dynamic_cast<CRemoteRoutingChangeItemData&>(*pcPage->m_vItems[2]).m_vMutes.push_back({cGain});
    // The item at index 4 gets no entry and is stored as it was created.
    auto& cSource = dynamic_cast<CRemoteSourceSelectItemData&>(*pcPage->m_vItems[3]);
    cSource.m_vOutputs.push_back(cGain);
    cSource.m_vStates.push_back({"State 1", {cGain}});
    dynamic_cast<CRemoteMetersItemData&>(*pcPage->m_vItems[5]).m_vMeters.push_back(cGain);
    // The page is filled before the move, because pcPage is empty afterwards. The objects
    // themselves do not move, only their ownership does.
    cFile.m_vPages.push_back(std::move(pcPage));
    cFile.m_cLogo.m_strFileName = "logo.svg";
    cFile.m_cLogo.m_cData = {'<', 's', 'v', 'g', '/', '>'};
    fnSeed(cFile, "full");
    // The header image is taken after vPrepareStore has been given the storing device's MAC, and
    // from the filled file, so it describes users, page and logo added above.
    cFile.vPrepareStore({0x00, 0x1B, 0x50, 0x00, 0x00, 0x09});
    uint32_t ulLength = 0;
    const auto pchInfo = cFile.pchGetInfoImage(ulLength);
    vWrite("fuzz_remote_file", "info", ByteVector(pchInfo.get(), pchInfo.get() + ulLength));
}

// Every Gir page and Vyb pane kind with a target, and a timed preset, behind the byte that picks the kind.
void vWriteWallPanelPages()
{
    // A generic lambda, because the pages, the panes and the timed preset are stored through
    // different types. The archive's own leading word is kept, since the target reads these bytes
    // through an archive again.
    const auto fnSeed = [](uint8_t ucKind, auto& tItem, const std::string& strName)
    {
        CXPArchive cArchive;
        tItem.bSerialise(cArchive);
        ByteVector vecBytes{ucKind};
        const ByteVector vecRecord = vecContents(cArchive);
        vecBytes.insert(vecBytes.end(), vecRecord.begin(), vecRecord.end());
        vWrite("fuzz_wall_panel_pages", strName, vecBytes);
    };
    CGainTarget cGain;
    cGain.m_cMAC = {0x00, 0x1B, 0x50, 0x00, 0x00, 0x01};
    cGain.m_lTypeCode = 201;
    const CPresetTarget cPreset{cGain.m_cMAC, 2, 1};
    for (uint8_t ucKind = 1; ucKind <= 4; ++ucKind)
    {
        std::unique_ptr<CGirItemData> pcPage = pcCreateGirItem(ucKind);
        // The factory returns only the base class, so the casts find out which kind of list the
        // page has. A page that matches none of them would be stored as created.
        if (auto* pcPresets = dynamic_cast<CGirPresetRecallItemData*>(pcPage.get()))
            pcPresets->m_vPresets.push_back(cPreset);
        else if (auto* pcGains = dynamic_cast<CGirGainChangeItemData*>(pcPage.get()))
            pcGains->m_vGains.push_back(cGain);
        else if (auto* pcMutes = dynamic_cast<CGirRoutingChangeItemData*>(pcPage.get()))
            pcMutes->m_vMutes.push_back({cGain});
        else if (auto* pcSource = dynamic_cast<CGirSourceSelectItemData*>(pcPage.get()))
            pcSource->m_vStates.push_back({"State 1", {cGain}});
        fnSeed(ucKind, *pcPage, "gir-" + std::to_string(ucKind));
    }
    for (uint8_t ucKind = 1; ucKind <= 7; ++ucKind)
    {
        // The same approach for the panes: the first cast that succeeds decides which list gets an
        // entry, and a pane without a match keeps its initial content.
        std::unique_ptr<CVybItemData> pcPane = pcCreateVybItem(ucKind);
        if (auto* pcPresets = dynamic_cast<CVybPresetRecallItemData*>(pcPane.get()))
            pcPresets->m_vPresets.push_back(cPreset);
        else if (auto* pcGains = dynamic_cast<CVybGainChangeItemData*>(pcPane.get()))
            pcGains->m_vGains.push_back(cGain);
        else if (auto* pcSource = dynamic_cast<CVybSourceSelectItemData*>(pcPane.get()))
            pcSource->m_vOutputs.push_back(cGain);
        else if (auto* pcVekGains = dynamic_cast<CVybVekGainChangeItemData*>(pcPane.get()))
            pcVekGains->m_vChannels.push_back({cGain.m_cMAC, {}, 3});
        else if (auto* pcVekSource = dynamic_cast<CVybVekSourceSelectItemData*>(pcPane.get()))
            pcVekSource->m_vStates.push_back({"State 1", {{{}, {10, 0, 0, 5}, 1, 2}}});
        // The panes are stored as 11 to 17, because the target uses the lower numbers for the
        // other panel's pages. It subtracts 10 again before it creates the pane.
        fnSeed(static_cast<uint8_t>(10 + ucKind), *pcPane, "vyb-" + std::to_string(ucKind));
    }
    CVybTimedPresetRecallItemData cTimed;
    cTimed.m_vPresets.push_back(cPreset);
    // 20 lies outside both ranges and is tested first in the target, which would otherwise take it
    // for a pane number of 10.
    fnSeed(20, cTimed, "timed-preset");
}

// The replies of a Gir panel: its information, its page list, a page of each kind, a status and an item.
void vWriteGirDatagrams()
{
    ByteVector vecInfo = vecWords({401, 0});
    // Eight bytes of header and 108 of information. The name goes to the start of the information
    // and the byte at offset 84 in it is set to 10; the rest stays zero, which also ends the name.
    vecInfo.resize(8 + 108, 0);
    std::memcpy(vecInfo.data() + 8, "Lobby", 5);
    vecInfo[8 + 84] = 10;
    std::vector<std::pair<std::string, ByteVector>> cDatagrams = {
        {"device-info", vecRecord(-1, 0, GET_DEVICE_INFO, vecInfo)},
        {"page-list", vecRecord(-1, 0, GET_PRESET_DIRECTORY, ByteVector{3, 0, 0, 0, 1, 0, 1})},
        {"status", vecRecord(-1, 0, DEVICE_STATUS, ByteVector(12, 0))},
        {"item", vecRecord(-1, 0, CONTROL_PANEL_ITEM, vecWords({0, 3, 0}))}};
    CGainTarget cGain;
    cGain.m_cMAC = {0x00, 0x1B, 0x50, 0x00, 0x00, 0x01};
    cGain.m_lTypeCode = 201;
    for (uint32_t ulKind = 1; ulKind <= 4; ++ulKind)
    {
        std::unique_ptr<CGirItemData> pcPage = pcCreateGirItem(ulKind);
        // Only gain and source-select pages get a target here. The other kinds are sent as the
        // factory made them, which gives short records as well.
        if (auto* pcGains = dynamic_cast<CGirGainChangeItemData*>(pcPage.get()))
            pcGains->m_vGains.push_back(cGain);
        else if (auto* pcSource = dynamic_cast<CGirSourceSelectItemData*>(pcPage.get()))
            pcSource->m_vStates.push_back({"On", {cGain}});
        ByteVector vecPage = vecWords({2});
        const std::vector<uint8_t> vecRecordBytes = GirPageRecord::vecBuild(*pcPage, 2);
        // The answer starts with the page number, 2, and then carries the built record without its
        // last four bytes.
        vecPage.insert(vecPage.end(), vecRecordBytes.begin(), vecRecordBytes.end() - 4);
        cDatagrams.emplace_back("page-" + std::to_string(ulKind), vecRecord(-1, 0, GET_PRESET_DATA, vecPage));
    }
    for (const auto& [strName, vecDatagram] : cDatagrams)
    {
        // 0 is an idle device and 2 one that is reading the panel; the name gets its suffix only
        // for the second, so the two files do not overwrite each other.
        for (const uint8_t ucStart : {0, 2})
        {
            ByteVector vecWithStart{ucStart};
            vecWithStart.insert(vecWithStart.end(), vecDatagram.begin(), vecDatagram.end());
            vWrite("fuzz_gir_messages", strName + (ucStart == 0 ? "" : "-while-reading"), vecWithStart);
        }
    }
}

// The replies of a Vyb panel: its information, page list, a pane of each kind, users, clock, timed presets, upload
// answers, a status and an item.
void vWriteVybDatagrams()
{
    ByteVector vecInfo = vecWords({405, 0});
    // This panel's information is 116 bytes, eight more than the 108 of the Gir answer, with the
    // name and the byte at offset 84 in the same places.
    vecInfo.resize(8 + 116, 0);
    std::memcpy(vecInfo.data() + 8, "Foyer", 5);
    vecInfo[8 + 84] = 10;
    ByteVector vecUsers = vecWords({2});
    // The users are fields of 36 bytes behind the count, so "Ann" starts at 4 and "Bob" at 40. The
    // 360 bytes have room for ten, although the count says two.
    vecUsers.resize(4 + 360, 0);
    std::memcpy(vecUsers.data() + 4, "Ann", 3);
    std::memcpy(vecUsers.data() + 40, "Bob", 3);
    std::vector<std::pair<std::string, ByteVector>> cDatagrams = {
        {"device-info", vecRecord(-1, 0, GET_DEVICE_INFO, vecInfo)},
        {"page-list", vecRecord(-1, 0, GET_PRESET_DIRECTORY, vecWords({3, 0x02000104, 0x00000002, 0x05000007}))},
        {"users", vecRecord(-1, 0, GET_USER_INFO, vecUsers)},
        {"clock", vecRecord(-1, 0, GET_DATE_TIME, ByteVector{0xEA, 0x07, 0, 0, 12, 13, 5, 10, 30})},
        {"rtc-status", vecRecord(-1, 0, GET_RTC_STATUS, vecWords({0}))},
        {"timed-preset-status", vecRecord(-1, 0, TIMED_PRESET_STATUS, vecWords({10, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0}))},
        {"screensaver-answer", vecRecord(-1, 0, CONTROL_PANEL_SET_BITMAP, vecWords({0xFFFFFFFF}))},
        {"flash-answer", vecRecord(-1, 0, SET_EVE_FLASH, vecWords({0}))},
        {"status", vecRecord(-1, 0, DEVICE_STATUS, ByteVector(12, 0))},
        {"item", vecRecord(-1, 0, CONTROL_PANEL_ITEM, vecWords({0, 3, 0}))}};
    CGainTarget cGain;
    cGain.m_cMAC = {0x00, 0x1B, 0x50, 0x00, 0x00, 0x01};
    cGain.m_lTypeCode = 201;
    // Built with a name and one preset and turned into the panel's own record by VybPaneRecord, so
    // this answer follows that layout without being spelled out here.
    CVybTimedPresetRecallItemData cTimed;
    cTimed.m_strName = "Morning";
    cTimed.m_vPresets.push_back(CPresetTarget{cGain.m_cMAC, 3, 0});
    cDatagrams.emplace_back("timed-preset",
                            vecRecord(-1, 0, GET_TIMED_PRESET, VybPaneRecord::vecBuildTimedPreset(cTimed, 4)));
    for (uint32_t ulKind = 1; ulKind <= 7; ++ulKind)
    {
        // Gains, sources and the two Vek kinds get one entry each. A pane that none of the casts
        // matches goes out as created.
        std::unique_ptr<CVybItemData> pcPane = pcCreateVybItem(ulKind);
        if (auto* pcGains = dynamic_cast<CVybGainChangeItemData*>(pcPane.get()))
            pcGains->m_vGains.push_back(cGain);
        else if (auto* pcSource = dynamic_cast<CVybSourceSelectItemData*>(pcPane.get()))
            pcSource->m_vStates.push_back({"On", {cGain}});
        else if (auto* pcVekGain = dynamic_cast<CVybVekGainChangeItemData*>(pcPane.get()))
            pcVekGain->m_vChannels.push_back({{}, {10, 0, 0, 5}, 3});
        else if (auto* pcVekSource = dynamic_cast<CVybVekSourceSelectItemData*>(pcPane.get()))
            pcVekSource->m_vStates.push_back({"State 1", {{{}, {10, 0, 0, 5}, 1, 2}}});
        ByteVector vecPane = vecWords({2});
        const std::vector<uint8_t> vecRecordBytes = VybPaneRecord::vecBuild(*pcPane, 2);
        // The whole built record is sent behind the pane number, where the Gir pages leave out the
        // last four bytes of theirs.
        vecPane.insert(vecPane.end(), vecRecordBytes.begin(), vecRecordBytes.end());
        cDatagrams.emplace_back("pane-" + std::to_string(ulKind), vecRecord(-1, 0, GET_PRESET_DATA, vecPane));
    }
    for (const auto& [strName, vecDatagram] : cDatagrams)
        for (const uint8_t ucStart : {0, 3})
        {
            // 3 sets the low bit, the target's second type, and the read mark together. The second
            // seed thus differs from the first in the model as well as in the state.
            ByteVector vecWithStart{ucStart};
            vecWithStart.insert(vecWithStart.end(), vecDatagram.begin(), vecDatagram.end());
            vWrite("fuzz_vyb_messages", strName + (ucStart == 0 ? "" : "-vek-while-reading"), vecWithStart);
        }
}

// Writes the Mok files for their own target and also two for fuzz_jux_files, because a Jux device
// reads Mok libraries and presets too. The library is put together by hand; the other files come
// from the device's own writers.
void vWriteMokFiles()
{
    CCore& cCore = cFuzzCore();
    std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(301, 0, "", "");
    auto* pcMok = dynamic_cast<CMokDevice*>(pcDevice.get());
    cCore.vAddDevice(std::move(pcDevice), 0, false);
    pcMok->m_abPresetValid[0] = 1;
    pcMok->m_abPresetValid[2] = 1;
    // One FIR name that is not empty, so the files the device writes below have a string of some
    // length among the empty ones.
    pcMok->m_cProcObjs.m_astrFIRNames[2] = CXPString("horn.csv");
    const std::wstring strPath = strFuzzPath("seed");
    const auto fnSeed = [&](uint8_t ucReader, const std::string& strName)
    {
        const std::string strFile = strReadFuzzFile(strPath);
        ByteVector vecBytes{ucReader};
        vecBytes.insert(vecBytes.end(), strFile.begin(), strFile.end());
        vWrite("fuzz_mok_files", strName, vecBytes);
    };
    // A library of version-4 images outgrows the target's input limit: its slots hold version-2 images, which end
    // before the FIR data.
    {
        auto pcImage = std::make_unique<MokProcObjs>(pcMok->m_cProcObjs);
        // The cut below counts from the end and needs names of known size. An empty one takes 8
        // bytes, a leading word and a length of 0; with "horn.csv" left in, the tail would be 8
        // bytes longer and the cut would leave part of the FIR data. The change is made to a copy,
        // so the device keeps its name.
        pcImage->m_astrFIRNames = {};
        CXPArchive cImage;
        pcImage->vSerialise(cImage);
        // Past the archive's own word: the image's version word, then its blocks.
        const ByteVector vecStored = vecContents(cImage);
        // The tail that goes is eight coefficient sets and eight empty names of 8 bytes each. At
        // the front the archive's own word is skipped, so the image starts with its version word.
        ByteVector vecImage(vecStored.begin() + 4, vecStored.end() - sizeof(MokProcObjs::FIRCoefficients) * 8 - 8 * 8);
        // The lowest byte of the version word, which is enough to change a small little-endian
        // number. It has to agree with the cut, since the version tells the reader not to look for
        // FIR data.
        vecImage[0] = 2;
        CByteBuilder cLibrary;
        // The archive's own word and the library version, both 2. The 100 presence flags and then
        // the 100 slots follow.
        cLibrary.cAddInt32(2).cAddInt32(2);
        for (uint32_t ulSlot = 0; ulSlot < 100; ++ulSlot)
            cLibrary.cAddByte(pcMok->m_abPresetValid[ulSlot]);
        // Each slot has its own memory information, with the archive word stripped, and the same
        // shortened image. All 100 are written whether the slot is marked or not, so the slots
        // stay at fixed distances.
        for (uint32_t ulSlot = 0; ulSlot < 100; ++ulSlot)
        {
            CXPArchive cInfo;
            vSerialiseMokDeviceMemoryInfo(pcMok->m_acPresetMemoryInfo[ulSlot], cInfo);
            const ByteVector vecInfo = vecContents(cInfo);
            cLibrary.cAddBytes(ByteVector(vecInfo.begin() + 4, vecInfo.end())).cAddBytes(vecImage);
        }
        ByteVector vecBytes{0};
        const ByteVector& vecLibrary = cLibrary.vecGetBytes();
        vecBytes.insert(vecBytes.end(), vecLibrary.begin(), vecLibrary.end());
        vWrite("fuzz_mok_files", "library", vecBytes);
        // The same library once more for the Jux target, where reader 9 takes it. Only the first
        // byte has to change.
        vecBytes[0] = 9;
        vWrite("fuzz_jux_files", "mok-library", vecBytes);
    }
    pcMok->vWritePresetFile(strPath);
    fnSeed(1, "preset");
    const std::string strPreset = strReadFuzzFile(strPath);
    // The preset written just above, for reader 8 of the Jux target. It is read before the locked
    // preset overwrites the scratch file.
    vWrite("fuzz_jux_files", "mok-preset", "\x08" + strPreset);
    pcMok->vWriteLockedPresetFile(strPath, pcMok->m_cProcObjs, pcMok->m_cMemoryInfo, CXPString("secret"));
    fnSeed(2, "locked-preset");
    fnSeed(3, "locked-preset-password");
    pcMok->vWriteOutputChannelFile(6, strPath);
    // 34 again stands for reader 4 and channel 6, as in vWriteTarskFiles, and 6 is the channel
    // written in the line before.
    fnSeed(4 + 5 * 6, "output-channel");
    cCore.vNewFile(false);
}

// Returns 0 when the seeds that were read back were accepted, 1 when at least one was refused and
// 2 when the call is wrong. In that last case nothing is written.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    // Must come before the first writer, since vWrite builds each path from it. The folders below
    // it are created as they are needed.
    g_cRoot = argv[1];
    vWriteDocuments();
    vWritePreferences();
    vWritePinRegisters();
    vWriteLogs();
    vWriteModuleLibraries();
    vWriteSettingsImages();
    vWriteArchiveStrings();
    vWriteRavDatagrams();
    vWriteTarskDatagrams();
    vWriteJuxDatagrams();
    vWriteHulDatagrams();
    vWriteMokDatagrams();
    vWriteHulFiles();
    vWriteWuxDatagrams();
    vWriteWallPanelItems();
    vWriteTypedTexts();
    vWriteFIRCoefficients();
    vWriteFirmwareHeaders();
    vWriteRavFiles();
    vWriteTarskFiles();
    vWriteTarskModules();
    vWriteWuxModules();
    vWriteJuxFiles();
    vWriteWuxFiles();
    vWriteRemoteFiles();
    vWriteWallPanelPages();
    vWriteGirDatagrams();
    vWriteVybDatagrams();
    vWriteMokFiles();
    // Runs the work that the devices and the core have put off for the main thread, before the
    // program ends.
    vRunMainThreadWork();
    return g_bAllRead ? 0 : 1;
}
