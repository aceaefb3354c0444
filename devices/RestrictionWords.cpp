/*
 * Maps each family's restriction bits to named check boxes and turns the ticked boxes back into a
 * restriction word. Constant tables hold the boxes, and cGetRestrictionBoxes picks one by dialog.
 * ulBuildRestrictionWord combines that table's bit mask with the bits ulHiddenRestrictionBits
 * finds for the device model, so a new box needs an entry in its table before its bit can survive.
 * Captions are derived from the box names, which makes those names visible text as well as
 * identifiers.
 */
#include "devices/RestrictionWords.h"

#include <array>
#include <cctype>
#include <cstring>
#include <initializer_list>

namespace
{
// The Mok and Pelmo words differ from the Rav word at a few bits only; the Tarsk word is its own.
constexpr std::array<CRestrictionBox, 32> RAV_BOXES{{
    {0, "disableEditInputGainsCheck"},      {1, "disableViewInputGainsCheck"},   {2, "disableEditInputEQCheck"},
    {3, "disableViewInputEQCheck"},         {4, "disableEditInputDEQCheck"},     {5, "disableViewInputDEQCheck"},
    {6, "disableEditInputDelayCheck"},      {7, "disableViewInputDelayCheck"},   {8, "disableEditInputCompCheck"},
    {9, "disableViewInputCompCheck"},       {10, "disableEditMatrixCheck"},      {11, "disableViewMatrixCheck"},
    {12, "disableEditOutputGainsCheck"},    {13, "disableViewOutputGainsCheck"}, {14, "disableEditOutputEQCheck"},
    {15, "disableViewOutputEQCheck"},       {16, "disableEditOutputDEQCheck"},   {17, "disableViewOutputDEQCheck"},
    {18, "disableEditOutputDelayCheck"},    {19, "disableViewOutputDelayCheck"}, {20, "disableEditOutputLimitersCheck"},
    {21, "disableViewOutputLimitersCheck"}, {22, "disableViewInputPhaseCheck"},  {23, "disableViewOutputPhaseCheck"},
    {24, "disableEditOutputMutesCheck"},    {25, "disableViewOutputMutesCheck"}, {26, "disablePresetStoreCheck"},
    {27, "disablePresetRecallCheck"},       {28, "disableRoutingWizardCheck"},   {29, "disableSampleRateChangeCheck"},
    {30, "disableEditAESConfigCheck"},      {31, "disableOpenSaveFilesCheck"},
}};

// The Rav word's boxes with the family's own at the bits given.
constexpr std::array<CRestrictionBox, 32> acRavBoxesExcept(std::initializer_list<CRestrictionBox> cOwnBoxes)
{
    // Replacing by index works because RAV_BOXES keeps the box for bit n at position n; reordering
    // that table would make a family's own box overwrite the wrong entry.
    std::array<CRestrictionBox, 32> acBoxes = RAV_BOXES;
    for (const CRestrictionBox& cBox : cOwnBoxes)
        acBoxes[cBox.ulBit] = cBox;
    return acBoxes;
}

// Bit 29 is a FIR box here, so the Rav sample-rate rule must not be applied to this family.
constexpr std::array<CRestrictionBox, 32> MOK_BOXES = acRavBoxesExcept({
    {16, "disableEditInputGEQCheck"},
    {17, "disableViewInputGEQCheck"},
    {29, "disableEditOutputFIRCheck"},
});

// Bit 30 means viewing the network output here, not AES configuration, so it is never hidden by
// model.
constexpr std::array<CRestrictionBox, 32> PELMO_BOXES = acRavBoxesExcept({
    {10, "disableEditLocalMatrixCheck"},
    {11, "disableViewLocalMatrixCheck"},
    {16, "disableEditNetworkInMatrixCheck"},
    {17, "disableViewNetworkMatrixInCheck"},
    {29, "disableEditNetworkOutCheck"},
    {30, "disableViewNetworkOutCheck"},
});

// The same bit means different things across families: bit 0 is output gains here but input gains
// in the Rav word.
constexpr std::array<CRestrictionBox, 17> TARSK_BOXES{{
    {0, "disableEditOutputGainsCheck"},
    {1, "disableViewOutputGainsCheck"},
    {2, "disableEditOutputEQCheck"},
    {3, "disableViewOutputEQCheck"},
    {4, "disableEditNetworkMatrixCheck"},
    {5, "disableViewNetworkMatrixCheck"},
    {6, "disableEditOutputDelayCheck"},
    {7, "disableViewOutputDelayCheck"},
    {8, "disableEditOutputLimitersCheck"},
    {9, "disableViewOutputLimitersCheck"},
    {10, "disableViewOutputPhaseCheck"},
    {11, "disableEditOutputMutesCheck"},
    {12, "disableViewOutputMutesCheck"},
    {13, "disablePresetStoreCheck"},
    {14, "disablePresetRecallCheck"},
    {15, "disableRoutingWizardCheck"},
    {16, "disableOpenSaveFilesCheck"},
}};

constexpr uint32_t RAV_SAMPLE_RATE_BIT = 1u << 29;
constexpr uint32_t AES_CONFIG_BIT = 1u << 30;

// Both ranges are inclusive, and 319 lies between them, so that type code hides the AES box.
bool bMokShowsAES(uint32_t ulTypeCode)
{
    return ulTypeCode == 301 || ulTypeCode == 305 || (ulTypeCode >= 311 && ulTypeCode <= 318) ||
           (ulTypeCode >= 320 && ulTypeCode <= 322);
}

// The mask of all bits that have a box: 0xFFFFFFFF for the Rav table, 0x1FFFF for the 17 Tarsk
// boxes, 0 for an empty table.
uint32_t ulBoxBits(ELockingOptionsDialog eDialog)
{
    uint32_t ulBits = 0;
    for (const CRestrictionBox& cBox : cGetRestrictionBoxes(eDialog))
        ulBits |= 1u << cBox.ulBit;
    return ulBits;
}
} // namespace

// The span views a constant table, so it stays valid for the whole run and the caller owns
// nothing.
std::span<const CRestrictionBox> cGetRestrictionBoxes(ELockingOptionsDialog eDialog)
{
    switch (eDialog)
    {
    case ELockingOptionsDialog::RAV:
        return RAV_BOXES;
    case ELockingOptionsDialog::MOK:
        return MOK_BOXES;
    case ELockingOptionsDialog::PELMO:
        return PELMO_BOXES;
    case ELockingOptionsDialog::TARSK:
        return TARSK_BOXES;
    }
    // A value outside the enumerators gets no boxes, which also makes its restriction word 0.
    return {};
}

std::string strRestrictionCaption(const CRestrictionBox& cBox)
{
    // The name without its "Check" ending, split into words before each capital that starts a lower-case word.
    std::string strName(cBox.pchOutlet);
    // The ending is cut by length without being looked for, so each box name must really end in
    // it.
    strName.resize(strName.size() - std::strlen("Check"));
    std::string strCaption;
    for (size_t i = 0; i < strName.size(); ++i)
    {
        const bool bUpper = std::isupper(static_cast<unsigned char>(strName[i])) != 0;
        // A capital starts a word after a lower-case letter, or when it ends a run of capitals and
        // a lower-case letter follows. "EditAESConfig" thus splits before A and before C, giving
        // "Edit AES Config", while E and S stay joined to A.
        const bool bStartsWord = bUpper && i > 0 &&
                                 (std::islower(static_cast<unsigned char>(strName[i - 1])) != 0 ||
                                  (i + 1 < strName.size() && std::islower(static_cast<unsigned char>(strName[i + 1]))));
        if (bStartsWord)
            strCaption += ' ';
        strCaption += strName[i];
    }
    // Words of one capital and lower case letters read in lower case after the first.
    for (size_t i = 1; i < strCaption.size(); ++i)
        if (strCaption[i - 1] == ' ' && std::isupper(static_cast<unsigned char>(strCaption[i])) &&
            (i + 1 >= strCaption.size() || std::islower(static_cast<unsigned char>(strCaption[i + 1]))))
            strCaption[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(strCaption[i])));
    // The loop above only changes letters that follow a space, so the leading "disable" gets its
    // capital here.
    strCaption[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(strCaption[0])));
    return strCaption;
}

// For Rav the two tests are independent: type 202 hides only the sample-rate box, 201 without
// lettered outputs hides nothing, and any other type with lettered outputs hides both. Pelmo and
// Tarsk hide nothing.
uint32_t ulHiddenRestrictionBits(const CLockingOptionsRequest& cRequest)
{
    uint32_t ulHidden = 0;
    if (cRequest.eDialog == ELockingOptionsDialog::RAV)
    {
        if (cRequest.ulTypeCode != 201 && cRequest.ulTypeCode != 202)
            ulHidden |= AES_CONFIG_BIT;
        if (cRequest.ulTypeCode == 202 || cRequest.bHasLetteredOutputs)
            ulHidden |= RAV_SAMPLE_RATE_BIT;
    }
    else if (cRequest.eDialog == ELockingOptionsDialog::MOK && !bMokShowsAES(cRequest.ulTypeCode))
        ulHidden |= AES_CONFIG_BIT;
    return ulHidden;
}

// Hidden bits come from the request because the user had no box to change them with; otherwise
// confirming the window would silently clear them. For Rav type 202 with flags 0x20000001 and
// ticks 0x2, bit 29 is kept, bit 0 is cleared and the result is 0x20000002.
uint32_t ulBuildRestrictionWord(const CLockingOptionsRequest& cRequest, uint32_t ulTickedShownBoxes)
{
    const uint32_t ulBoxes = ulBoxBits(cRequest.eDialog);
    const uint32_t ulHidden = ulHiddenRestrictionBits(cRequest);
    return ((ulTickedShownBoxes & ~ulHidden) | (cRequest.ulRestrictionFlags & ulHidden)) & ulBoxes;
}
