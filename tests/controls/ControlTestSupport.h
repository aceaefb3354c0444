#pragma once

#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "drawing/InputCodes.h"
#include "panels/CBaseControlPanel.h"
#include "support/CRecordingGraphicsContext.h"
#include "support/CScriptedServices.h"
#include "support/CTestDevice.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A core with one test device (id 7) and an empty panel of that core, for the controls to live in.
class CControlTest : public testing::Test
{
public:
    static constexpr int32_t DEVICE_ID = 7;

protected:
    class CPanel : public CBaseControlPanel
    {
    public:
        using CBaseControlPanel::CBaseControlPanel;
        CXPString strGetTitle() override { return "Controls"; }
    };

    CControlTest()
    {
        auto pcDevice = std::make_unique<CTestDevice>(&m_cCore, DEVICE_ID);
        m_pcDevice = pcDevice.get();
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
    }

    // Stores a value in the device as if the unit had reported it.
    void vSetLevel(const CControlBinding& cBinding, int32_t lLevel)
    {
        CControlMessage cValue(cBinding);
        cValue.m_lValueKind = VALUE_GAIN;
        cValue.m_lValue2 = lLevel;
        m_pcDevice->vSetValue(cValue);
    }
    void vSetValue(const CControlBinding& cBinding, int32_t lKind, int32_t lValue)
    {
        CControlMessage cValue(cBinding);
        cValue.m_lValueKind = lKind;
        cValue.m_lValue = lValue;
        m_pcDevice->vSetValue(cValue);
    }

    std::vector<CXPRect> cMouse(CBaseControl& cControl, int32_t lType, int32_t lX, int32_t lY)
    {
        std::vector<CXPRect> vecRects;
        cControl.vMouseEvent(lType, CXPPoint{lX, lY}, 0, vecRects, 0);
        return vecRects;
    }

    // What the device was sent, in order.
    std::vector<CControlMessage> cSent() const
    {
        std::vector<CControlMessage> cMessages;
        for (const CTestDevice::CSetCall& cCall : m_pcDevice->m_cSetCalls)
            cMessages.push_back(cCall.cMessage);
        return cMessages;
    }
    std::vector<int32_t> cSentLevels() const
    {
        std::vector<int32_t> cLevels;
        for (const CControlMessage& cMessage : cSent())
            cLevels.push_back(cMessage.m_lValue2);
        return cLevels;
    }

    // How many undo steps there are, found by undoing them all.
    int iUndoSteps()
    {
        int iSteps = 0;
        while (m_cCore.bCanUndo() && iSteps < 100)
        {
            m_cCore.vUndo(1);
            ++iSteps;
        }
        return iSteps;
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CTestDevice* m_pcDevice = nullptr;
    CPanel m_cPanel{&m_cCore};
    CRecordingGraphicsContext m_cContext;
};

// The fill colour each filled path or rectangle was drawn in.
inline std::vector<CDrawColour> vecFillColours(const CRecordingGraphicsContext& cContext)
{
    std::vector<CDrawColour> vecColours;
    for (const CRecordedCall& cCall : cContext.vecCalls())
        if (cCall.strName == "fillPath" || cCall.strName == "fillRect")
            vecColours.push_back(cCall.cState.cFillColour);
    return vecColours;
}

inline std::string strDescribeColour(const CDrawColour& cColour)
{
    return std::to_string(cColour.dRed) + " " + std::to_string(cColour.dGreen) + " " + std::to_string(cColour.dBlue) +
           " " + std::to_string(cColour.dAlpha);
}
