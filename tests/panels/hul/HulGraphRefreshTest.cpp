#include "devices/TestFileFolder.h"
#include "devices/hul/HulDeviceFixture.h"
#include "panels/GraphFreshness.h"
#include "panels/hul/CHulControlPanel.h"

#include <functional>
#include <gmock/gmock.h>
#include <memory>

using testing::IsEmpty;

constexpr int32_t RECALL_SELECTED = 9;

namespace
{
class CHulGraphRefreshTest : public CHulDeviceFixture, public CTestFileFolder
{
protected:
    CHulGraphRefreshTest() : CTestFileFolder("hul-graph-refresh") {}
};

// A path that replaces settings under the editor: what it keeps of the settings before the graphs move away from
// them, and how it brings them back. The EQ and DEQ pages show the channel.
struct HulGraphPath
{
    const char* pchName;
    uint32_t ulChannel;
    std::function<void(CHulDevice&)> fnKeep;
    std::function<void(CHulDevice&)> fnReplace;
};
} // namespace

TEST_F(CHulGraphRefreshTest, EveryPathThatReplacesSettingsLeavesTheGraphsShowingThem)
{
    using CHD = CHulDevice;
    const std::wstring strPreset = strPath("settings.hulpre");
    const std::wstring strLocked = strPath("settings.hullpre");
    const std::wstring strOutput = strPath("output.hulopc");
    const auto fnMenu = [](uint32_t ulTag, uint32_t ulChannel)
    { return [ulTag, ulChannel](CHD& cDevice) { cDevice.vPasteSettings(ulTag, ulChannel); }; };
    const std::vector<HulGraphPath> vecPaths = {
        {"recall from the editor", 0, [](CHD& cDevice) { cDevice.vStoreSelectedPreset(); },
         [](CHD& cDevice)
         {
             // The Presets page's Recall button, on the selected preset.
             CControlMessage cRecall(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID),
                                                     CControlBinding::CHANNEL_DEVICE, 0, RECALL_SELECTED, 0, 0));
             cRecall.m_lValueKind = VALUE_FLAG;
             cRecall.m_lValue = 1;
             std::lock_guard cLock(cDevice.m_cMutex);
             cDevice.vSetParameter(cRecall, true, false);
         }},
        {"preset file", 0, [&](CHD& cDevice) { cDevice.vSavePresetFile(strPreset); },
         [&](CHD& cDevice) { cDevice.vLoadPresetFile(strPreset); }},
        {"locked-preset file", 0,
         [&](CHD& cDevice)
         { cDevice.vSaveLockedPresetFile(strLocked, cDevice.m_cProcObjs, cDevice.m_cMemoryInfo, "secret"); },
         [&](CHD& cDevice) { cDevice.vLoadLockedPresetFile(strLocked); }},
        {"output-channel file", 5, [&](CHD& cDevice) { cDevice.vSaveOutputChannelFile(5, strOutput); },
         [&](CHD& cDevice) { cDevice.vLoadOutputChannelFile(5, strOutput); }},
        {"paste device", 0, fnMenu(CHD::HUL_MENU_COPY_DEVICE, 0), fnMenu(CHD::HUL_MENU_PASTE_DEVICE, 0)},
        {"paste input", 1, fnMenu(CHD::HUL_MENU_COPY_INPUT_CHANNEL, 1), fnMenu(CHD::HUL_MENU_PASTE_INPUT_CHANNEL, 1)},
        {"paste input EQ", 1, fnMenu(CHD::HUL_MENU_COPY_INPUT_CHANNEL, 1),
         fnMenu(CHD::HUL_MENU_PASTE_INPUT_CHANNEL_EQ, 1)},
        {"paste output", 5, fnMenu(CHD::HUL_MENU_COPY_OUTPUT_CHANNEL, 5),
         fnMenu(CHD::HUL_MENU_PASTE_OUTPUT_CHANNEL, 5)},
        {"paste output EQ", 5, fnMenu(CHD::HUL_MENU_COPY_OUTPUT_CHANNEL, 5),
         fnMenu(CHD::HUL_MENU_PASTE_OUTPUT_CHANNEL_EQ, 5)},
    };
    for (const HulGraphPath& cPath : vecPaths)
    {
        SCOPED_TRACE(cPath.pchName);
        CHulDevice& cDevice = cAddHul();
        auto& cPanel = static_cast<CHulControlPanel&>(*cDevice.pcGetControlPanel());
        cPanel.vSetPage(CHulControlPanel::PAGE_DEQ);
        cPanel.vSelectChannel(cPath.ulChannel);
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
