/*
 * Checks that, however a device's settings are replaced, the graphs on its panel end up showing
 * the new ones. One parameterised test hands the shared path check a table whose rows hold a name,
 * a channel, an optional preparing step and the step that replaces the settings. A builder
 * supplies the device with its panel already on the right page and channel and its graphs loaded.
 * The test's parameter goes in as the row number, so the paths run as separate tests.
 */
#include "core/CSnapshot.h"
#include "devices/CFilterDynObj.h"
#include "devices/wux/WuxDeviceFixture.h"
#include "panels/GraphFreshness.h"
#include "panels/wux/CWuxControlPanel.h"

#include <memory>

using CWuxGraphRefreshTest = CGraphRefreshFixture<CWuxDeviceFixture>;

namespace
{
// Has to equal the number of rows in the table below: it goes to the check beside the row number
// and also ends the parameter range, which runs from 0 to 14.
constexpr size_t PATHS = 15;
class CWuxGraphRefreshPathTest : public CWuxGraphRefreshTest, public testing::WithParamInterface<size_t>
{
};
} // namespace

TEST_P(CWuxGraphRefreshPathTest, ThePathLeavesTheGraphsShowingTheSettings)
{
    using CWD = CWuxDevice;
    const std::wstring strPreset = strPath("settings.wuxpre");
    const std::wstring strLocked = strPath("settings.wuxlpre");
    const std::wstring strOutput = strPath("output.wuxopc");
    // Filled by the first step of the snapshot row and dereferenced by the second. Both capture it
    // by reference, so it is declared out here, where it outlives them.
    std::unique_ptr<CSnapshotEntry> pcSnapshot;
    const auto fnStore = [](CWD& cDevice) { cDevice.vStorePreset(0); };
    const auto fnMenu = [](uint32_t ulTag, uint32_t ulChannel)
    { return [ulTag, ulChannel](CWD& cDevice) { cDevice.vPasteSettings(ulTag, ulChannel); }; };
    vExpectGraphsFollowPath<CWD>(
        GetParam(), PATHS,
        {
            {"recall from the editor", 0, fnStore, [](CWD& cDevice) { cDevice.vRecallPanelPreset(0); }},
            {"recall reported by the unit", 0, fnStore, [](CWD& cDevice) { vReceiveRecallFromUnit(cDevice, 0); }},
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
                 // The locked file is built from the bytes of the ordinary one, so that one has to
                 // be written first. The name written next must stay the one in strLocked, which
                 // the loading step opens.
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
        },
        [this](uint32_t ulChannel) -> CWD&
        {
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
            // The reload comes after the bands, the page and the channel are set, so the graphs
            // start from the very state that the path then replaces.
            cPanel.vSetPage(CWuxControlPanel::VIEW_DEQ);
            cPanel.vSelectChannel(ulChannel);
            cPanel.vReloadGraphs();
            return cDevice;
        },
        m_cServices.cQueue());
}

INSTANTIATE_TEST_SUITE_P(EveryPathThatReplacesSettings, CWuxGraphRefreshPathTest, testing::Range<size_t>(0, PATHS));
