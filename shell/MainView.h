#pragma once

#include "platform/qt/CQtPanelView.h"

class CDevice;

// The view that hosts a panel: the main window's toolbar, sidebar and main view, and the view of every control
// panel window. Beyond the host view it redraws the meters of one device when its readings change.
class MainView : public CQtPanelView
{
    Q_OBJECT

public:
    using CQtPanelView::CQtPanelView;

    // The hosted panel's meter rectangle of the device (a system monitor tile), meters only.
    void handleSysMonMeterUpdate(CDevice* pcDevice);
    // The hosted panel's meter rectangles of the device (system view icons), meters only.
    void handleSysViewMeterUpdate(CDevice* pcDevice);
};
