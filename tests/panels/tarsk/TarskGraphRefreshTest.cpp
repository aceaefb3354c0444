/*
 * Checks that a Tarsk device's graphs show the current settings after each way of replacing them.
 * A table row pairs an optional step that first keeps settings (in a preset, a snapshot, a file or
 * a copy) with the step that brings others in. The parameterised test binds both steps to itself
 * and hands them to the shared freshness check, along with a factory that adds a device and opens
 * its editor on the EQ page of the wanted output. The kept state lives in the test's files and
 * snapshot, so the keeping step has to run before the replacing one.
 */
#include "core/CSnapshot.h"
#include "devices/tarsk/TarskDeviceFixture.h"
#include "panels/GraphFreshness.h"
#include "panels/tarsk/CTarskControlPanel.h"

#include <cctype>
#include <memory>
#include <ostream>
#include <string>

namespace
{
using CTD = CTarskDevice;
// Declared ahead because a row's function pointers take the test, while the test class is itself
// parameterised on the row.
class CTarskGraphRefreshTest;

// A path that replaces the settings; its steps may use the test's files and snapshot.
struct CTarskPath
{
    // Also becomes the test's name once stripped to letters and digits, so two rows must still
    // differ after that.
    const char* pchName;
    // The rows that act on one output repeat this number, 3, inside their steps; change both
    // together.
    uint32_t ulChannel;
    // Null where nothing has to be kept first, as for a reset.
    void (*fnKeep)(CTD&, CTarskGraphRefreshTest&);
    void (*fnReplace)(CTD&, CTarskGraphRefreshTest&);
};

// GoogleTest finds this by the argument's namespace and prints the row's name instead of its raw
// bytes.
void PrintTo(const CTarskPath& cPath, std::ostream* pcOut)
{
    *pcOut << cPath.pchName;
}

// One path a test: each makes a device with its editor, which takes long under the sanitizers.
class CTarskGraphRefreshTest : public CGraphRefreshFixture<CTarskDeviceFixture>,
                               public testing::WithParamInterface<CTarskPath>
{
public:
    std::wstring strPreset() const { return strPath("settings.tarskpre"); }
    std::wstring strLocked() const { return strPath("settings.tarsklpre"); }
    std::wstring strOutput() const { return strPath("output.pelmoopc"); }
    // The preset file, and a locked-preset file of the same settings.
    void vWriteLockedPreset(CTD& cDevice) const
    {
        // Written first, because the locked file is built from this file's bytes.
        cDevice.vWritePresetFile(strPreset());
        strWrittenFile("settings.tarsklpre", vecLockedPresetFrom(vecFile(strPreset())));
    }

    // Kept here between the two steps, since captureless functions have nowhere of their own to
    // hold it.
    std::unique_ptr<CSnapshotEntry> m_pcSnapshot;
};

void vStore(CTD& cDevice, CTarskGraphRefreshTest&)
{
    cDevice.vStorePreset(0);
}

// The tag and output are template arguments so that each use is a plain function that fits the
// row's pointers.
template <uint32_t ulTag, uint32_t ulOutput> void vMenu(CTD& cDevice, CTarskGraphRefreshTest&)
{
    cDevice.vPasteSettings(ulTag, ulOutput);
}

const CTarskPath acPaths[] = {
    {"recall from the editor", 0, vStore,
     [](CTD& cDevice, CTarskGraphRefreshTest&) { cDevice.vRecallPresetFromPanel(0); }},
    {"recall of a global preset", 0, vStore, [](CTD& cDevice, CTarskGraphRefreshTest&) { cDevice.vRecallPreset(0); }},
    {"recall reported by the unit", 0, vStore,
     [](CTD& cDevice, CTarskGraphRefreshTest&) { vReceiveRecallFromUnit(cDevice, 0); }},
    {"snapshot recall", 0,
     [](CTD& cDevice, CTarskGraphRefreshTest& cTest) { cTest.m_pcSnapshot = cDevice.pcCreateSnapshot(); },
     [](CTD& cDevice, CTarskGraphRefreshTest& cTest) { cDevice.vRecallSnapshot(*cTest.m_pcSnapshot); }},
    {"reset", 0, nullptr, [](CTD& cDevice, CTarskGraphRefreshTest&) { cDevice.vResetSettings(); }},
    {"Force Flat", 3, nullptr, [](CTD& cDevice, CTarskGraphRefreshTest&) { cDevice.vResetChannelPEQ(3); }},
    {"preset file", 0, [](CTD& cDevice, CTarskGraphRefreshTest& cTest) { cDevice.vWritePresetFile(cTest.strPreset()); },
     [](CTD& cDevice, CTarskGraphRefreshTest& cTest) { cDevice.vReadPresetFile(cTest.strPreset()); }},
    {"locked-preset file", 0, [](CTD& cDevice, CTarskGraphRefreshTest& cTest) { cTest.vWriteLockedPreset(cDevice); },
     [](CTD& cDevice, CTarskGraphRefreshTest& cTest) { cDevice.vReadLockedPresetFile(cTest.strLocked()); }},
    {"output-channel file", 3,
     [](CTD& cDevice, CTarskGraphRefreshTest& cTest) { cDevice.vWriteOutputChannelFile(3, cTest.strOutput()); },
     [](CTD& cDevice, CTarskGraphRefreshTest& cTest) { cDevice.vReadOutputChannelFile(3, cTest.strOutput()); }},
    {"paste device", 0, vMenu<CTD::MENU_COPY_DEVICE, 0>, vMenu<CTD::MENU_PASTE_DEVICE, 0>},
    {"paste output", 3, vMenu<CTD::MENU_COPY_OUTPUT_CHANNEL, 3>, vMenu<CTD::MENU_PASTE_OUTPUT_CHANNEL, 3>},
    {"paste output EQ", 3, vMenu<CTD::MENU_COPY_OUTPUT_CHANNEL, 3>, vMenu<CTD::MENU_PASTE_OUTPUT_CHANNEL_EQ, 3>},
};
} // namespace

TEST_P(CTarskGraphRefreshTest, ThePathLeavesTheGraphsShowingTheSettings)
{
    const CTarskPath& cPath = GetParam();
    // The keeping step starts out empty and is filled below only if the row has one; a lambda
    // wrapped round a null pointer would look callable and fail when run.
    GraphRefreshPath<CTD> cRun{cPath.pchName, cPath.ulChannel, nullptr,
                               [this, &cPath](CTD& cDevice) { cPath.fnReplace(cDevice, *this); }};
    if (cPath.fnKeep != nullptr)
        cRun.fnKeep = [this, &cPath](CTD& cDevice) { cPath.fnKeep(cDevice, *this); };
    vExpectGraphsFollowEveryPath<CTD>(
        {cRun},
        [this](uint32_t ulOutput) -> CTD&
        {
            CTarskDevice& cDevice = cAddTarsk();
            auto& cPanel = static_cast<CTarskControlPanel&>(*cDevice.pcGetControlPanel());
            cPanel.vSelectChannel(ulOutput);
            cPanel.vSetPage(CTarskControlPanel::PAGE_EQ);
            return cDevice;
        },
        m_cServices.cQueue());
}

INSTANTIATE_TEST_SUITE_P(EveryPathThatReplacesSettings, CTarskGraphRefreshTest, testing::ValuesIn(acPaths),
                         [](const testing::TestParamInfo<CTarskPath>& cInfo)
                         {
                             // GoogleTest does not accept spaces or hyphens in a test name: "Force
                             // Flat" becomes "ForceFlat". The cast is needed because isalnum is
                             // undefined for negative char values.
                             std::string strName;
                             for (const char* pch = cInfo.param.pchName; *pch != 0; ++pch)
                                 if (std::isalnum(static_cast<unsigned char>(*pch)) != 0)
                                     strName += *pch;
                             return strName;
                         });
