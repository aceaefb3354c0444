#pragma once

#include "drawing/CXPImage.h"
#include "panels/CBaseControlPanel.h"

#include <array>

class CButtonControl;

// The strip across the top of the main window: fifteen image buttons bound to the core's methods (online,
// preferences, files, devices, racks, global mute, undo and redo, the four main panels). The core decides
// whether each is enabled and which image it shows, and performs its click; the toolbar only lays them out and
// paints its background (dark red while the global mute is on) and the small logo.
class CToolbarView : public CBaseControlPanel
{
public:
    explicit CToolbarView(CCore* pcCore);

    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    // Lays the buttons out across the view, each centred vertically. The minimum width is the narrowest view
    // in which every button keeps its place and nothing is cut off.
    void vSetSize(const CXPRect& cViewRect) override;
    // Off every visible button the window may be dragged.
    bool bIsWindowDragPoint(const CXPPoint& cPoint) override;
    CXPString strGetTitle() override { return "Toolbar View"; }

    // Shows the global mute button as the preferences say.
    void vUpdateGlobalMuteButton();

    CButtonControl* pcGetOnlineButton() const { return m_pcOnlineButton; }
    CButtonControl* pcGetGlobalMuteButton() const { return m_pcGlobalMuteButton; }

private:
    enum EImage : size_t
    {
        IMAGE_ONLINE,
        IMAGE_OFFLINE,
        IMAGE_FILE_OPEN,
        IMAGE_FILE_SAVE,
        IMAGE_ADD_DEVICE,
        IMAGE_DELETE_DEVICE,
        IMAGE_ADD_RACK,
        IMAGE_DELETE_RACK,
        IMAGE_LOGO,
        IMAGE_UNDO,
        IMAGE_REDO,
        IMAGE_GLOBAL_MUTE_ON,
        IMAGE_GLOBAL_MUTE_OFF,
        IMAGE_PREFERENCES,
        IMAGE_REMOTE_FILE,
        IMAGE_MONITOR,
        IMAGE_LINKING,
        IMAGE_LINKING_ON,
        IMAGE_SNAPSHOT_OFF,
        IMAGE_SNAPSHOT_ON,
        IMAGE_COUNT
    };

    CButtonControl* pcAddButton(EImage eOff, EImage eOn, int32_t lMethod, const char* pchToolTip);
    // Places the buttons left of the online button; returns the right edge of the last.
    int32_t lPlacePanelButtons(int32_t lHeight);
    // The online button and the global mute to the right of the panel buttons: the gaps and widths they need.
    int32_t lRightPartWidth() const;

    std::array<CXPImage, IMAGE_COUNT> m_acImages;
    CButtonControl* m_pcOnlineButton;
    CButtonControl* m_pcPreferencesButton;
    CButtonControl* m_pcOpenButton;
    CButtonControl* m_pcSaveButton;
    CButtonControl* m_pcAddDeviceButton;
    CButtonControl* m_pcDeleteDeviceButton;
    CButtonControl* m_pcAddRackButton;
    CButtonControl* m_pcDeleteRackButton;
    CButtonControl* m_pcGlobalMuteButton;
    CButtonControl* m_pcUndoButton;
    CButtonControl* m_pcRedoButton;
    CButtonControl* m_pcMonitorButton;
    CButtonControl* m_pcLinkingButton;
    CButtonControl* m_pcSnapshotButton;
    CButtonControl* m_pcRemoteFileButton;
};
