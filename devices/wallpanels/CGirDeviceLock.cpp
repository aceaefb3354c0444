// The panel's PIN: opening the editor of a locked panel, locking and unlocking it; and its firmware upgrade.
#include "devices/wallpanels/CGirDevice.h"

#include "core/CCore.h"
#include "core/CPinAttemptRegister.h"
#include "core/CoreMessages.h"
#include "core/PinProcedures.h"
#include "core/UserInterfaceBridge.h"
#include "devices/wallpanels/GirDeviceDialogs.h"
#include "devices/wallpanels/WallPanelEditorCommands.h"
#include "devices/wallpanels/WallPanelPin.h"
#include "panels/wallpanels/CGirControlPanel.h"

#include <cstdio>

bool CGirDevice::bCheckControlPanelPin()
{
    if (!bPassWallPanelPin(*this))
        return false;
    m_pcCore->vShowDeviceControlPanel(pcGetControlPanel());
    return true;
}

void CGirDevice::vRunLockCommand()
{
    const CWallPanelLockRead cState = cReadWallPanelLock(*this);
    if (cState.usPin != 0)
    {
        if (bAskUnlockPin(m_pcCore->cGetPinAttemptRegister(), cState.cMAC, cState.usPin))
            vUnlockDevice();
        return;
    }
    // A panel has no check boxes: the word entered is the PIN alone.
    if (const std::optional<uint32_t> oLockWord = oAskLockWord(CPinDialogRequest()))
        vLockDevice(*oLockWord & LOCK_WORD_PIN_MASK);
}

void CGirDevice::vLockDevice(uint32_t ulLockWord)
{
    m_pcCore->vClearUndoRedo();
    {
        CDeviceLock cLock(m_cMutex);
        vQueueLockCode(ulLockWord);
        m_cDeviceInfo.vSetLockWord(ulLockWord);
    }
    std::printf("CGirDevice::vLockDevice\n");
    vLayOutEditorAgain();
    m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_TOOLBAR, 0, 0);
}

void CGirDevice::vLayOutEditorAgain()
{
    m_pcControlPanel->vSetSize(CXPRect{0, 0, m_pcControlPanel->lGetWidth(), m_pcControlPanel->lGetHeight()});
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, m_pcControlPanel->ulGetPanelID(), 0);
}

void CGirDevice::vUnlockDevice()
{
    {
        CDeviceLock cLock(m_cMutex);
        const uint32_t ulLockWord = m_cDeviceInfo.ulGetLockWord() & ~LOCK_WORD_PIN_MASK;
        m_cDeviceInfo.vSetLockWord(ulLockWord);
        vQueueLockCode(ulLockWord);
    }
    vLayOutEditorAgain();
    std::printf("CGirDevice::vUnlockDevice\n");
}

bool CGirDevice::vStartFirmwareUpgrade(const std::wstring& strPath)
{
    return bStartFirmwareUpload(strPath, L"Gir1");
}

void CGirDevice::vConnectionLost()
{
    vEndFirmwareUploadOnLoss();
    // A late answer after the panel comes back sends no further picture block.
    m_ulBitmapBlock = BITMAP_BLOCKS;
    vAbandonGirProgressSheet(*this);
}

void CGirDevice::vReportFirmwareProgress(uint32_t ulValue)
{
    CDSPDevice::vReportFirmwareProgress(ulValue);
    bSetGirFirmwareProgress(*this, ulValue);
}

void CGirDevice::vRunFirmwareCommand()
{
    lRunGirFirmwareDialog(*this, m_pcCore->cGetFirmwareRecord(CCore::FIRMWARE_GIR).m_strPath);
    vWallPanelFirmwareWindowClosed(*this, bTakeFirmwareUploadSuccess(), CCore::FIRMWARE_GIR);
}

void CGirDevice::vChooseBitmap()
{
    bool bOnline = false;
    {
        CDeviceLock cLock(m_cMutex);
        bOnline = m_bOnline;
    }
    if (!bOnline)
    {
        bShowMessageBox("Warning - Cannot edit Jeb bitmap offline", 0);
        return;
    }
    bChooseGirBitmap(*this);
}

void CGirDevice::vShowDeviceContextMenu()
{
    vShowGirDeviceContextMenu(*this);
}
