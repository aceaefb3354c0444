#pragma once

#include "core/CCore.h"
#include "devices/wallpanels/CVybDevice.h"
#include "panels/EditorPanelChecks.h"
#include "panels/wallpanels/CVybControlPanel.h"
#include "support/CFakePanelView.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A Vyb panel of a type (named, when a name is given) on a fresh core, the logos at sizes whose quarter and scaled
// heights are whole, its editor in a view and laid out at its design size. Pictures given replace those of the same
// name.
class CVybPanelFixture : public testing::Test
{
protected:
    explicit CVybPanelFixture(uint32_t ulType, const char* pchName = nullptr,
                              const std::vector<NamedImageSize>& vecPictures = {})
        : m_bImages(bAddNamedImages(m_cServices, {{"QovLogo", 420, 160},
                                                  {"KobLogoSmall", 200, 60},
                                                  {"VekLogo", 280, 100},
                                                  {"GirButtonAdd", 40, 20},
                                                  {"GirButtonRemove", 40, 20},
                                                  {"WarningIcon", 12, 12}}) &&
                    bAddNamedImages(m_cServices, vecPictures)),
          m_pcCore(std::make_unique<CCore>())
    {
        m_pcVyb = pcAddVyb(ulType, pchName);
        cPanel().vSetView(&m_cView);
        vLayOut(CVybControlPanel::PANEL_WIDTH, CVybControlPanel::PANEL_HEIGHT);
    }

    CVybDevice* pcAddVyb(uint32_t ulType, const char* pchName)
    {
        std::unique_ptr<CDevice> pcDevice = m_pcCore->pcCreateDevice(ulType, 0, "", "");
        auto* pcVyb = dynamic_cast<CVybDevice*>(pcDevice.get());
        if (pchName != nullptr)
            pcVyb->m_strName = pchName;
        m_pcCore->vAddDevice(std::move(pcDevice), 0, false);
        return pcVyb;
    }
    CVybControlPanel& cPanel() { return *m_pcVyb->pcGetEditor(); }
    CBaseControl& cControl(int32_t lCode) { return *cPanel().pcGetControl(lCode); }
    void vLayOut(int32_t lWidth, int32_t lHeight) { cPanel().vSetSize(CXPRect{0, 0, lWidth, lHeight}); }

    // The edit as a control sends it (a list's row as the index) through the core, then what it left for the main
    // thread.
    void vEdit(int32_t lCode, int32_t lValue = 1, int32_t lIndex = 0)
    {
        CControlMessage cMessage(CControlBinding(static_cast<int32_t>(m_pcVyb->m_ulDeviceID),
                                                 CControlBinding::CHANNEL_DEVICE, 0, lCode, lIndex, 0));
        cMessage.m_lValueKind = VALUE_MULTIPLE;
        cMessage.m_lValue = lValue;
        std::vector<CXPRect> vecRects;
        m_pcCore->vHandleControlMessage(cMessage, vecRects, &cPanel(), true, false, true);
        m_cServices.cQueue().ulRunPending();
    }

    CScopedScriptedServices m_cServices;
    bool m_bImages;
    CFakePanelView m_cView;
    std::unique_ptr<CCore> m_pcCore;
    CVybDevice* m_pcVyb = nullptr;
};
