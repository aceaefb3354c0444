#pragma once

#include "core/Identifiers.h"
#include "platform/CPlatformServices.h"

#include <cstdint>
#include <functional>
#include <optional>

class CPinAttemptRegister;

// The PIN questions around locking a device, shared by every family. They ask through the PIN dialog, tell the
// user through the core's message boxes and count wrong entries in the register by the device's MAC address.
// A PIN is only ever compared, never printed or logged.

// The lock code word's parts: the PIN in the low 16 bits and the two mode boxes above it.
constexpr uint32_t LOCK_WORD_PIN_MASK = 0xFFFF;
constexpr uint32_t LOCK_WORD_FRONT_PANEL_RECALL = 0x10000;
constexpr uint32_t LOCK_WORD_RESTRICTED_CONTROL_PANEL = 0x20000;

// Asks for the PIN to lock with (cFirst: its boxes, digits and edit access; the prompt is set here) and then for its
// confirmation. The lock code word to send, or none when the user cancelled or was refused: a PIN of 0000, a
// confirmation that differs.
std::optional<uint32_t> oAskLockWord(const CPinDialogRequest& cFirst);

// The edit-access action of the lock question for a family with a locking-options window (cWindow: which one,
// and the device's model): runs the window on ulRestrictionFlags, which then holds what the window handed back.
std::function<void()> fnEditRestrictionWord(CLockingOptionsRequest cWindow, uint32_t& ulRestrictionFlags);

// Asks for the PIN that unlocks the device; true when it matches usPin, which clears the device's count. A wrong
// PIN is told and counted; while the register locks the device out the question is not asked at all.
bool bAskUnlockPin(CPinAttemptRegister& cRegister, const MACAddress& cMAC, uint16_t usPin);

// The same before a locked device's control panel opens.
bool bAskControlPanelPin(CPinAttemptRegister& cRegister, const MACAddress& cMAC, uint16_t usPin);
