// Locking a Jux unit with a PIN and the restriction flags, and unlocking it. The questions wait for the user, so
// they are asked without the device mutex.
#include "devices/jux/CJuxDevice.h"

#include "core/CCore.h"
#include "devices/EditorRefresh.h"
#include "panels/jux/CJuxControlPanel.h"

CDSPDevice::CLockOptions CJuxDevice::cGetLockOptions() const
{
    return {.oWindow = CLockingOptionsRequest{ELockingOptionsDialog::PELMO, 0, m_ulDeviceType, bHasLetteredOutputs()}};
}

void CJuxDevice::vKeepLock(uint32_t ulLockWord, uint32_t ulRestrictionFlags)
{
    m_cDeviceInfo.ulLockWord = ulLockWord;
    m_cDeviceInfo.ulRestrictionFlags = ulRestrictionFlags;
}

void CJuxDevice::vLockChanged(bool, uint32_t)
{
    vLayOutEditorAgain(*m_pcCore, m_pcControlPanel.get());
}
