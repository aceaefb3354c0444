/*
 * Runs the PIN questions for locking a device, unlocking it and opening its control panel. Locking
 * asks twice and returns a code word; the other two share one routine that checks the attempt
 * register, asks, and then clears or adds to the device's count. The caller supplies the register
 * and the known PIN.
 */
#include "core/PinProcedures.h"

#include "core/CPinAttemptRegister.h"
#include "core/UserInterfaceBridge.h"

namespace
{
constexpr int32_t CANCELLED = -1;

bool bAskKnownPin(CPinAttemptRegister& cRegister, const MACAddress& cMAC, uint16_t usPin, const char* pchPrompt)
{
    if (cRegister.bIsLockedOut(cMAC))
    {
        bShowMessageBox("PIN entry timeout after 3 wrong attempts. Please try again in 5 minutes.", 0);
        return false;
    }
    CPinDialogRequest cRequest;
    cRequest.strLabel = pchPrompt;
    const int32_t lAnswer = cWindowServices().cRunPinDialog(cRequest).lResult;
    // Cancelling is not a wrong attempt, so the count stays as it is.
    if (lAnswer == CANCELLED)
        return false;
    if (static_cast<uint32_t>(lAnswer) == usPin)
    {
        cRegister.vClearAttempts(cMAC);
        return true;
    }
    bShowMessageBox("Wrong PIN number", 0);
    cRegister.vAddWrongAttempt(cMAC);
    return false;
}
} // namespace

std::optional<uint32_t> oAskLockWord(const CPinDialogRequest& cFirst)
{
    CPinDialogRequest cRequest = cFirst;
    cRequest.strLabel = "Enter PIN to lock device";
    const int32_t lWord = cWindowServices().cRunPinDialog(cRequest).lResult;
    if (lWord == CANCELLED)
        return std::nullopt;
    // Only the PIN part is tested and confirmed. A word of 0x104D2 holds the PIN 1234 and the
    // front-panel recall bit, so the confirmation has to be 1234.
    const uint32_t ulPin = static_cast<uint32_t>(lWord) & LOCK_WORD_PIN_MASK;
    if (ulPin == 0)
    {
        bShowMessageBox("Cannot lock device with a PIN of 0000", 0);
        return std::nullopt;
    }
    CPinDialogRequest cConfirm;
    cConfirm.strLabel = "Confirm PIN to lock device";
    const int32_t lConfirm = cWindowServices().cRunPinDialog(cConfirm).lResult;
    if (lConfirm == CANCELLED)
        return std::nullopt;
    if (static_cast<uint32_t>(lConfirm) != ulPin)
    {
        bShowMessageBox("Confirmation PIN does not match", 0);
        return std::nullopt;
    }
    // The whole word goes back, with any mode bits from the first dialog.
    return static_cast<uint32_t>(lWord);
}

std::function<void()> fnEditRestrictionWord(CLockingOptionsRequest cWindow, uint32_t& ulRestrictionFlags)
{
    // The window request is copied but the flags are held by reference, so the caller's variable
    // must outlive the returned function. The current flags are read at each run, so a second run
    // starts from the first one's result.
    return [cWindow, &ulRestrictionFlags]() mutable
    {
        cWindow.ulRestrictionFlags = ulRestrictionFlags;
        ulRestrictionFlags = cWindowServices().ulRunLockingOptionsDialog(cWindow);
    };
}

bool bAskUnlockPin(CPinAttemptRegister& cRegister, const MACAddress& cMAC, uint16_t usPin)
{
    return bAskKnownPin(cRegister, cMAC, usPin, "Enter PIN to unlock device");
}

bool bAskControlPanelPin(CPinAttemptRegister& cRegister, const MACAddress& cMAC, uint16_t usPin)
{
    return bAskKnownPin(cRegister, cMAC, usPin, "Enter PIN to open control panel");
}
