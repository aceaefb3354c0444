#include "controls/CLibraryView.h"
#include "core/CCore.h"
#include "devices/DeviceTypeCodes.h"
#include "devices/ModuleDataFixture.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/mok/CMokDevice.h"
#include "devices/tarsk/CTarskDevice.h"
#include "panels/CPagedEditorPanel.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

#include <string>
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

// A module loaded into the outputs a selection names takes the same steps in every family: each output takes its
// channel's name, cut at a character boundary to fit the field, and a selection naming an output the family lacks
// loads the other channels on a Jux, and nothing on a Tarsk or a Mok.
TEST(LibraryLoadTest, AModuleNamesItsOutputsAlikeInEveryFamily)
{
    struct Case
    {
        const char* pchName;
        EDeviceFamily eFamily;
        // The name field of an output.
        const char* (*pfnOutputName)(CDevice&, uint32_t);
        bool bStrayOutputRefuses;
    };
    const std::vector<Case> cCases = {
        {"Tarsk", EDeviceFamily::Tarsk,
         [](CDevice& cDevice, uint32_t ulOutput) -> const char*
         { return dynamic_cast<CTarskDevice&>(cDevice).m_cMemoryInfo.ucChannelNames[ulOutput]; },
         true},
        {"Mok", EDeviceFamily::Mok,
         [](CDevice& cDevice, uint32_t ulOutput) -> const char*
         { return dynamic_cast<CMokDevice&>(cDevice).m_cMemoryInfo.ucChannelNames[CMokDevice::NUM_INPUTS + ulOutput]; },
         true},
        {"Jux", EDeviceFamily::Jux,
         [](CDevice& cDevice, uint32_t ulOutput) -> const char* {
             return dynamic_cast<CJuxDevice&>(cDevice).m_cMemoryInfo.ucChannelNames[JuxProcObjs::NUM_INPUTS + ulOutput];
         },
         false},
    };
    // The last character of the first name straddles the field's eleventh byte.
    const ByteVector vecData = vecModule({{"Low Freque\xC3\xA9", -600, 480}, {"High", -300, 96}});
    for (const Case& cCase : cCases)
        for (const int32_t lSecondOutput : {-1, 40})
        {
            SCOPED_TRACE(testing::Message() << cCase.pchName << ", second channel to " << lSecondOutput);
            CScopedScriptedServices cServices;
            CCore cCore;
            std::unique_ptr<CDevice> pcOwned =
                cCore.pcCreateDevice(vecGetFamilyTypeCodes(cCase.eFamily).front(), 0, "", "");
            ASSERT_NE(pcOwned, nullptr);
            CDevice& cDevice = *pcOwned;
            cCore.vAddDevice(std::move(pcOwned), 0, false);
            const std::string strBefore = cCase.pfnOutputName(cDevice, 2);
            cDevice.vLoadModule(vecData.data(), static_cast<uint32_t>(vecData.size()), alSelect({2, lSecondOutput}),
                                false);
            const bool bRefused = lSecondOutput != -1 && cCase.bStrayOutputRefuses;
            EXPECT_EQ(std::string(cCase.pfnOutputName(cDevice, 2)), bRefused ? strBefore : "Low Freque");
        }
}
