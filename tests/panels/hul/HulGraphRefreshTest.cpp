/*
 * Checks, one replacement path per test instance, that a Hul panel's graphs still match the
 * settings after those settings are replaced. A table pairs the step that puts settings away, by a
 * store, a file or a copy, with the step that brings them back. The test parameter selects the
 * row, and a factory supplies a device whose panel already stands on the DEQ page with the row's
 * channel selected.
 */
#include "devices/hul/HulDeviceFixture.h"
#include "panels/GraphFreshness.h"
#include "panels/hul/CHulControlPanel.h"

namespace
{
class CHulGraphRefreshTest : public CGraphRefreshFixture<CHulDeviceFixture>
{
protected:
    // The Presets page's Recall button.
    static constexpr int32_t RECALL_SELECTED = 9;
};
} // namespace

namespace
{
// Must equal the number of rows in the table below, because the suite is instantiated for 0 to
// PATHS - 1.
constexpr size_t PATHS = 9;
class CHulGraphRefreshPathTest : public CHulGraphRefreshTest, public testing::WithParamInterface<size_t>
{
};
} // namespace

// A Hul unit reports no recall of its own and keeps no snapshot, reset or Force Flat: its paths are the editor's
// recall, the files and the pastes.
TEST_P(CHulGraphRefreshPathTest, ThePathLeavesTheGraphsShowingTheSettings)
{
    using CHD = CHulDevice;
    const std::wstring strPreset = strPath("settings.hulpre");
    const std::wstring strLocked = strPath("settings.hullpre");
    const std::wstring strOutput = strPath("output.hulopc");
    // Copying and pasting both go through vPasteSettings, and the tag tells them apart. The values
    // are captured by copy because the returned lambda outlives this call.
    const auto fnMenu = [](uint32_t ulTag, uint32_t ulChannel)
    { return [ulTag, ulChannel](CHD& cDevice) { cDevice.vPasteSettings(ulTag, ulChannel); }; };
    vExpectGraphsFollowPath<CHD>(
        GetParam(), PATHS,
        {
            {"recall from the editor", 0, [](CHD& cDevice) { cDevice.vStoreSelectedPreset(); },
             [](CHD& cDevice) { vRunEditorCommand(cDevice, RECALL_SELECTED); }},
            {"preset file", 0, [&](CHD& cDevice) { cDevice.vSavePresetFile(strPreset); },
             [&](CHD& cDevice) { cDevice.vLoadPresetFile(strPreset); }},
            {"locked-preset file", 0,
             [&](CHD& cDevice)
             { cDevice.vSaveLockedPresetFile(strLocked, cDevice.m_cProcObjs, cDevice.m_cMemoryInfo, "secret"); },
             [&](CHD& cDevice) { cDevice.vLoadLockedPresetFile(strLocked); }},
            {"output-channel file", 5, [&](CHD& cDevice) { cDevice.vSaveOutputChannelFile(5, strOutput); },
             [&](CHD& cDevice) { cDevice.vLoadOutputChannelFile(5, strOutput); }},
            {"paste device", 0, fnMenu(CHD::HUL_MENU_COPY_DEVICE, 0), fnMenu(CHD::HUL_MENU_PASTE_DEVICE, 0)},
            {"paste input", 1, fnMenu(CHD::HUL_MENU_COPY_INPUT_CHANNEL, 1),
             fnMenu(CHD::HUL_MENU_PASTE_INPUT_CHANNEL, 1)},
            {"paste input EQ", 1, fnMenu(CHD::HUL_MENU_COPY_INPUT_CHANNEL, 1),
             fnMenu(CHD::HUL_MENU_PASTE_INPUT_CHANNEL_EQ, 1)},
            {"paste output", 5, fnMenu(CHD::HUL_MENU_COPY_OUTPUT_CHANNEL, 5),
             fnMenu(CHD::HUL_MENU_PASTE_OUTPUT_CHANNEL, 5)},
            {"paste output EQ", 5, fnMenu(CHD::HUL_MENU_COPY_OUTPUT_CHANNEL, 5),
             fnMenu(CHD::HUL_MENU_PASTE_OUTPUT_CHANNEL_EQ, 5)},
        },
        [this](uint32_t ulChannel) -> CHD&
        {
            // A newly added device gets its page first and its channel second, so the selection is
            // made with the DEQ page current.
            CHulDevice& cDevice = cAddHul();
            auto& cPanel = static_cast<CHulControlPanel&>(*cDevice.pcGetControlPanel());
            cPanel.vSetPage(CHulControlPanel::PAGE_DEQ);
            cPanel.vSelectChannel(ulChannel);
            return cDevice;
        },
        m_cServices.cQueue());
}

// Range excludes its end, so the instances are rows 0 to 8.
INSTANTIATE_TEST_SUITE_P(EveryPathThatReplacesSettings, CHulGraphRefreshPathTest, testing::Range<size_t>(0, PATHS));
