#pragma once

#include "panels/CBaseControlPanel.h"

class CButtonControl;
class CSnapshotListControl;

// The main view's panel of system snapshots: "Store", "Recall" and "Delete" over the snapshot list, and
// "Store Global Preset" under it. Every control is bound to a core method; the core stores, recalls, deletes
// and renames.
class CSystemSnapshotPanel : public CBaseControlPanel
{
public:
    explicit CSystemSnapshotPanel(CCore* pcCore);

    // The gradient, the title "System Snapshots", the controls.
    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    // The buttons in a row at the top, the list under them down to y = 500, the global preset button below.
    void vSetSize(const CXPRect& cViewRect) override;
    CXPString strGetTitle() override { return "System Snapshot Panel"; }

    CSnapshotListControl* pcGetList() const { return m_pcList; }

private:
    CButtonControl* pcAddButton(const char* pchText, int32_t lWidth, int32_t lMethod);

    CButtonControl* m_pcStoreButton;
    CButtonControl* m_pcDeleteButton;
    CButtonControl* m_pcRecallButton;
    CSnapshotListControl* m_pcList;
    CButtonControl* m_pcGlobalPresetButton;
};
