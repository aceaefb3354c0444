#include "core/CSnapshot.h"
#include "devices/tarsk/TarskDeviceFixture.h"
#include "panels/GraphFreshness.h"
#include "panels/tarsk/CTarskControlPanel.h"

#include <memory>

using CTarskGraphRefreshTest = CGraphRefreshFixture<CTarskDeviceFixture>;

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
    vExpectGraphsFollowEveryPath<CTD>(
        {
            {"recall from the editor", 0, fnStore, [](CTD& cDevice) { cDevice.vRecallPresetFromPanel(0); }},
            {"recall of a global preset", 0, fnStore, [](CTD& cDevice) { cDevice.vRecallPreset(0); }},
            {"recall reported by the unit", 0, fnStore, [](CTD& cDevice) { vReceiveRecallFromUnit(cDevice, 0); }},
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
            {"paste output EQ", 3, fnMenu(CTD::MENU_COPY_OUTPUT_CHANNEL, 3),
             fnMenu(CTD::MENU_PASTE_OUTPUT_CHANNEL_EQ, 3)},
        },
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
