// A file of a version the program does not read, opened in any family's reader of any kind, online with a simulated
// unit: one alert says why, nothing of the device changes and nothing goes to the unit.

#include "core/CXPArchive.h"
#include "devices/SimUnitDevice.h"
#include "devices/TestFileFolder.h"
#include "devices/hul/CHulDevice.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/mok/CMokDevice.h"
#include "devices/rav/CRavDevice.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devices/wux/CWuxDevice.h"
#include "devsim/CSimHulUnit.h"
#include "devsim/CSimMokUnit.h"
#include "devsim/CSimRavUnit.h"
#include "devsim/CSimTarskUnit.h"
#include "devsim/CSimWuxUnit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace
{
struct CUnreadVersionCase
{
    const char* pchName;
    uint32_t ulTypeCode;
    std::function<std::shared_ptr<void>(CSimUnit&)> fnUnit;
    // Opens the file as the user's action on that kind of file does, Shift held where bShift.
    std::function<void(CDevice&, const std::wstring&)> fnOpen;
    bool bShift = false;
};

void PrintTo(const CUnreadVersionCase& cCase, std::ostream* pcStream)
{
    *pcStream << cCase.pchName;
}

template <typename TSimUnit> std::shared_ptr<void> pcUnitOf(CSimUnit& cUnit)
{
    return std::make_shared<TSimUnit>(cUnit);
}

// The fleet makes the side of a Jux unit.
std::shared_ptr<void> pcFleetsSide(CSimUnit&)
{
    return {};
}

template <typename TDevice, typename F> std::function<void(CDevice&, const std::wstring&)> fnAs(F fnOpen)
{
    return [fnOpen](CDevice& cDevice, const std::wstring& strPath)
    { fnOpen(dynamic_cast<TDevice&>(cDevice), strPath); };
}

const std::vector<CUnreadVersionCase>& cCases()
{
    const auto fnRav = pcUnitOf<CSimRavUnit>;
    const auto fnTarsk = pcUnitOf<CSimTarskUnit>;
    const auto fnMok = pcUnitOf<CSimMokUnit>;
    const auto fnWux = pcUnitOf<CSimWuxUnit>;
    const auto fnHul = pcUnitOf<CSimHulUnit>;
    constexpr uint32_t WUX = CWuxDevice::WUX_TYPE;
    using S = const std::wstring&;
    static const std::vector<CUnreadVersionCase> cList{
        {"RavLibrary", 201, fnRav, fnAs<CRavDevice>([](CRavDevice& c, S s) { c.bReadLibraryFile(s); })},
        {"RavLockedPreset", 201, fnRav, fnAs<CRavDevice>([](CRavDevice& c, S s) { c.vReadLockedPresetFile(s); })},
        {"RavLockedPresetWithPassword", 201, fnRav,
         fnAs<CRavDevice>([](CRavDevice& c, S s) { c.bLoadRavLockedPresetFile(s); }), true},
        {"RavOutputChannel", 201, fnRav, fnAs<CRavDevice>([](CRavDevice& c, S s) { c.vReadOutputChannelFile(5, s); })},
        {"TarskLibrary", 502, fnTarsk, fnAs<CTarskDevice>([](CTarskDevice& c, S s) { c.bReadLibraryFile(s); })},
        {"TarskLockedPreset", 502, fnTarsk,
         fnAs<CTarskDevice>([](CTarskDevice& c, S s) { c.vReadLockedPresetFile(s); })},
        {"TarskLockedPresetWithPassword", 502, fnTarsk,
         fnAs<CTarskDevice>([](CTarskDevice& c, S s) { c.bLoadTarskLockedPresetFile(s); }), true},
        {"TarskOutputChannel", 502, fnTarsk,
         fnAs<CTarskDevice>([](CTarskDevice& c, S s) { c.vReadOutputChannelFile(1, s); })},
        {"MokLibrary", 301, fnMok, fnAs<CMokDevice>([](CMokDevice& c, S s) { c.bReadLibraryFile(s); })},
        {"MokLockedPreset", 301, fnMok, fnAs<CMokDevice>([](CMokDevice& c, S s) { c.vReadLockedPresetFile(s); })},
        {"MokLockedPresetWithPassword", 301, fnMok,
         fnAs<CMokDevice>([](CMokDevice& c, S s) { c.bLoadMokLockedPresetFile(s); }), true},
        {"MokOutputChannel", 301, fnMok, fnAs<CMokDevice>([](CMokDevice& c, S s) { c.vReadOutputChannelFile(5, s); })},
        {"MokRavLibrary", 301, fnMok, fnAs<CMokDevice>([](CMokDevice& c, S s) { c.bImportRavLibraryFile(s); })},
        {"MokRavOutputChannel", 301, fnMok,
         fnAs<CMokDevice>([](CMokDevice& c, S s) { c.vImportRavOutputChannelFile(5, s); })},
        {"MokPelmoOutputChannel", 301, fnMok,
         fnAs<CMokDevice>([](CMokDevice& c, S s) { c.vImportPelmoOutputChannelFile(5, s); })},
        {"JuxLibrary", 501, pcFleetsSide, fnAs<CJuxDevice>([](CJuxDevice& c, S s) { c.vLoadLibraryFile(s); })},
        {"JuxLockedPreset", 501, pcFleetsSide,
         fnAs<CJuxDevice>([](CJuxDevice& c, S s) { c.vLoadLockedPresetFile(s); })},
        {"JuxLockedPresetWithPassword", 501, pcFleetsSide,
         fnAs<CJuxDevice>([](CJuxDevice& c, S s) { c.bLoadLockedPresetWithPassword(s); }), true},
        {"JuxOutputChannel", 501, pcFleetsSide,
         fnAs<CJuxDevice>([](CJuxDevice& c, S s) { c.vLoadOutputChannelFile(9, s); })},
        {"JuxMokLibrary", 501, pcFleetsSide, fnAs<CJuxDevice>([](CJuxDevice& c, S s) { c.vImportMokLibraryFile(s); })},
        {"JuxMokOutputChannel", 501, pcFleetsSide,
         fnAs<CJuxDevice>([](CJuxDevice& c, S s) { c.vImportMokOutputChannelFile(9, s); })},
        {"WuxLibrary", WUX, fnWux, fnAs<CWuxDevice>([](CWuxDevice& c, S s) { c.vLoadLibraryFile(s); })},
        {"WuxLockedPreset", WUX, fnWux, fnAs<CWuxDevice>([](CWuxDevice& c, S s) { c.vLoadLockedPresetFile(s); })},
        {"WuxLockedPresetWithPassword", WUX, fnWux,
         fnAs<CWuxDevice>([](CWuxDevice& c, S s) { c.bLoadLockedPresetWithPassword(s); }), true},
        {"WuxOutputChannel", WUX, fnWux, fnAs<CWuxDevice>([](CWuxDevice& c, S s) { c.vLoadOutputChannelFile(9, s); })},
        {"WuxRavLibrary", WUX, fnWux, fnAs<CWuxDevice>([](CWuxDevice& c, S s) { c.vImportRavLibraryFile(s); })},
        {"WuxRavOutputChannel", WUX, fnWux,
         fnAs<CWuxDevice>([](CWuxDevice& c, S s) { c.vImportRavOutputChannelFile(9, s); })},
        {"HulLibrary", 226, fnHul, fnAs<CHulDevice>([](CHulDevice& c, S s) { c.bLoadLibraryFile(s); })},
        {"HulLockedPreset", 226, fnHul, fnAs<CHulDevice>([](CHulDevice& c, S s) { c.vLoadLockedPresetFile(s); })},
        {"HulLockedPresetWithPassword", 226, fnHul,
         fnAs<CHulDevice>([](CHulDevice& c, S s) { lLoadHulLockedPresetWithPassword(c, s); }), true},
        {"HulOutputChannel", 226, fnHul, fnAs<CHulDevice>([](CHulDevice& c, S s) { c.vLoadOutputChannelFile(2, s); })},
    };
    return cList;
}

// The device as a document keeps it: its settings and its presets.
ByteVector vecDocumentBytes(CDevice& cDevice)
{
    CXPArchive cArchive;
    cDevice.vSerialise(cArchive);
    uint32_t ulLength = 0;
    const std::unique_ptr<char[]> pchBytes = cArchive.pchGetContents(ulLength);
    return ByteVector(pchBytes.get(), pchBytes.get() + ulLength);
}

class CUnreadFileVersionsTest : public testing::TestWithParam<CUnreadVersionCase>,
                                protected CSimUnitDevice,
                                protected CTestFileFolder
{
protected:
    CUnreadFileVersionsTest() : CTestFileFolder("unread-versions") {}
    void TearDown() override { vStop(); }

    std::shared_ptr<void> m_pcUnit;
};
} // namespace

TEST_P(CUnreadFileVersionsTest, IsRefusedWithItsAlertLoadingAndSendingNothing)
{
    const CUnreadVersionCase& cCase = GetParam();
    std::string strError;
    ASSERT_TRUE(bStart(cCase.ulTypeCode, false, strError)) << strError;
    m_pcUnit = cCase.fnUnit(m_pcFleet->cUnit(0));
    m_pcDevice->vGoOnline(m_cCore.cGetIOContext(), 1);
    ASSERT_TRUE(bEventually([&] { return bIdle(); })) << "send";

    // Behind the archive word, a version word no reader reads; what follows would be read as the file's records.
    CByteBuilder cFile;
    cFile.cAddInt32(2).cAddInt32(7);
    for (int lWord = 0; lWord < 64; ++lWord)
        cFile.cAddInt32(1);
    const std::wstring strFile = strWrittenFile("unread", cFile.vecGetBytes());
    const ByteVector vecBefore = vecDocumentBytes(*m_pcDevice);
    uint64_t ulSentBefore = 0;
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        ulSentBefore = m_pcDevice->m_ulMessagesSent;
    }
    m_cServices.cWindow().m_bShiftKeyDown = cCase.bShift;

    cCase.fnOpen(*m_pcDevice, strFile);

    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
              std::vector<std::string>{"Load Failed - Unrecognised file version"});
    {
        std::lock_guard cLock(m_pcDevice->m_cMutex);
        EXPECT_TRUE(m_pcDevice->m_cMessageQueue.empty());
        EXPECT_EQ(m_pcDevice->m_pcOutstandingMessage, nullptr);
        EXPECT_EQ(m_pcDevice->m_ulMessagesSent, ulSentBefore);
    }
    EXPECT_EQ(vecDocumentBytes(*m_pcDevice), vecBefore);
}

INSTANTIATE_TEST_SUITE_P(Families, CUnreadFileVersionsTest, testing::ValuesIn(cCases()),
                         [](const testing::TestParamInfo<CUnreadVersionCase>& cInfo)
                         { return std::string(cInfo.param.pchName); });
