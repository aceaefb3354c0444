/*
 * Puts a Mok panel's graphs through sixteen ways of replacing the device's settings, from preset
 * recalls and files to menu pastes. The test parameter is a row number in one table, whose rows
 * hold a name, a channel, a preparing step that may be empty and the step that replaces the
 * settings. The shared vExpectGraphsFollowPath receives the table, a function that sets up a
 * device with its panel, and the main queue. Both steps of a row work on the same locals, so the
 * preparing step has to run first.
 */
#include "core/CSnapshot.h"
#include "devices/mok/MokDeviceFixture.h"
#include "panels/GraphFreshness.h"
#include "panels/mok/CMokControlPanel.h"

#include <memory>

using CMokGraphRefreshTest = CGraphRefreshFixture<CMokDeviceFixture>;

namespace
{
// Must equal the number of rows in the table below, because the instantiation generates the
// parameters 0 to 15 from it. A new row needs this raised with it.
constexpr size_t PATHS = 16;
class CMokGraphRefreshPathTest : public CMokGraphRefreshTest, public testing::WithParamInterface<size_t>
{
};
} // namespace

TEST_P(CMokGraphRefreshPathTest, ThePathLeavesTheGraphsShowingTheSettings)
{
    using CMD = CMokDevice;
    const std::wstring strPreset = strPath("settings.mokpre");
    const std::wstring strLocked = strPath("settings.moklpre");
    const std::wstring strOutput = strPath("output.mokopc");
    // Filled by the preparing step of the snapshot row and dereferenced by its replacing step.
    // Both capture it by reference, so it is declared out here to outlive them.
    std::unique_ptr<CSnapshotEntry> pcSnapshot;
    const auto fnStore = [](CMD& cDevice) { cDevice.vStorePreset(0); };
    // Builds a step that issues one menu command on one channel. The inner lambda copies both
    // arguments, since they are gone by the time the step runs.
    const auto fnMenu = [](uint32_t ulTag, uint32_t ulChannel)
    { return [ulTag, ulChannel](CMD& cDevice) { cDevice.vPasteSettings(ulTag, ulChannel); }; };
    vExpectGraphsFollowPath<CMD>(
        GetParam(), PATHS,
        {
            {"recall from the editor", 0, fnStore, [](CMD& cDevice) { cDevice.vRecallPresetFromPanel(0); }},
            {"recall of a global preset", 0, fnStore, [](CMD& cDevice) { cDevice.vRecallPreset(0); }},
            {"recall reported by the unit", 0, fnStore, [](CMD& cDevice) { vReceiveRecallFromUnit(cDevice, 0); }},
            {"snapshot recall", 0, [&](CMD& cDevice) { pcSnapshot = cDevice.pcCreateSnapshot(); },
             [&](CMD& cDevice) { cDevice.vRecallSnapshot(*pcSnapshot); }},
            {"reset", 0, {}, [](CMD& cDevice) { cDevice.vResetSettings(); }},
            {"Force Flat of an input", 1, {}, [](CMD& cDevice) { cDevice.vResetChannelPEQ(1); }},
            {"Force Flat of an output", 5, {}, [](CMD& cDevice) { cDevice.vResetChannelPEQ(5); }},
            {"preset file", 0, [&](CMD& cDevice) { cDevice.vWritePresetFile(strPreset); },
             [&](CMD& cDevice) { cDevice.vReadPresetFile(strPreset); }},
            {"locked-preset file", 0,
             [&](CMD& cDevice)
             { cDevice.vWriteLockedPresetFile(strLocked, cDevice.m_cProcObjs, cDevice.m_cMemoryInfo, "secret"); },
             [&](CMD& cDevice) { cDevice.vReadLockedPresetFile(strLocked); }},
            {"output-channel file", 5, [&](CMD& cDevice) { cDevice.vWriteOutputChannelFile(5, strOutput); },
             [&](CMD& cDevice) { cDevice.vReadOutputChannelFile(5, strOutput); }},
            {"paste device", 0, fnMenu(CMD::MENU_COPY_DEVICE, 0), fnMenu(CMD::MENU_PASTE_DEVICE, 0)},
            {"paste input", 1, fnMenu(CMD::MENU_COPY_INPUT_CHANNEL, 1), fnMenu(CMD::MENU_PASTE_INPUT_CHANNEL, 1)},
            {"paste input EQ", 1, fnMenu(CMD::MENU_COPY_INPUT_CHANNEL, 1), fnMenu(CMD::MENU_PASTE_INPUT_EQ, 1)},
            {"paste input DEQ", 1, fnMenu(CMD::MENU_COPY_INPUT_CHANNEL, 1), fnMenu(CMD::MENU_PASTE_INPUT_DEQ, 1)},
            {"paste output", 5, fnMenu(CMD::MENU_COPY_OUTPUT_CHANNEL, 5), fnMenu(CMD::MENU_PASTE_OUTPUT_CHANNEL, 5)},
            {"paste output EQ", 5, fnMenu(CMD::MENU_COPY_OUTPUT_CHANNEL, 5), fnMenu(CMD::MENU_PASTE_OUTPUT_EQ, 5)},
        },
        [this](uint32_t ulChannel) -> CMD&
        {
            // The panel exists, with the DEQ page open and the row's channel selected, before this
            // returns the device. The channel matters for rows such as "paste output", which works
            // on channel 5.
            CMokDevice& cDevice = cAddMok();
            auto& cPanel = static_cast<CMokControlPanel&>(*cDevice.pcGetControlPanel());
            cPanel.vSetPage(CMokControlPanel::PAGE_DEQ);
            cPanel.vSelectChannel(ulChannel);
            return cDevice;
        },
        m_cServices.cQueue());
}

// Gives each row a test of its own, so one path that fails doesn't hide the result of the others.
INSTANTIATE_TEST_SUITE_P(EveryPathThatReplacesSettings, CMokGraphRefreshPathTest, testing::Range<size_t>(0, PATHS));
