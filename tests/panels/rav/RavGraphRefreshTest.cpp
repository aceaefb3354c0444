/*
 * Checks that a device editor's graphs still match its settings after a path replaces those
 * settings as a whole. One parameterized test runs once per row of a table; a row names the path,
 * the channel to show, an optional step that captures settings beforehand, and the step that puts
 * them back or resets them. A factory lambda supplies a device whose panel is already showing the
 * DEQ page. A separate test covers a device whose panel was never requested.
 */
#include "core/CSnapshot.h"
#include "devices/rav/RavDeviceFixture.h"
#include "panels/GraphFreshness.h"
#include "panels/rav/CRavControlPanel.h"

#include <memory>

using CRavGraphRefreshTest = CGraphRefreshFixture<CRavDeviceFixture>;

namespace
{
// Must equal the number of rows in the table below, because the parameter range is built from it:
// a row added without raising it gets no test instance.
constexpr size_t PATHS = 16;
class CRavGraphRefreshPathTest : public CRavGraphRefreshTest, public testing::WithParamInterface<size_t>
{
};
} // namespace

TEST_P(CRavGraphRefreshPathTest, ThePathLeavesTheGraphsShowingTheSettings)
{
    using CRD = CRavDevice;
    const std::wstring strPreset = strPath("settings.pre");
    const std::wstring strLocked = strPath("settings.lpre");
    const std::wstring strOutput = strPath("output.opc");
    // Empty until the snapshot row's first step fills it; its second step dereferences it, so the
    // two must run in that order.
    std::unique_ptr<CSnapshotEntry> pcSnapshot;
    const auto fnStore = [](CRD& cDevice) { cDevice.vStorePreset(0); };
    // Captures by value, since the returned lambda runs after these parameters are gone. The [&]
    // lambdas below refer to locals of the test body and must not outlive it.
    const auto fnMenu = [](uint32_t ulCommand, uint32_t ulChannel)
    { return [ulCommand, ulChannel](CRD& cDevice) { cDevice.vPasteSettings(ulCommand, ulChannel); }; };
    // Parameter 10, for example, picks "paste input": copy channel 1, then paste to channel 1.
    // Rows with {} need nothing captured first.
    vExpectGraphsFollowPath<CRD>(
        GetParam(), PATHS,
        {
            {"recall from the editor", 0, fnStore, [](CRD& cDevice) { cDevice.vRecallPreset(0); }},
            {"recall reported by the unit", 0, fnStore, [](CRD& cDevice) { vReceiveRecallFromUnit(cDevice, 0); }},
            {"snapshot recall", 0, [&](CRD& cDevice) { pcSnapshot = cDevice.pcCreateSnapshot(); },
             [&](CRD& cDevice) { cDevice.vRecallSnapshot(*pcSnapshot); }},
            {"reset", 0, {}, [](CRD& cDevice) { cDevice.vResetSettings(); }},
            {"Force Flat of an input", 1, {}, [](CRD& cDevice) { cDevice.vResetChannelPEQ(1); }},
            {"Force Flat of an output", 5, {}, [](CRD& cDevice) { cDevice.vResetChannelPEQ(5); }},
            {"preset file", 0, [&](CRD& cDevice) { cDevice.vWritePresetFile(strPreset); },
             [&](CRD& cDevice) { cDevice.vReadPresetFile(strPreset); }},
            {"locked-preset file", 0,
             [&](CRD& cDevice)
             { cDevice.vWriteLockedPresetFile(strLocked, cDevice.m_cProcObjs, cDevice.m_cMemoryInfo, "secret"); },
             [&](CRD& cDevice) { cDevice.vReadLockedPresetFile(strLocked); }},
            {"output-channel file", 5, [&](CRD& cDevice) { cDevice.vWriteOutputChannelFile(5, strOutput); },
             [&](CRD& cDevice) { cDevice.vReadOutputChannelFile(5, strOutput); }},
            {"paste device", 0, fnMenu(CRD::MENU_COPY_DEVICE, 0), fnMenu(CRD::MENU_PASTE_DEVICE, 0)},
            {"paste input", 1, fnMenu(CRD::MENU_COPY_INPUT_CHANNEL, 1), fnMenu(CRD::MENU_PASTE_INPUT_CHANNEL, 1)},
            {"paste input EQ", 1, fnMenu(CRD::MENU_COPY_INPUT_CHANNEL, 1), fnMenu(CRD::MENU_PASTE_INPUT_EQ, 1)},
            {"paste input DEQ", 1, fnMenu(CRD::MENU_COPY_INPUT_CHANNEL, 1), fnMenu(CRD::MENU_PASTE_INPUT_DEQ, 1)},
            {"paste output", 5, fnMenu(CRD::MENU_COPY_OUTPUT_CHANNEL, 5), fnMenu(CRD::MENU_PASTE_OUTPUT_CHANNEL, 5)},
            {"paste output EQ", 5, fnMenu(CRD::MENU_COPY_OUTPUT_CHANNEL, 5), fnMenu(CRD::MENU_PASTE_OUTPUT_EQ, 5)},
            {"paste output DEQ", 5, fnMenu(CRD::MENU_COPY_OUTPUT_CHANNEL, 5), fnMenu(CRD::MENU_PASTE_OUTPUT_DEQ, 5)},
        },
        [this](uint32_t ulChannel) -> CRD&
        {
            // A 48 kHz model, whose DEQ page shows; the page takes the channel once it shows.
            CRavDevice& cDevice = cAddRav(RAV_6_OUTPUTS);
            // The cast is unchecked, so the device made here must be one whose panel is a
            // CRavControlPanel.
            auto& cPanel = static_cast<CRavControlPanel&>(*cDevice.pcGetControlPanel());
            cPanel.vSetSize(CXPRect{0, 0, 840, 700});
            cPanel.vSetPage(CRavControlPanel::PAGE_DEQ);
            cPanel.vSelectChannel(ulChannel);
            return cDevice;
        },
        m_cServices.cQueue());
}

// Range excludes its end, so the indices run from 0 to 15.
INSTANTIATE_TEST_SUITE_P(EveryPathThatReplacesSettings, CRavGraphRefreshPathTest, testing::Range<size_t>(0, PATHS));

// An editor not built yet has no graphs to refresh: a recall reported by the unit builds none.
TEST_F(CRavGraphRefreshTest, ARecallBeforeTheEditorIsBuiltBuildsNone)
{
    CRavDevice& cDevice = cAddRav(RAV_6_OUTPUTS);
    cDevice.vStorePreset(0);
    vReceiveRecallFromUnit(cDevice, 0);
    // Drains the queue before counting, so that a panel built by deferred work would be noticed
    // too.
    m_cServices.cQueue().ulRunPending();
    EXPECT_EQ(CRavControlPanel::ulGetLivePanelCount(), 0u);
}
