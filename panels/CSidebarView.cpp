#include "panels/CSidebarView.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"

#include <algorithm>

void CSidebarView::vSelectLastDevice()
{
    const size_t ulCount = m_pcCore->cGetDevices().size();
    m_ulSelectedDevice = ulCount == 0 ? 0 : static_cast<uint32_t>(ulCount - 1);
    m_pcCore->vPostUIMessage(CORE_MESSAGE_UPDATE_SYSMON_METER_LAYERS, 0, 0);
}

void CSidebarView::vValidateSelection()
{
    m_ulSelectedDevice = ulGetSelectedDeviceIndex();
    m_pcCore->vPostUIMessage(CORE_MESSAGE_UPDATE_SYSMON_METER_LAYERS, 0, 0);
}

uint32_t CSidebarView::ulGetSelectedDeviceIndex() const
{
    const size_t ulCount = m_pcCore->cGetDevices().size();
    return ulCount == 0 ? 0 : static_cast<uint32_t>(std::min<size_t>(m_ulSelectedDevice, ulCount - 1));
}
