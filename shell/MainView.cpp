/*
 * Asks the hosted panel where a device's meters lie and has the view update those rectangles;
 * without a panel both calls do nothing.
 */
#include "shell/MainView.h"

#include "panels/CBaseControlPanel.h"

void MainView::handleSysMonMeterUpdate(CDevice* pcDevice)
{
    if (pcGetPanel() == nullptr)
        return;
    vUpdateMeterLayerRects({pcGetPanel()->cGetDeviceMeterRect(pcDevice)});
}

void MainView::handleSysViewMeterUpdate(CDevice* pcDevice)
{
    if (pcGetPanel() == nullptr)
        return;
    std::vector<CXPRect> vecRects;
    pcGetPanel()->vGetDeviceMeterRects(pcDevice, vecRects);
    vUpdateMeterLayerRects(vecRects);
}
