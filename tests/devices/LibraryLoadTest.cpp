#include "controls/CLibraryView.h"
#include "core/CCore.h"
#include "devices/DeviceTypeCodes.h"
#include "panels/CPagedEditorPanel.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

#include <vector>

// A module chosen in an editor's library view: once it is loaded the view is closed and the row that took the
// mouse at the click has let it go, so the next click on the editor reaches the control under it.
TEST(LibraryLoadTest, TheLibraryViewClosesAndLetsGoOfTheMouseInEveryFamily)
{
    struct Case
    {
        const char* pchName;
        EDeviceFamily eFamily;
        int32_t lEntryCode;
    };
    const std::vector<Case> cCases = {
        {"Tarsk", EDeviceFamily::Tarsk, 40},
        {"Mok", EDeviceFamily::Mok, 40},
        {"Jux", EDeviceFamily::Jux, 44},
        {"Wux", EDeviceFamily::Wux, 53},
    };
    for (const Case& cCase : cCases)
    {
        CScopedScriptedServices cServices;
        CCore cCore;
        std::unique_ptr<CDevice> pcOwned =
            cCore.pcCreateDevice(vecGetFamilyTypeCodes(cCase.eFamily).front(), 0, "", "");
        ASSERT_NE(pcOwned, nullptr) << cCase.pchName;
        CDevice& cDevice = *pcOwned;
        cCore.vAddDevice(std::move(pcOwned), 0, false);
        auto* pcPanel = dynamic_cast<CPagedEditorPanel*>(cDevice.pcGetControlPanel());
        ASSERT_NE(pcPanel, nullptr) << cCase.pchName;
        pcPanel->vSetLibraryViewShown(true);
        pcPanel->vSetCaptureControl(pcPanel->m_pcLibraryView);

        // The view's double click sends the entry's data line; one that holds no module loads nothing.
        CControlMessage cEntry(
            CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, 0, cCase.lEntryCode, 0, 0));
        cEntry.m_lValueKind = VALUE_FLAG;
        cEntry.m_lValue = 1;
        cEntry.vSetText(cEntry, CXPString("not a module"));
        std::vector<CXPRect> cRects;
        cCore.vHandleControlMessage(cEntry, cRects, nullptr, true, false, true);
        cServices.cQueue().ulRunPending();

        EXPECT_FALSE(pcPanel->bIsLibraryViewShown()) << cCase.pchName;
        EXPECT_EQ(pcPanel->pcGetCaptureControl(), nullptr) << cCase.pchName;
    }
}
