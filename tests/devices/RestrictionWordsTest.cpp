/*
 * Checks the 32-bit restriction word behind the locking options, in which one bit stands for one
 * tick box. The tests walk tables of cases through four steps: the boxes a family lists, the boxes
 * a model hides, the word built from the given word and the ticks, and the caption made from a
 * box's name. They share no state, and the requests come from one helper, so the lettered-outputs
 * flag follows from the type code.
 */
#include "devices/RestrictionWords.h"

#include "devices/DeviceTypeCodes.h"

#include <gtest/gtest.h>
#include <map>

namespace
{
// Deriving the lettered flag here keeps a case from pairing a model with a flag that contradicts
// its type code.
CLockingOptionsRequest cRequest(ELockingOptionsDialog eDialog, uint32_t ulWord, uint32_t ulTypeCode)
{
    return {eDialog, ulWord, ulTypeCode, bHasLetteredOutputs(ulTypeCode)};
}

// The single-bit round trip walks this list, so a family left out of it gets no such check.
constexpr ELockingOptionsDialog ALL_DIALOGS[] = {ELockingOptionsDialog::RAV, ELockingOptionsDialog::MOK,
                                                 ELockingOptionsDialog::PELMO, ELockingOptionsDialog::TARSK};
} // namespace

TEST(RestrictionWordsTest, EachFamilyHasOneBoxPerBitInBitOrderWithItsOwnNames)
{
    struct Case
    {
        ELockingOptionsDialog eDialog;
        // 32 fills the whole word; Tarsk's 17 boxes stand for bits 0 to 16.
        size_t ulBoxes;
        // Where the families differ.
        std::map<uint32_t, std::string> cNames;
    };
    const Case acCases[] = {
        {ELockingOptionsDialog::RAV,
         32,
         {{0, "disableEditInputGainsCheck"},
          {16, "disableEditOutputDEQCheck"},
          {29, "disableSampleRateChangeCheck"},
          {30, "disableEditAESConfigCheck"},
          {31, "disableOpenSaveFilesCheck"}}},
        {ELockingOptionsDialog::MOK,
         32,
         {{10, "disableEditMatrixCheck"},
          {16, "disableEditInputGEQCheck"},
          {17, "disableViewInputGEQCheck"},
          {29, "disableEditOutputFIRCheck"},
          {30, "disableEditAESConfigCheck"}}},
        {ELockingOptionsDialog::PELMO,
         32,
         {{10, "disableEditLocalMatrixCheck"},
          {11, "disableViewLocalMatrixCheck"},
          {16, "disableEditNetworkInMatrixCheck"},
          {17, "disableViewNetworkMatrixInCheck"},
          {29, "disableEditNetworkOutCheck"},
          {30, "disableViewNetworkOutCheck"}}},
        {ELockingOptionsDialog::TARSK,
         17,
         {{0, "disableEditOutputGainsCheck"},
          {4, "disableEditNetworkMatrixCheck"},
          {10, "disableViewOutputPhaseCheck"},
          {11, "disableEditOutputMutesCheck"},
          {13, "disablePresetStoreCheck"},
          {16, "disableOpenSaveFilesCheck"}}},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(static_cast<int>(cCase.eDialog));
        const auto cBoxes = cGetRestrictionBoxes(cCase.eDialog);
        // Must stop the test on a mismatch, since the named boxes are looked up by index below and
        // a short list would be read past its end.
        ASSERT_EQ(cBoxes.size(), cCase.ulBoxes);
        // Position and bit must agree, as the next loop uses a bit number as the index of its box.
        for (uint32_t i = 0; i < cBoxes.size(); ++i)
            EXPECT_EQ(cBoxes[i].ulBit, i);
        for (const auto& [ulBit, strName] : cCase.cNames)
            EXPECT_EQ(cBoxes[ulBit].pchOutlet, strName);
    }
}

TEST(RestrictionWordsTest, ModelHidesTheBoxesThatDoNotApplyToIt)
{
    // Bit 29 is the sample rate box in Rav's list alone; bit 30 is the AES box in both Rav's and
    // Mok's.
    constexpr uint32_t SAMPLE_RATE = 1u << 29;
    constexpr uint32_t AES = 1u << 30;
    struct Case
    {
        ELockingOptionsDialog eDialog;
        uint32_t ulTypeCode;
        // 0 means the model shows all its family's boxes; Rav 206 hides two, giving 0x60000000.
        uint32_t ulHidden;
    };
    const Case acCases[] = {
        {ELockingOptionsDialog::RAV, 201, 0},   {ELockingOptionsDialog::RAV, 202, SAMPLE_RATE},
        {ELockingOptionsDialog::RAV, 204, AES}, {ELockingOptionsDialog::RAV, 206, AES | SAMPLE_RATE},
        {ELockingOptionsDialog::MOK, 301, 0},   {ELockingOptionsDialog::MOK, 302, AES},
        {ELockingOptionsDialog::MOK, 305, 0},   {ELockingOptionsDialog::MOK, 311, 0},
        {ELockingOptionsDialog::MOK, 318, 0},   {ELockingOptionsDialog::MOK, 319, AES},
        {ELockingOptionsDialog::MOK, 320, 0},   {ELockingOptionsDialog::MOK, 322, 0},
        {ELockingOptionsDialog::MOK, 323, AES}, {ELockingOptionsDialog::PELMO, 401, 0},
        {ELockingOptionsDialog::TARSK, 501, 0},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.ulTypeCode);
        // The given word is 0 throughout, so the mask has to come from the dialog and the model.
        EXPECT_EQ(ulHiddenRestrictionBits(cRequest(cCase.eDialog, 0, cCase.ulTypeCode)), cCase.ulHidden);
    }
}

// The result joins the given word's hidden bits with the ticked word's shown bits. For Rav 206,
// given 0x60000001 and ticked 0x2, bits 29 and 30 are hidden and stay, bit 0 is shown but unticked
// and goes, and bit 1 comes in: 0x60000002.
TEST(RestrictionWordsTest, WordsRoundTripAndHiddenBoxesKeepTheirBits)
{
    struct Case
    {
        ELockingOptionsDialog eDialog;
        uint32_t ulTypeCode;
        uint32_t ulGiven;
        // Ticked among the shown boxes when OK is pressed.
        uint32_t ulTicked;
        // A tick on a hidden box must not get in: Rav 204 given 0 and ticked 0x40000000 still
        // yields 0.
        uint32_t ulResult;
    };
    const Case acCases[] = {
        // OK untouched hands back the given word, save what a Tarsk word has no box for.
        {ELockingOptionsDialog::RAV, 201, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
        {ELockingOptionsDialog::MOK, 301, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
        {ELockingOptionsDialog::PELMO, 401, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
        {ELockingOptionsDialog::TARSK, 501, 0xFFFFFFFF, 0xFFFFFFFF, 0x1FFFF},
        {ELockingOptionsDialog::TARSK, 501, 0xABCD0000, 0x0000, 0x00000},
        // Hidden boxes keep the given bits whatever the shown ones do.
        {ELockingOptionsDialog::RAV, 204, 0x40000000, 0, 0x40000000},
        {ELockingOptionsDialog::RAV, 204, 0, 0x40000000, 0},
        {ELockingOptionsDialog::RAV, 206, 0x60000001, 0x2, 0x60000002},
        {ELockingOptionsDialog::RAV, 202, 0x20000000, 0x40000000, 0x60000000},
        {ELockingOptionsDialog::MOK, 302, 0x40000000, 0x0000F00F, 0x4000F00F},
        // Shown boxes say everything.
        {ELockingOptionsDialog::PELMO, 401, 0x12345678, 0x87654321, 0x87654321},
        {ELockingOptionsDialog::TARSK, 501, 0x00010001, 0x00018000, 0x00018000},
    };
    for (const Case& cCase : acCases)
    {
        // std::hex stays in force for what follows it, so the type code is streamed first to print
        // in decimal.
        SCOPED_TRACE(testing::Message() << cCase.ulTypeCode << " " << std::hex << cCase.ulGiven);
        EXPECT_EQ(ulBuildRestrictionWord(cRequest(cCase.eDialog, cCase.ulGiven, cCase.ulTypeCode), cCase.ulTicked),
                  cCase.ulResult);
    }
    // Every single bit survives a round trip through every family's window for every kind of model.
    for (const ELockingOptionsDialog eDialog : ALL_DIALOGS)
        for (const uint32_t ulTypeCode : {201u, 202u, 204u, 206u, 301u, 302u})
            for (uint32_t ulBit = 0; ulBit < 32; ++ulBit)
            {
                const CLockingOptionsRequest cGiven = cRequest(eDialog, 1u << ulBit, ulTypeCode);
                // Models what the window can show as ticked. A hidden bit is masked out here, so
                // it survives only if the build takes it from the given word.
                const uint32_t ulShownTicked = cGiven.ulRestrictionFlags & ~ulHiddenRestrictionBits(cGiven);
                // Tarsk keeps bit 16, its last box, as 0x10000; from bit 17 up there is no box and
                // the result is 0.
                const uint32_t ulExpected = eDialog == ELockingOptionsDialog::TARSK && ulBit > 16 ? 0 : 1u << ulBit;
                EXPECT_EQ(ulBuildRestrictionWord(cGiven, ulShownTicked), ulExpected)
                    << static_cast<int>(eDialog) << " " << ulTypeCode << " bit " << ulBit;
            }
}

// A caption drops the closing "Check", splits the name at its capitals and lowers the words after
// the first, but a run of capitals such as DEQ or AES stays whole.
TEST(RestrictionWordsTest, CaptionsReadAsWordsFromTheBoxNames)
{
    const std::pair<const char*, const char*> acCases[] = {
        {"disableEditInputGainsCheck", "Disable edit input gains"},
        {"disableViewInputDEQCheck", "Disable view input DEQ"},
        {"disableEditAESConfigCheck", "Disable edit AES config"},
        {"disableViewNetworkMatrixInCheck", "Disable view network matrix in"},
        {"disableEditOutputFIRCheck", "Disable edit output FIR"},
        {"disablePresetStoreCheck", "Disable preset store"},
    };
    // The bit is 0 for each name, so the differing captions can come from the name alone.
    for (const auto& [pchOutlet, pchCaption] : acCases)
        EXPECT_EQ(strRestrictionCaption({0, pchOutlet}), pchCaption);
}
