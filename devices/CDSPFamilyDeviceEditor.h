#pragma once

#include "devices/CDSPFamilyDevice.h"

// The members of CDSPFamilyDevice that need the editor's class whole, for the one source of a family that
// instantiates its base.

template <class TDevice, class TPanel, class TInfo> TPanel& CDSPFamilyDevice<TDevice, TPanel, TInfo>::cGetPanel()
{
    return cBuildPanelOnce<TPanel>(m_pcControlPanel, static_cast<TDevice*>(this),
                                   [this](TPanel& cPanel)
                                   {
                                       cPanel.vSetSampleRate(m_cDeviceInfo.ulSampleRate);
                                       vReflectOnNewPanel(cPanel);
                                   });
}

template <class TDevice, class TPanel, class TInfo>
CBaseControlPanel* CDSPFamilyDevice<TDevice, TPanel, TInfo>::pcGetControlPanel()
{
    return &cGetPanel();
}

template <class TDevice, class TPanel, class TInfo>
CBaseControlPanel* CDSPFamilyDevice<TDevice, TPanel, TInfo>::pcGetBuiltPanel()
{
    return m_pcControlPanel.get();
}
