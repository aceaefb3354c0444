#pragma once

#include "platform/CPlatformServices.h"

// The receivers of core events, one per accepted code (two codes share the offline and the panel redraw
// handlers). The application's event table calls them on the main thread; the application delegate is the one
// implementation.
class CoreEventHandlers
{
public:
    virtual ~CoreEventHandlers() = default;

    virtual void OnHandleCoreMessageAddDevice(const CUIEvent& cEvent) = 0;
    virtual void OnHandleCoreMessageDeleteDevice(const CUIEvent& cEvent) = 0;
    virtual void OnHandleCoreMessageShowDeviceControlPanel(const CUIEvent& cEvent) = 0;
    virtual void OnHandleCoreMessageCloseProcObjControlPanel(const CUIEvent& cEvent) = 0;
    virtual void OnHandleCoreMessageRedrawPanelAll(const CUIEvent& cEvent) = 0;
    virtual void OnHandleCoreMessageRedrawPanelRect(const CUIEvent& cEvent) = 0;
    virtual void OnHandleCoreMessageDeviceOffline(const CUIEvent& cEvent) = 0;
    virtual void OnHandleCoreMessageMultiUpdateParameter(const CUIEvent& cEvent) = 0;
    virtual void OnHandleCoreMessageMeterUpdateParameter(const CUIEvent& cEvent) = 0;
    virtual void OnHandleCoreMessageUpdateSysMonMeters(const CUIEvent& cEvent) = 0;
    virtual void OnHandleCoreMessageRedrawRack(const CUIEvent& cEvent) = 0;
    virtual void OnHandleCoreMessageRedrawToolbar(const CUIEvent& cEvent) = 0;
    virtual void OnHandleCoreMessageRedrawMainView(const CUIEvent& cEvent) = 0;
    virtual void OnHandleCoreMessageUpdateRemoteControlPanels(const CUIEvent& cEvent) = 0;
    virtual void OnHandleCoreMessageUpdateSysMonMeterLayers(const CUIEvent& cEvent) = 0;
    virtual void OnHandleCoreMessageUpdateSysViewMeters(const CUIEvent& cEvent) = 0;
    virtual void OnHandleCoreMessageUpdateSysViewMeterLayers(const CUIEvent& cEvent) = 0;
};
