#include "core/CSnapshot.h"
#include "devices/CommsMessageIDs.h"
#include "devices/TestFileFolder.h"
#include "devices/tarsk/TarskDeviceFixture.h"
#include "panels/GraphFreshness.h"
#include "panels/tarsk/CTarskControlPanel.h"

#include <functional>
#include <gmock/gmock.h>
#include <memory>
#include <thread>

using testing::IsEmpty;

namespace
{
class CTarskGraphRefreshTest : public CTarskDeviceFixture, public CTestFileFolder
{
protected:
    CTarskGraphRefreshTest() : CTestFileFolder("tarsk-graph-refresh") {}
};

// A path that replaces settings under the editor: what it keeps of the settings before the graphs move away from
// them, and how it brings them back. The EQ page shows the output.
struct TarskGraphPath
{
    const char* pchName;
    uint32_t ulOutput;
    std::function<void(CTarskDevice&)> fnKeep;
    std::function<void(CTarskDevice&)> fnReplace;
};

} // namespace

TEST_F(CTarskGraphRefreshTest, EveryPathThatReplacesSettingsLeavesTheGraphsShowingThem)
{
    using CTD = CTarskDevice;
    const std::wstring strPreset = strPath("settings.tarskpre");
    const std::wstring strLocked = strPath("settings.tarsklpre");
    const std::wstring strOutput = strPath("output.pelmoopc");
    std::unique_ptr<CSnapshotEntry> pcSnapshot;
    const auto fnStore = [](CTD& cDevice) { cDevice.vStorePreset(0); };
    const auto fnMenu = [](uint32_t ulTag, uint32_t ulOutput)
    { return [ulTag, ulOutput](CTD& cDevice) { cDevice.vPasteSettings(ulTag, ulOutput); }; };
    const std::vector<TarskGraphPath> vecPaths = {
        {"recall from the editor", 0, fnStore, [](CTD& cDevice) { cDevice.vRecallPresetFromPanel(0); }},
        {"recall of a global preset", 0, fnStore, [](CTD& cDevice) { cDevice.vRecallPreset(0); }},
        {"recall reported by the unit", 0, fnStore,
         [](CTD& cDevice)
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
        {"snapshot recall", 0, [&](CTD& cDevice) { pcSnapshot = cDevice.pcCreateSnapshot(); },
         [&](CTD& cDevice) { cDevice.vRecallSnapshot(*pcSnapshot); }},
        {"reset", 0, {}, [](CTD& cDevice) { cDevice.vResetSettings(); }},
        {"Force Flat", 3, {}, [](CTD& cDevice) { cDevice.vResetChannelPEQ(3); }},
        {"preset file", 0, [&](CTD& cDevice) { cDevice.vWritePresetFile(strPreset); },
         [&](CTD& cDevice) { cDevice.vReadPresetFile(strPreset); }},
        {"locked-preset file", 0,
         [&](CTD& cDevice)
         {
             cDevice.vWritePresetFile(strPreset);
             strWrittenFile("settings.tarsklpre", vecLockedPresetFrom(vecFile(strPreset)));
         },
         [&](CTD& cDevice) { cDevice.vReadLockedPresetFile(strLocked); }},
        {"output-channel file", 3, [&](CTD& cDevice) { cDevice.vWriteOutputChannelFile(3, strOutput); },
         [&](CTD& cDevice) { cDevice.vReadOutputChannelFile(3, strOutput); }},
        {"paste device", 0, fnMenu(CTD::MENU_COPY_DEVICE, 0), fnMenu(CTD::MENU_PASTE_DEVICE, 0)},
        {"paste output", 3, fnMenu(CTD::MENU_COPY_OUTPUT_CHANNEL, 3), fnMenu(CTD::MENU_PASTE_OUTPUT_CHANNEL, 3)},
        {"paste output EQ", 3, fnMenu(CTD::MENU_COPY_OUTPUT_CHANNEL, 3), fnMenu(CTD::MENU_PASTE_OUTPUT_CHANNEL_EQ, 3)},
    };
    for (const TarskGraphPath& cPath : vecPaths)
    {
        SCOPED_TRACE(cPath.pchName);
        CTarskDevice& cDevice = cAddTarsk();
        auto& cPanel = static_cast<CTarskControlPanel&>(*cDevice.pcGetControlPanel());
        cPanel.vSelectChannel(cPath.ulOutput);
        cPanel.vSetPage(CTarskControlPanel::PAGE_EQ);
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
