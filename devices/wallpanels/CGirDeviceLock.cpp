// The panel's PIN: opening the editor of a locked panel, locking and unlocking it; and its firmware upgrade.
#include "devices/wallpanels/CGirDevice.h"

#include "core/CCore.h"
#include "core/UserInterfaceBridge.h"
#include "devices/wallpanels/GirDeviceDialogs.h"
#include "devices/wallpanels/WallPanelEditorCommands.h"
#include "devices/wallpanels/WallPanelPin.h"
#include "panels/wallpanels/CGirControlPanel.h"

// Joins CGirDevice to free helper functions that take the device by reference and do the work.
// What is added here is order and state: the editor opens only once bPassWallPanelPin agrees, an
// upload's outcome is collected after its dialog returns, and a lost connection ends the upload,
// stops the picture blocks and abandons the progress sheet.
bool CGirDevice::bCheckControlPanelPin()
{
    if (!bPassWallPanelPin(*this))
        return false;
    m_pcCore->vShowDeviceControlPanel(pcGetControlPanel());
    return true;
}

void CGirDevice::vRunLockCommand()
{
    vRunWallPanelLockCommand(*this);
}

void CGirDevice::vLockDevice(uint32_t ulLockWord)
{
    vLockWallPanel(*this, ulLockWord, "CGirDevice::vLockDevice");
}

void CGirDevice::vUnlockDevice()
{
    vUnlockWallPanel(*this, "CGirDevice::vUnlockDevice");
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
    // The class name in front is needed: without it this override would call itself without end.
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
    // m_bOnline is copied under m_cMutex, and the lock ends with the inner braces, so this
    // function does not hold it while the message box or the chooser is open.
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
