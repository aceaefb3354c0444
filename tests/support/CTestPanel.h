#pragma once

#include "core/CControlMessage.h"
#include "panels/CBaseControlPanel.h"

#include <thread>
#include <vector>

// A panel for tests: its controls are bound to one parameter and lie in the given rectangles. It counts the
// updates it is asked for and remembers the thread that asked.
class CTestPanel : public CBaseControlPanel
{
public:
    using CBaseControlPanel::CBaseControlPanel;

    CXPString strGetTitle() override { return "Test panel"; }
    void vUpdateControlsForParameter(const CControlMessage& cMessage, std::vector<CXPRect>& cRects) override
    {
        ++m_iUpdates;
        vReport(cMessage, cRects);
    }
    void vUpdateMetersForParameter(const CControlMessage& cMessage, std::vector<CXPRect>& cRects) override
    {
        ++m_iMeterUpdates;
        vReport(cMessage, cRects);
    }

    CControlBinding m_cBound;
    std::vector<CXPRect> m_cRects;
    int m_iUpdates = 0;
    int m_iMeterUpdates = 0;
    std::thread::id m_cUpdateThread;

private:
    void vReport(const CControlMessage& cMessage, std::vector<CXPRect>& cRects)
    {
        m_cUpdateThread = std::this_thread::get_id();
        const CControlBinding& cChanged = cMessage;
        if (cChanged.m_lTarget == m_cBound.m_lTarget && cChanged.m_lChannel == m_cBound.m_lChannel &&
            cChanged.m_lObject == m_cBound.m_lObject && cChanged.m_lParameter == m_cBound.m_lParameter &&
            cChanged.m_lIndex == m_cBound.m_lIndex && cChanged.m_lSubIndex == m_cBound.m_lSubIndex)
            cRects.insert(cRects.end(), m_cRects.begin(), m_cRects.end());
    }
};
