// Every processor family builds its editor only when a user first opens it: a document's devices that nobody
// looks at cost no editor, and an editor built late shows what changed before it existed.
#include "core/CCore.h"
#include "core/CFileSystemPath.h"
#include "devices/CDSPDevice.h"
#include "devices/hul/CHulDevice.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/mok/CMokDevice.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devices/wux/CWuxDevice.h"
#include "panels/CPagedEditorPanel.h"
#include "panels/hul/CHulControlPanel.h"
#include "panels/jux/CJuxControlPanel.h"
#include "panels/mok/CMokControlPanel.h"
#include "panels/tarsk/CTarskControlPanel.h"
#include "panels/wux/CWuxControlPanel.h"
#include "support/CScriptedServices.h"
#include "support/TestEnvironment.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
// A family's model and what its editor is asked: the sample rate it shows, the codes that turn a page and select
// a channel, and the page a locked unit's editor starts on where the family has one.
struct CLazyCase
{
    const char* pchFamily;
    uint32_t ulType;
    // Takes the base class so that one table can hold every family; the callable casts down to the
    // family's own device class.
    std::function<void(CDevice&, uint32_t)> fnSetUnitRate;
    std::function<uint32_t(CBaseControlPanel&)> fnShownRate;
    int32_t lPageCode;
    uint32_t ulPage;
    int32_t lChannelCode;
    uint32_t ulChannel;
    // Empty for a family without such a page, and the start page is then not checked.
    std::optional<uint32_t> oLockedPage;
};

// The cast inside is unchecked, so a row's TDevice must be the class the core creates for that
// row's type number.
template <class TDevice> std::function<void(CDevice&, uint32_t)> fnRateOf()
{
    // Writes the rate straight into the device's info, with no message sent, so setting it cannot
    // itself be what brings an editor into being.
    return [](CDevice& cDevice, uint32_t ulRate)
    { static_cast<TDevice&>(cDevice).m_cDeviceInfo.ulSampleRate = ulRate; };
}

template <class TPanel> std::function<uint32_t(CBaseControlPanel&)> fnShownRateOf()
{
    return [](CBaseControlPanel& cPanel) { return static_cast<TPanel&>(cPanel).ulGetSampleRate(); };
}

// Types 502 and 507 share their device and panel classes and differ here only in the locked page.
// Page codes and channel codes belong to each family: code 4 turns to page 4 on a Tarsk, while a
// Jux uses code 6 for page 6.
std::vector<CLazyCase> cCases()
{
    return {
        {"Tarsk", 502, fnRateOf<CTarskDevice>(), fnShownRateOf<CTarskControlPanel>(), 4, 4, 7, 12, std::nullopt},
        {"Tarsk preset-page model", 507, fnRateOf<CTarskDevice>(), fnShownRateOf<CTarskControlPanel>(), 4, 4, 7, 12,
         CTarskControlPanel::PAGE_LOCKED},
        {"Mok", 301, fnRateOf<CMokDevice>(), fnShownRateOf<CMokControlPanel>(), 4, 4, 7, 3, std::nullopt},
        {"Jux", 501, fnRateOf<CJuxDevice>(), fnShownRateOf<CJuxControlPanel>(), 6, 6, CJuxDevice::CODE_CHANNEL_SELECT,
         2, std::nullopt},
        {"Wux", 319, fnRateOf<CWuxDevice>(), fnShownRateOf<CWuxControlPanel>(), 3, 3, 1, 2, std::nullopt},
        {"Hul", 203, fnRateOf<CHulDevice>(), fnShownRateOf<CHulControlPanel>(), 1, 1, 3, 1, std::nullopt},
    };
}

class LazyEditorTest : public testing::Test
{
protected:
    // Ownership goes to the core, so the returned reference holds only as long as the core keeps
    // the device. The plain pointer is taken before the move, which leaves pcDevice empty.
    CDSPDevice& cAdd(uint32_t ulType)
    {
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(ulType, 0, "", "");
        auto* pcDSP = dynamic_cast<CDSPDevice*>(pcDevice.get());
        EXPECT_NE(pcDSP, nullptr);
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        return *pcDSP;
    }

    // A device-level command, as the editor's controls send it.
    void vCommand(const CDevice& cDevice, int32_t lCode, int32_t lObject, int32_t lIndex, int32_t lSubIndex,
                  int32_t lValue)
    {
        // The binding takes the object before the code, the reverse of this helper's own
        // parameters.
        CControlMessage cMessage(
            CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, lObject, lCode, lIndex, lSubIndex));
        cMessage.m_lValueKind = VALUE_FLAG;
        cMessage.m_lValue = lValue;
        std::vector<CXPRect> cRects;
        m_cCore.vHandleControlMessage(cMessage, cRects, nullptr, true, false, true);
    }

    // Declared before the core, so the scripted services exist when the core is constructed and
    // outlive it on destruction.
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
};

TEST_F(LazyEditorTest, ADeviceNeverShownBuildsNoEditorThroughItsLifeInADocument)
{
    for (const CLazyCase& cCase : cCases())
    {
        SCOPED_TRACE(cCase.pchFamily);
        CDSPDevice& cDevice = cAdd(cCase.ulType);
        // A device may return no snapshot; the recall is then skipped and the other steps still
        // run.
        std::unique_ptr<CSnapshotEntry> pcSnapshot = cDevice.pcCreateSnapshot();
        if (pcSnapshot)
            cDevice.vRecallSnapshot(*pcSnapshot);
        cDevice.vLockDevice(1234, 0);
        cDevice.vUnlockDevice();
        // Work the steps above queued must run before the check, or an editor built from the queue
        // would go unnoticed.
        m_cServices.cQueue().ulRunPending();
        // Asks for the panel without building it; pcGetControlPanel here would create the very
        // editor the test rules out.
        EXPECT_EQ(cDevice.pcGetBuiltPanel(), nullptr);
    }
    const std::wstring strPath = strUtf8ToWide(strMakeTestFolder("lazy") + "/lazy.qov");
    ASSERT_TRUE(m_cCore.bSaveFile(strPath));
    ASSERT_TRUE(m_cCore.bOpenFile(strPath));
    m_cServices.cQueue().ulRunPending();
    // Opening has to replace the devices rather than add to them: six cases give six devices,
    // where appending would give twelve.
    ASSERT_EQ(m_cCore.cGetDevices().size(), cCases().size());
    for (const std::unique_ptr<CDevice>& pcDevice : m_cCore.cGetDevices())
        EXPECT_EQ(dynamic_cast<CDSPDevice&>(*pcDevice).pcGetBuiltPanel(), nullptr) << pcDevice->m_ulDeviceType;
}

TEST_F(LazyEditorTest, AnEditorBuiltLateShowsTheRateLockAndNameOfBeforeAndThenItsPageAndChannel)
{
    for (const CLazyCase& cCase : cCases())
    {
        // Two rates, so an editor that showed one fixed rate would fail on at least one of them.
        for (const uint32_t ulRate : {48000u, 96000u})
        {
            SCOPED_TRACE(std::string(cCase.pchFamily) + " at " + std::to_string(ulRate));
            // A new device for each rate, since an editor can be built late only once per device.
            CDSPDevice& cDevice = cAdd(cCase.ulType);
            cCase.fnSetUnitRate(cDevice, ulRate);
            cDevice.m_strName = CXPString("Late " + std::to_string(ulRate));
            cDevice.vLockDevice(1234, 0);
            m_cServices.cQueue().ulRunPending();
            // Guards the premise: had the rate, name or lock already built the editor, the checks
            // below would say nothing about a late one.
            ASSERT_EQ(cDevice.pcGetBuiltPanel(), nullptr);

            // This first request builds the editor, after the rate, name and lock were set.
            CBaseControlPanel* pcPanel = cDevice.pcGetControlPanel();
            ASSERT_NE(pcPanel, nullptr);
            EXPECT_EQ(cDevice.pcGetBuiltPanel(), pcPanel);
            EXPECT_EQ(pcPanel->ulGetPanelID(), cDevice.ulGetPanelID());
            EXPECT_EQ(cCase.fnShownRate(*pcPanel), ulRate);
            EXPECT_NE(pcPanel->strGetTitle().strGetString().find("Late " + std::to_string(ulRate)), std::string::npos);
            auto& cPaged = static_cast<CPagedEditorPanel&>(*pcPanel);
            if (cCase.oLockedPage)
            {
                EXPECT_EQ(cPaged.ulGetCurrentPage(), *cCase.oLockedPage);
            }

            // The device is still locked here, yet the editor is expected to turn its page.
            vCommand(cDevice, cCase.lPageCode, 0, 0, 0, 1);
            m_cServices.cQueue().ulRunPending();
            EXPECT_EQ(cPaged.ulGetCurrentPage(), cCase.ulPage);
            const auto lChannel = static_cast<int32_t>(cCase.ulChannel);
            // The channel travels as both object and index: for a Tarsk that is code 7, object 12,
            // index 12, value 1.
            vCommand(cDevice, cCase.lChannelCode, lChannel, lChannel, 0, 1);
            m_cServices.cQueue().ulRunPending();
            EXPECT_EQ(cPaged.ulGetSelectedChannel(), cCase.ulChannel);
            // Still the same panel, so neither command made the device build another.
            EXPECT_EQ(cDevice.pcGetControlPanel(), pcPanel);
        }
    }
}
} // namespace
