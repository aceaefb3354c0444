// Locking a Jux unit with a PIN and the restriction flags, and unlocking it. The questions wait for the user, so
// they are asked without the device mutex.
#include "devices/jux/CJuxDevice.h"

#include "core/CCore.h"
#include "core/UserInterfaceBridge.h"
#include "devices/EditorRefresh.h"
#include "panels/jux/CJuxControlPanel.h"

#include <vector>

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

void CJuxDevice::vAskResetChannelPEQ(uint32_t ulChannel)
{
    if (!bShowMessageBox("This will reset all PEQ to default settings. Are you sure you want to continue?", 1))
        return;
    CControlMessage cReset(CControlBinding(static_cast<int32_t>(m_ulDeviceID), static_cast<int32_t>(ulChannel),
                                           OBJECT_CHANNEL_COMMAND, COMMAND_RESET_PEQ, 0, 0));
    cReset.m_lValueKind = VALUE_FLAG;
    cReset.m_lValue = 1;
    std::vector<CXPRect> cRects;
    m_pcCore->vHandleControlMessage(cReset, cRects, nullptr, true, false, true);
}
