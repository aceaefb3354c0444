#include "core/CSnapshot.h"
#include "devices/CommsMessageIDs.h"
#include "devices/TestFileFolder.h"
#include "devices/rav/RavDeviceFixture.h"
#include "panels/GraphFreshness.h"
#include "panels/rav/CRavControlPanel.h"

#include <functional>
#include <gmock/gmock.h>
#include <memory>
#include <thread>

using testing::IsEmpty;

namespace
{
class CRavGraphRefreshTest : public CRavDeviceFixture, public CTestFileFolder
{
protected:
    CRavGraphRefreshTest() : CTestFileFolder("rav-graph-refresh") {}
};

// A path that replaces settings under the editor: what it keeps of the settings before the graphs move away from
// them, and how it brings them back. The EQ and DEQ pages show the channel.
struct RavGraphPath
{
    const char* pchName;
    uint32_t ulChannel;
    std::function<void(CRavDevice&)> fnKeep;
    std::function<void(CRavDevice&)> fnReplace;
};
} // namespace

TEST_F(CRavGraphRefreshTest, EveryPathThatReplacesSettingsLeavesTheGraphsShowingThem)
{
    using CRD = CRavDevice;
    const std::wstring strPreset = strPath("settings.pre");
    const std::wstring strLocked = strPath("settings.lpre");
    const std::wstring strOutput = strPath("output.opc");
    std::unique_ptr<CSnapshotEntry> pcSnapshot;
    const auto fnStore = [](CRD& cDevice) { cDevice.vStorePreset(0); };
    const auto fnCopy = [](uint32_t ulCommand, uint32_t ulChannel)
    { return [ulCommand, ulChannel](CRD& cDevice) { cDevice.vPasteSettings(ulCommand, ulChannel); }; };
    const std::vector<RavGraphPath> vecPaths = {
        {"recall from the editor", 0, fnStore, [](CRD& cDevice) { cDevice.vRecallPreset(0); }},
        {"recall reported by the unit", 0, fnStore,
         [](CRD& cDevice)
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
        {"paste device", 0, fnCopy(CRD::COPY_DEVICE, 0), fnCopy(CRD::PASTE_DEVICE, 0)},
        {"paste input", 1, fnCopy(CRD::COPY_INPUT, 1), fnCopy(CRD::PASTE_INPUT, 1)},
        {"paste input EQ", 1, fnCopy(CRD::COPY_INPUT, 1), fnCopy(CRD::PASTE_INPUT_EQ, 1)},
        {"paste input DEQ", 1, fnCopy(CRD::COPY_INPUT, 1), fnCopy(CRD::PASTE_INPUT_DEQ, 1)},
        {"paste output", 5, fnCopy(CRD::COPY_OUTPUT, 5), fnCopy(CRD::PASTE_OUTPUT, 5)},
        {"paste output EQ", 5, fnCopy(CRD::COPY_OUTPUT, 5), fnCopy(CRD::PASTE_OUTPUT_EQ, 5)},
        {"paste output DEQ", 5, fnCopy(CRD::COPY_OUTPUT, 5), fnCopy(CRD::PASTE_OUTPUT_DEQ, 5)},
    };
    for (const RavGraphPath& cPath : vecPaths)
    {
        SCOPED_TRACE(cPath.pchName);
        // A 48 kHz model, whose DEQ page shows.
        CRavDevice& cDevice = cAddRav(RAV_6_OUTPUTS);
        auto& cPanel = static_cast<CRavControlPanel&>(*cDevice.pcGetControlPanel());
        cPanel.vSetSize(CXPRect{0, 0, 840, 700});
        cPanel.vSetPage(CRavControlPanel::PAGE_DEQ);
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

// An editor not built yet has no graphs to refresh: a recall reported by the unit builds none.
TEST_F(CRavGraphRefreshTest, ARecallBeforeTheEditorIsBuiltBuildsNone)
{
    CRavDevice& cDevice = cAddRav(RAV_6_OUTPUTS);
    cDevice.vStorePreset(0);
    const uint32_t ulPreset = 0;
    {
        std::lock_guard cLock(cDevice.m_cMutex);
        cDevice.vHandleDeviceMessage(RECALL_PRESET, sizeof(ulPreset), reinterpret_cast<const uint8_t*>(&ulPreset));
    }
    m_cServices.cQueue().ulRunPending();
    EXPECT_EQ(CRavControlPanel::ulGetLivePanelCount(), 0u);
}
