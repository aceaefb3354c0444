#pragma once

#include "panels/CBaseControlPanel.h"

// The main window's panel of system snapshots.
class CSystemSnapshotPanel : public CBaseControlPanel
{
public:
    explicit CSystemSnapshotPanel(CCore* pcCore) : CBaseControlPanel(pcCore) {}

    CXPString strGetTitle() override { return "System Snapshot Panel"; }
};
