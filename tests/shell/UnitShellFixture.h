#pragma once

#include "shell/AppDelegate.h"

#include "controls/CBaseControl.h"
#include "core/CCore.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimRecord.h"
#include "panels/CToolbarView.h"
#include "shell/MainView.h"
#include "shell/MainWindowController.h"
#include "support/qt/CScopedLoopbackNetwork.h"
#include "support/qt/QtTestHelpers.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

// The program with one simulated unit of a type code on its loopback block; the unit starts with the test.
class CUnitShellFixture : public testing::Test
{
protected:
    explicit CUnitShellFixture(uint32_t ulTypeCode) : m_cFleet(m_cBlock, 1, ulTypeCode) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_cDelegate.bFinishLaunching());
        cWindow().resize(1280, 800);
        bProcessEventsUntil([this] { return cWindow().pcGetSideBarView()->width() > 0; });
    }

    void TearDown() override
    {
        if (cCore().bIsOnline())
            cCore().vGoOnline(false);
        m_cFleet.vStop();
    }

    CCore& cCore() { return *m_cDelegate.pcGetCore(); }
    MainWindowController& cWindow() { return *m_cDelegate.pcGetMainWindow(); }

    // Presses and releases the toolbar button of the core method.
    void vClickToolbar(int32_t lMethod)
    {
        MainView& cView = *cWindow().pcGetToolBarView();
        for (CBaseControl* pcControl : cCore().pcGetToolbarView()->cGetControls())
            if (pcControl->m_cBinding.m_lParameter == lMethod)
            {
                const CXPRect& cRect = pcControl->m_cRect;
                const QPoint cPoint((cRect.left + cRect.right) / 2, (cRect.top + cRect.bottom) / 2);
                for (const QEvent::Type eType : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                {
                    QMouseEvent cEvent(eType, QPointF(cPoint), QPointF(cView.mapToGlobal(cPoint)), Qt::LeftButton,
                                       eType == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                       Qt::NoModifier);
                    QApplication::sendEvent(&cView, &cEvent);
                }
                return;
            }
        ADD_FAILURE() << "no toolbar button for method " << lMethod;
    }

    // Whether the unit has received a record with the message id.
    bool bUnitWasAsked(uint32_t ulMessageID)
    {
        for (const CSimDatagram& cDatagram : m_cFleet.cUnit(0).cReceived())
            for (const CSimRecord& cRecord :
                 CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
                if (cRecord.m_ulMessageID == ulMessageID)
                    return true;
        return false;
    }

    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CScopedLoopbackNetwork m_cNetwork{m_cBlock};
    CSimFleet m_cFleet;
    AppDelegate m_cDelegate;
};
