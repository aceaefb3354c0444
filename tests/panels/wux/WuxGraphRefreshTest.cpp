#include "core/CSnapshot.h"
#include "devices/CFilterDynObj.h"
#include "devices/CommsMessageIDs.h"
#include "devices/TestFileFolder.h"
#include "devices/wux/WuxDeviceFixture.h"
#include "panels/GraphFreshness.h"
#include "panels/wux/CWuxControlPanel.h"

#include <functional>
#include <gmock/gmock.h>
#include <memory>
#include <thread>

using testing::IsEmpty;

namespace
{
class CWuxGraphRefreshTest : public CWuxDeviceFixture, public CTestFileFolder
{
protected:
    CWuxGraphRefreshTest() : CTestFileFolder("wux-graph-refresh") {}
};

// A path that replaces settings under the editor: what it keeps of the settings before the graphs move away from
// them, and how it brings them back. The EQ and DEQ pages show the channel.
struct WuxGraphPath
{
    const char* pchName;
    uint32_t ulChannel;
    std::function<void(CWuxDevice&)> fnKeep;
    std::function<void(CWuxDevice&)> fnReplace;
};
} // namespace

TEST_F(CWuxGraphRefreshTest, EveryPathThatReplacesSettingsLeavesTheGraphsShowingThem)
{
    using CWD = CWuxDevice;
    const std::wstring strPreset = strPath("settings.wuxpre");
    const std::wstring strLocked = strPath("settings.wuxlpre");
    const std::wstring strOutput = strPath("output.wuxopc");
    std::unique_ptr<CSnapshotEntry> pcSnapshot;
    const auto fnStore = [](CWD& cDevice) { cDevice.vStorePreset(0); };
    const auto fnMenu = [](uint32_t ulTag, uint32_t ulChannel)
    { return [ulTag, ulChannel](CWD& cDevice) { cDevice.vPasteSettings(ulTag, ulChannel); }; };
    const std::vector<WuxGraphPath> vecPaths = {
        {"recall from the editor", 0, fnStore, [](CWD& cDevice) { cDevice.vRecallSelectedPreset(); }},
        {"recall reported by the unit", 0, fnStore,
         [](CWD& cDevice)
         {
             // As the connection's read handler delivers it: on its own thread, under the device's mutex.
             std::thread(
                 [&cDevice]
                 {
                     const uint32_t ulPreset = 0;
                     std::lock_guard cLock(cDevice.m_cMutex);
                     cDevice.vHandleDeviceMessage(RECALL_PRESET, sizeof(ulPreset),
                                                  reinterpret_cast<const uint8_t*>(&ulPreset));
                 })
                 .join();
         }},
        {"snapshot recall", 0, [&](CWD& cDevice) { pcSnapshot = cDevice.pcCreateSnapshot(); },
         [&](CWD& cDevice) { cDevice.vRecallSnapshot(*pcSnapshot); }},
        {"reset", 0, {}, [](CWD& cDevice) { cDevice.vResetSettings(); }},
        {"Force Flat of an input", 1, {}, [](CWD& cDevice) { cDevice.vResetChannelPEQ(1); }},
        {"Force Flat of an output", 9, {}, [](CWD& cDevice) { cDevice.vResetChannelPEQ(9); }},
        {"preset file", 0, [&](CWD& cDevice) { cDevice.vSavePresetFile(strPreset); },
         [&](CWD& cDevice) { cDevice.vLoadPresetFile(strPreset); }},
        {"locked-preset file", 0,
         [&](CWD& cDevice)
         {
             cDevice.vSavePresetFile(strPreset);
             strWrittenFile("settings.wuxlpre", vecLockedPresetFrom(vecFile(strPreset)));
         },
         [&](CWD& cDevice) { cDevice.vLoadLockedPresetFile(strLocked); }},
        {"output-channel file", 9, [&](CWD& cDevice) { cDevice.vSaveOutputChannelFile(9, strOutput); },
         [&](CWD& cDevice) { cDevice.vLoadOutputChannelFile(9, strOutput); }},
        {"paste device", 0, fnMenu(CWD::MENU_COPY_DEVICE, 0), fnMenu(CWD::MENU_PASTE_DEVICE, 0)},
        {"paste input", 1, fnMenu(CWD::MENU_COPY_INPUT_CHANNEL, 1), fnMenu(CWD::MENU_PASTE_INPUT_CHANNEL, 1)},
        {"paste input EQ", 1, fnMenu(CWD::MENU_COPY_INPUT_CHANNEL, 1), fnMenu(CWD::MENU_PASTE_INPUT_EQ, 1)},
        {"paste input DEQ", 1, fnMenu(CWD::MENU_COPY_INPUT_CHANNEL, 1), fnMenu(CWD::MENU_PASTE_INPUT_DEQ, 1)},
        {"paste output", 9, fnMenu(CWD::MENU_COPY_OUTPUT_CHANNEL, 9), fnMenu(CWD::MENU_PASTE_OUTPUT_CHANNEL, 9)},
        {"paste output EQ", 9, fnMenu(CWD::MENU_COPY_OUTPUT_CHANNEL, 9), fnMenu(CWD::MENU_PASTE_OUTPUT_EQ, 9)},
    };
    for (const WuxGraphPath& cPath : vecPaths)
    {
        SCOPED_TRACE(cPath.pchName);
        CWuxDevice& cDevice = cAddWux();
        auto& cPanel = static_cast<CWuxControlPanel&>(*cDevice.pcGetControlPanel());
        // An input and an output with bands added, as the user adds them: a new unit's channels have none.
        const auto fnAddBands = [](auto& acBands)
        {
            for (uint32_t ulBand = 0; ulBand < 2; ++ulBand)
            {
                acBands[ulBand].vSetBandStatus(CFilterDynObj::BAND_IN_USE);
                acBands[ulBand].vSetBandPosition(ulBand);
            }
        };
        fnAddBands(cDevice.m_cProcObjs.m_acInputs[1].m_acEQ);
        fnAddBands(cDevice.m_cProcObjs.m_acOutputs[1].m_acEQ);
        cPanel.vSetPage(CWuxControlPanel::VIEW_DEQ);
        cPanel.vSelectChannel(cPath.ulChannel);
        cPanel.vReloadGraphs();
        if (cPath.fnKeep)
            cPath.fnKeep(cDevice);
        CGraphFreshness cGraphs(cPanel);
        cGraphs.vMoveAndSettle();
        cPath.fnReplace(cDevice);
        m_cServices.cQueue().ulRunPending();
        const CGraphFreshness::CComparison cComparison = cGraphs.cCompare();
        EXPECT_THAT(cComparison.vecStale, IsEmpty());
        EXPECT_GT(cComparison.ulChanged, 0u);
    }
}
