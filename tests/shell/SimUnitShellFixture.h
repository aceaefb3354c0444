/*
 * Runs the program against a single simulated unit whose type code is the template argument.
 * Set-up launches the program and waits for the sidebar to get a width, but neither starts the
 * fleet nor goes online, so a test does both itself.
 */
#pragma once

#include "core/CCore.h"
#include "devsim/CSimFleet.h"
#include "devsim/CSimRecord.h"
#include "shell/AppDelegate.h"
#include "shell/MainView.h"
#include "shell/MainWindowController.h"
#include "support/qt/CScopedLoopbackNetwork.h"
#include "support/qt/QtTestHelpers.h"

#include <gtest/gtest.h>

// The program with one simulated unit of the type code on its loopback block.
template <uint32_t TYPE_CODE> class CSimUnitShellFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_cDelegate.bFinishLaunching());
        cWindow().resize(1280, 800);
        bProcessEventsUntil([this] { return cWindow().pcGetSideBarView()->width() > 0; });
    }

    void TearDown() override
    {
        // Goes offline while the unit is still running, and only then stops the fleet.
        if (cCore().bIsOnline())
            cCore().vGoOnline(false);
        m_cFleet.vStop();
    }

    CCore& cCore() { return *m_cDelegate.pcGetCore(); }
    MainWindowController& cWindow() { return *m_cDelegate.pcGetMainWindow(); }

    bool bUnitWasAsked(uint32_t ulMessageID)
    {
        // One datagram can carry several records, so each is parsed and searched.
        for (const CSimDatagram& cDatagram : m_cFleet.cUnit(0).cReceived())
            for (const CSimRecord& cRecord :
                 CSimRecord::cParseRecords(cDatagram.m_achBytes.data(), cDatagram.m_achBytes.size()))
                if (cRecord.m_ulMessageID == ulMessageID)
                    return true;
        return false;
    }

    // The network and the fleet are built from the block, so it comes first.
    CSimLoopbackBlock m_cBlock = CSimLoopbackBlock::cForProcess();
    CScopedLoopbackNetwork m_cNetwork{m_cBlock};
    CSimFleet m_cFleet{m_cBlock, 1, TYPE_CODE};
    AppDelegate m_cDelegate;
};
