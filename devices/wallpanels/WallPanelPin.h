#pragma once

#include "core/CCore.h"
#include "core/CPinAttemptRegister.h"
#include "core/PinProcedures.h"
#include "devices/CDeviceMutex.h"

#include <cstdint>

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
