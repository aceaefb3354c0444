#pragma once

#include "platform/CPlatformServices.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

// The restriction word of a locked device: one bit per thing a locked control panel withdraws, laid out per
// family. A set bit withdraws; each locking-options window shows one check box per bit of its family.
struct CRestrictionBox
{
    uint32_t ulBit;
    // The box's name, which also says what the bit withdraws ("disableEditInputGainsCheck").
    const char* pchOutlet;
};

// The boxes of a family's window in bit order. The Tarsk word has boxes for bits 0 to 16 only.
std::span<const CRestrictionBox> cGetRestrictionBoxes(ELockingOptionsDialog eDialog);

// The box's caption, made from its name: "disableEditAESConfigCheck" reads "Disable edit AES config".
std::string strRestrictionCaption(const CRestrictionBox& cBox);

// The bits whose boxes the request's device model does not show (AES and sample-rate boxes).
uint32_t ulHiddenRestrictionBits(const CLockingOptionsRequest& cRequest);

// The word OK hands back: the ticked shown boxes, hidden boxes as given, and bits without a box cleared.
uint32_t ulBuildRestrictionWord(const CLockingOptionsRequest& cRequest, uint32_t ulTickedShownBoxes);

// Whether the device's lock withdraws none of the bits.
template <class TDevice> bool bNoneRestricted(const TDevice& cDevice, std::initializer_list<int32_t> cBits)
{
    for (const int32_t lBit : cBits)
        if (cDevice.bIsRestricted(lBit))
            return false;
    return true;
}
