/*
 * Checks that a panel's graphs still match the device after its settings are replaced wholesale by
 * a preset, snapshot, reset, file or paste. One test body runs once per path, and GetParam() picks
 * the table row to try. A row holds a name, a channel, a step that prepares the source and a step
 * that replaces the settings. vExpectGraphsFollowPath takes that table, a function that builds the
 * device with its panel open, and the service queue.
 */
#include "core/CSnapshot.h"
#include "devices/ChannelMenuTags.h"
#include "devices/jux/JuxDeviceFixture.h"
#include "panels/GraphFreshness.h"
#include "panels/jux/CJuxControlPanel.h"

#include <memory>

using CJuxGraphRefreshTest = CGraphRefreshFixture<CJuxDeviceFixture>;

namespace
{
// Must equal the number of rows in the table below: the suite takes its indices 0 to 15 from this
// value, so a row added without raising it is not run.
constexpr size_t PATHS = 16;
class CJuxGraphRefreshPathTest : public CJuxGraphRefreshTest, public testing::WithParamInterface<size_t>
{
};
} // namespace

TEST_P(CJuxGraphRefreshPathTest, ThePathLeavesTheGraphsShowingTheSettings)
{
    using CJD = CJuxDevice;
    using Tags = ChannelMenuTags;
    const std::wstring strPreset = strPath("settings.juxpre");
    const std::wstring strLocked = strPath("settings.juxlpre");
    const std::wstring strOutput = strPath("output.juxopc");
    // Declared outside the table because the preparing step of the snapshot row fills it and the
    // replacing step reads it; both lambdas capture it by reference.
    std::unique_ptr<CSnapshotEntry> pcSnapshot;
    const auto fnStore = [](CJD& cDevice) { cDevice.vStorePreset(0); };
    // Builds either half of a paste row, since vPasteSettings takes the copy tags as well as the
    // paste tags. The returned lambda captures both numbers by value because it runs after this
    // call has ended.
    const auto fnMenu = [](uint32_t ulTag, uint32_t ulChannel)
    { return [ulTag, ulChannel](CJD& cDevice) { cDevice.vPasteSettings(ulTag, ulChannel); }; };
    vExpectGraphsFollowPath<CJD>(
        GetParam(), PATHS,
        {
            {"recall from the editor", 0, fnStore,
             [](CJD& cDevice) { vRunEditorCommand(cDevice, CJD::CODE_RECALL_PRESET); }},
            {"recall of a global preset", 0, fnStore, [](CJD& cDevice) { cDevice.vRecallPreset(0); }},
            {"recall reported by the unit", 0, fnStore, [](CJD& cDevice) { vReceiveRecallFromUnit(cDevice, 0); }},
            {"snapshot recall", 0, [&](CJD& cDevice) { pcSnapshot = cDevice.pcCreateSnapshot(); },
             [&](CJD& cDevice) { cDevice.vRecallSnapshot(*pcSnapshot); }},
            {"reset", 0, {}, [](CJD& cDevice) { cDevice.vResetSettings(); }},
            {"Force Flat of an input", 1, {}, [](CJD& cDevice) { cDevice.vResetChannelPEQ(1); }},
            {"Force Flat of an output", 9, {}, [](CJD& cDevice) { cDevice.vResetChannelPEQ(9); }},
            {"preset file", 0, [&](CJD& cDevice) { cDevice.vSavePresetFile(strPreset); },
             [&](CJD& cDevice) { cDevice.vLoadPresetFile(strPreset); }},
            {"locked-preset file", 0,
             [&](CJD& cDevice)
             { cDevice.vSaveLockedPresetFile(strLocked, cDevice.m_cProcObjs, cDevice.m_cMemoryInfo, "secret"); },
             [&](CJD& cDevice) { cDevice.vLoadLockedPresetFile(strLocked); }},
            {"output-channel file", 9, [&](CJD& cDevice) { cDevice.vSaveOutputChannelFile(9, strOutput); },
             [&](CJD& cDevice) { cDevice.vLoadOutputChannelFile(9, strOutput); }},
            {"paste device", 0, fnMenu(Tags::MENU_COPY_DEVICE, 0), fnMenu(Tags::MENU_PASTE_DEVICE, 0)},
            {"paste input", 1, fnMenu(Tags::MENU_COPY_INPUT_CHANNEL, 1), fnMenu(Tags::MENU_PASTE_INPUT_CHANNEL, 1)},
            {"paste input EQ", 1, fnMenu(Tags::MENU_COPY_INPUT_CHANNEL, 1), fnMenu(Tags::MENU_PASTE_INPUT_EQ, 1)},
            {"paste input DEQ", 1, fnMenu(Tags::MENU_COPY_INPUT_CHANNEL, 1), fnMenu(Tags::MENU_PASTE_INPUT_DEQ, 1)},
            {"paste output", 9, fnMenu(Tags::MENU_COPY_OUTPUT_CHANNEL, 9), fnMenu(Tags::MENU_PASTE_OUTPUT_CHANNEL, 9)},
            {"paste output EQ", 9, fnMenu(Tags::MENU_COPY_OUTPUT_CHANNEL, 9), fnMenu(Tags::MENU_PASTE_OUTPUT_EQ, 9)},
        },
        [this](uint32_t ulChannel) -> CJD&
        {
            CJuxDevice& cDevice = cAddJux();
            auto& cPanel = static_cast<CJuxControlPanel&>(*cDevice.pcGetControlPanel());
            // The DEQ page is opened before the row's channel is selected, so the selection is
            // made with that page showing.
            cPanel.vSetPage(CJuxControlPanel::PAGE_DEQ);
            cPanel.vSelectChannel(ulChannel);
            return cDevice;
        },
        m_cServices.cQueue());
}

INSTANTIATE_TEST_SUITE_P(EveryPathThatReplacesSettings, CJuxGraphRefreshPathTest, testing::Range<size_t>(0, PATHS));
