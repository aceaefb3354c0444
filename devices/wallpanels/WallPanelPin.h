#pragma once

#include "core/CCore.h"
#include "core/CPinAttemptRegister.h"
#include "core/CoreMessages.h"
#include "core/PinProcedures.h"
#include "devices/CDeviceMutex.h"
#include "platform/CPlatformServices.h"

#include <cstdint>
#include <cstdio>
#include <optional>

// A wall panel's PIN (the low 16 bits of its lock word, 0 when unlocked) and MAC, read under its mutex so that the
// questions after it can wait for the user without the lock.
struct CWallPanelLockRead
{
    uint16_t usPin = 0;
    MACAddress cMAC{};
};

template <class TPanel> CWallPanelLockRead cReadWallPanelLock(TPanel& cPanel)
{
    CDeviceLock cLock(cPanel.m_cMutex);
    return {static_cast<uint16_t>(cPanel.m_cDeviceInfo.ulGetLockWord() & LOCK_WORD_PIN_MASK), cPanel.m_cMACAddress};
}

// Before a panel's editor opens: true when it is unlocked or the user typed its PIN.
template <class TPanel> bool bPassWallPanelPin(TPanel& cPanel)
{
    const CWallPanelLockRead cState = cReadWallPanelLock(cPanel);
    return cState.usPin == 0 ||
           bAskControlPanelPin(cPanel.m_pcCore->cGetPinAttemptRegister(), cState.cMAC, cState.usPin);
}

// The editor laid out again at its own size, which shows the lock caption, and its window asked to redraw.
template <class TPanel> void vLayOutWallPanelEditorAgain(TPanel& cPanel)
{
    auto* pcEditor = cPanel.pcGetEditor();
    pcEditor->vSetSize(CXPRect{0, 0, pcEditor->lGetWidth(), pcEditor->lGetHeight()});
    cPanel.m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, pcEditor->ulGetPanelID(), 0);
}

// Locks the panel with the whole word the user gave: no undo step may reach a locked panel, the word goes to the
// panel and is kept, and the editor and the toolbar show the lock. pchPrint names the family's operation.
template <class TPanel> void vLockWallPanel(TPanel& cPanel, uint32_t ulLockWord, const char* pchPrint)
{
    cPanel.m_pcCore->vClearUndoRedo();
    {
        CDeviceLock cLock(cPanel.m_cMutex);
        cPanel.vQueueLockCode(ulLockWord);
        cPanel.m_cDeviceInfo.vSetLockWord(ulLockWord);
    }
    std::printf("%s\n", pchPrint);
    vLayOutWallPanelEditorAgain(cPanel);
    cPanel.m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_TOOLBAR, 0, 0);
}

// The PIN cleared, the lock mode kept; sent and shown as the lock is.
template <class TPanel> void vUnlockWallPanel(TPanel& cPanel, const char* pchPrint)
{
    {
        CDeviceLock cLock(cPanel.m_cMutex);
        const uint32_t ulLockWord = cPanel.m_cDeviceInfo.ulGetLockWord() & ~LOCK_WORD_PIN_MASK;
        cPanel.m_cDeviceInfo.vSetLockWord(ulLockWord);
        cPanel.vQueueLockCode(ulLockWord);
    }
    vLayOutWallPanelEditorAgain(cPanel);
    std::printf("%s\n", pchPrint);
}

// The editor's lock button, on the main thread without the device mutex: a locked panel asks its PIN to unlock, an
// unlocked one a PIN and its confirmation to lock. A panel's PIN dialog shows no check boxes.
template <class TPanel> void vRunWallPanelLockCommand(TPanel& cPanel)
{
    const CWallPanelLockRead cState = cReadWallPanelLock(cPanel);
    if (cState.usPin != 0)
    {
        if (bAskUnlockPin(cPanel.m_pcCore->cGetPinAttemptRegister(), cState.cMAC, cState.usPin))
            cPanel.vUnlockDevice();
        return;
    }
    if (const std::optional<uint32_t> oLockWord = oAskLockWord(CPinDialogRequest{}))
        cPanel.vLockDevice(*oLockWord);
}
