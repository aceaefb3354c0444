/*
 * Checks that copying a threshold between devices keeps the level the unit receives, although each
 * model holds it under a level offset of its own. A threshold as held is the level sent plus the
 * offset, both in hundredths of a dB. The tests let a source's unit report a level, move the
 * settings by menu or link, and read back what the target would send and which offset it holds.
 * One test works on bare blocks, one on whole devices through a save and reopen, and one on edits
 * passed along a link, where the held value travels instead, except within a device's own group.
 */
#include "devices/SettingsCopy.h"

#include "core/CCore.h"
#include "core/CFileSystemPath.h"
#include "core/CLink.h"
#include "devices/CDBLimiterObj.h"
#include "devices/ChannelMenuTags.h"
#include "devices/DocumentDevices.h"
#include "devices/hul/CHulDevice.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/mok/CMokDevice.h"
#include "devices/rav/CRavDevice.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devices/wux/CWuxDevice.h"
#include "support/CScriptedServices.h"
#include "support/TestEnvironment.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t RAV = 201;
// In the cases below this model holds compressor, dynamic band and limiter thresholds alike under
// 1000.
constexpr uint32_t RAV_216 = 216;
// Its output limiters sit under 1400, while the dynamic bands of the same outputs sit under 2200.
constexpr uint32_t RAV_LETTERED = 206;
constexpr uint32_t MOK = 301;
constexpr uint32_t JUX = 501;
// The offset changes within the device: limiters on channels 8 to 11 (outputs A to D) sit under
// 1400, those on 12 and 13 under 2200.
constexpr uint32_t JUX_LETTERED = 511;
constexpr uint32_t WUX = 319;
constexpr uint32_t TARSK = 502;
// Compressors sit under 2200 and limiters under 1400, against 1200 for both on the Wem.
constexpr uint32_t HUL_KREL = 226;
constexpr uint32_t HUL_WEM = 223;

using Tags = ChannelMenuTags;
constexpr uint32_t RAV_PASTE_OUTPUT_DEQ = CRavDevice::MENU_PASTE_OUTPUT_DEQ;
constexpr uint32_t RAV_PASTE_MOK_OUTPUT = CRavDevice::MENU_PASTE_MOK_OUTPUT;

// The blocks whose thresholds carry the level offset; the high band is the dual-band limiter's second threshold.
enum class EBlock
{
    COMPRESSOR,
    DEQ,
    // The two limiter values must stay last: cThresholdEdit picks the Wux limiter object for
    // everything from LIMITER up.
    LIMITER,
    LIMITER_HIGH_BAND,
};

// How the settings travel: the copy and paste entries of the channel menus (a device's whole copy among them), or
// the core's link copy of a channel or of the whole device.
enum class EMove
{
    MENU,
    LINK_CHANNEL,
    LINK_DEVICE,
};

// One threshold: its block on the source's channel ulFrom and the target's channel ulTo (the device's own channel
// numbers), the level offsets the two models hold it under, the level the source's unit reports and the level the
// target sends (the same, unless the target's range holds it).
struct CProbe
{
    EBlock eBlock;
    uint32_t ulFrom;
    uint32_t ulTo;
    // Counts for DEQ alone; the limiter and compressor lookups ignore it.
    uint32_t ulBand;
    int32_t lSourceOffset;
    int32_t lTargetOffset;
    int32_t lReported;
    int32_t lSent;
};

// For a level the target's range leaves alone, so that reported and sent are one number. A probe
// the range does change is written out in full, with both.
CProbe cSame(EBlock eBlock, uint32_t ulFrom, uint32_t ulTo, uint32_t ulBand, int32_t lSourceOffset,
             int32_t lTargetOffset, int32_t lLevel)
{
    return {eBlock, ulFrom, ulTo, ulBand, lSourceOffset, lTargetOffset, lLevel, lLevel};
}

// A paste or link copy from a source device to a target (the source itself when ulTarget is 0); a menu move copies
// with ulCopyTag on the source's channel ulCopied and pastes with ulPasteTag on the target's channel ulPasted, a
// channel link copies ulCopied onto ulPasted.
struct CCase
{
    const char* pchName;
    uint32_t ulSource;
    uint32_t ulTarget;
    EMove eMove;
    // Both tags are 0 and unread for the link moves.
    uint32_t ulCopyTag;
    uint32_t ulPasteTag;
    // A whole-device link reads neither channel; there the probes alone say which channels are
    // compared.
    uint32_t ulCopied;
    uint32_t ulPasted;
    // A probe has to name channels the move carries, or the target keeps its own threshold and the
    // check fails.
    std::vector<CProbe> vecProbes;
};

// A threshold block of a device's current settings and where its threshold stands: the parameter code that reads
// it as held and its word in the block's slot of the unit's settings.
struct CThresholdAt
{
    // Not owned: it points into the device's settings or at a test's local block, and is good only
    // while that lives.
    CProcObj* pcBlock;
    int32_t lCode;
    // Counted in 4-byte words, so word 5 starts at byte 20 of the slot.
    uint32_t ulWord;
};

// Serves the images that name their block arrays alike. Compressors and dynamic bands are indexed
// by the slot itself, limiters from the first output: slot NUM_INPUTS + 1 is limiter 1. Asking for
// the limiter of an input slot wraps round to a huge index, which at() rejects by throwing.
template <typename Image> CProcObj* pcChannelImageBlock(Image& cImage, EBlock eBlock, uint32_t ulSlot, uint32_t ulBand)
{
    switch (eBlock)
    {
    case EBlock::COMPRESSOR:
        return &cImage.m_acCompressor.at(ulSlot);
    case EBlock::DEQ:
        return &cImage.m_acDEQ.at(ulSlot).at(ulBand);
    // Takes both limiter values, since the high band is a second threshold inside the same block.
    default:
        return &cImage.m_acLimiter.at(ulSlot - Image::NUM_INPUTS);
    }
}

// Tries the families one after another and returns the block that holds the threshold. The channel
// is the device's own number, which each family maps to its storage in its own way.
CProcObj* pcBlockOf(CDevice& cDevice, EBlock eBlock, uint32_t ulChannel, uint32_t ulBand)
{
    if (auto* pcRav = dynamic_cast<CRavDevice*>(&cDevice))
        return pcChannelImageBlock(pcRav->m_cProcObjs, eBlock, ulChannel, ulBand);
    if (auto* pcMok = dynamic_cast<CMokDevice*>(&cDevice))
        return pcChannelImageBlock(pcMok->m_cProcObjs, eBlock, ulChannel, ulBand);
    if (auto* pcJux = dynamic_cast<CJuxDevice*>(&cDevice))
        return pcChannelImageBlock(pcJux->m_cProcObjs, eBlock, ulChannel, ulBand);
    // Hul channel numbers are not image slots, so they are converted first.
    if (auto* pcHul = dynamic_cast<CHulDevice*>(&cDevice))
        return pcChannelImageBlock(pcHul->m_cProcObjs, eBlock, pcHul->ulSidePosition(ulChannel), ulBand);
    // The limiter array is indexed by the channel with no inputs taken off, and the block kind is
    // not looked at, so a Tarsk probe must ask for a limiter.
    if (auto* pcTarsk = dynamic_cast<CTarskDevice*>(&cDevice))
        return &pcTarsk->m_cProcObjs.m_acLimiter.at(ulChannel);
    // A reference cast, so a device of a family not handled here throws std::bad_cast instead of
    // giving a null block.
    WuxProcObjs& cWux = dynamic_cast<CWuxDevice&>(cDevice).m_cProcObjs;
    // Wux keeps its blocks grouped by channel. On an input, anything but COMPRESSOR yields a
    // dynamic band. The cast gives both arms of the conditional one pointer type, which two
    // unrelated block classes would not have.
    if (ulChannel < WuxProcObjs::NUM_INPUTS)
        return eBlock == EBlock::COMPRESSOR ? static_cast<CProcObj*>(&cWux.m_acInputs.at(ulChannel).m_cCompressor)
                                            : &cWux.m_acInputs.at(ulChannel).m_acDEQ.at(ulBand);
    return &cWux.m_acOutputs.at(ulChannel - WuxProcObjs::NUM_INPUTS).m_cLimiter;
}

CThresholdAt cThresholdAt(CDevice& cDevice, EBlock eBlock, uint32_t ulChannel, uint32_t ulBand)
{
    CProcObj* pcBlock = pcBlockOf(cDevice, eBlock, ulChannel, ulBand);
    // The block's own class decides, not the device's family. A dual-band limiter reads its low
    // threshold with code 1 from word 0 and its high one with code 4 from word 5.
    if (dynamic_cast<CDBLimiterObj*>(pcBlock) != nullptr)
        return eBlock == EBlock::LIMITER_HIGH_BAND ? CThresholdAt{pcBlock, 4, 5} : CThresholdAt{pcBlock, 1, 0};
    // The other blocks carry the threshold in word 0; a dynamic band reads it with code 5, a
    // compressor or plain limiter with code 0.
    return {pcBlock, eBlock == EBlock::DEQ ? 5 : 0, 0};
}

// The threshold word the block's slot carries to the unit.
int32_t lSent(const CThresholdAt& cAt)
{
    std::array<uint8_t, 64> aucSlot{};
    // A block that writes nothing would leave the zeroed slot to pass for a level of 0.
    EXPECT_NE(cAt.pcBlock->ulWriteBlock(aucSlot.data(), aucSlot.size()), 0u);
    int32_t lWord = 0;
    // memcpy reads the word from a byte buffer without alignment or aliasing trouble, in the
    // host's byte order.
    std::memcpy(&lWord, aucSlot.data() + 4 * cAt.ulWord, 4);
    return lWord;
}

// The unit reports the block as it stands but for the threshold.
void vReport(const CThresholdAt& cAt, int32_t lLevel)
{
    std::array<uint8_t, 64> aucSlot{};
    // Starting from the block's own bytes keeps its other parameters as they are; only the four
    // threshold bytes are replaced.
    const uint32_t ulBytes = cAt.pcBlock->ulWriteBlock(aucSlot.data(), aucSlot.size());
    std::memcpy(aucSlot.data() + 4 * cAt.ulWord, &lLevel, 4);
    // The block must take in as many bytes as it wrote, or part of the slot was refused.
    EXPECT_EQ(cAt.pcBlock->ulReadBlock(aucSlot.data(), ulBytes), ulBytes);
}

// How far the threshold as the block holds it stands above the level the unit gets: the block's level offset.
int32_t lOffsetOf(const CThresholdAt& cAt)
{
    CControlMessage cQuery;
    cQuery.m_lParameter = cAt.lCode;
    // Held minus sent: a threshold held at 300 and sent as -700 stands under an offset of 1000.
    return cAt.pcBlock->cGetParameter(cQuery).m_lValue2 - lSent(cAt);
}

// An edit of the threshold through the controls' binding: the families' object codes for the block, the index a
// dynamic band.
CControlMessage cThresholdEdit(const CDevice& cDevice, const CThresholdAt& cAt, EBlock eBlock, uint32_t ulChannel,
                               uint32_t ulBand, int32_t lLevel)
{
    // Codes 5, 6 and 4 stand for compressor, dynamic band and limiter; a Wux limiter has a code of
    // its own, set just below.
    int32_t lObject = eBlock == EBlock::COMPRESSOR ? 5 : eBlock == EBlock::DEQ ? 6 : 4;
    if (dynamic_cast<const CWuxDevice*>(&cDevice) != nullptr && eBlock >= EBlock::LIMITER)
        lObject = CWuxDevice::OBJECT_LIMITER;
    // The index field is the band for a dynamic band and 0 for the rest, matching the way
    // cThresholdAt finds the block.
    CControlMessage cEdit(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), static_cast<int32_t>(ulChannel),
                                          lObject, cAt.lCode, eBlock == EBlock::DEQ ? static_cast<int32_t>(ulBand) : 0,
                                          0));
    cEdit.m_lValueKind = VALUE_GAIN;
    // The level is the threshold as held, offset included, not the level sent to the unit.
    cEdit.m_lValue2 = lLevel;
    return cEdit;
}

class SettingsCopyTest : public testing::Test
{
protected:
    // The new device goes to the end of the document; the tests count on this when they remember a
    // target by its place.
    CDevice& cAdd(uint32_t ulType) { return cAddToDocument(m_cCore, ulType); }

    void vMove(const CCase& cCase, CDevice& cSource, CDevice& cTarget)
    {
        switch (cCase.eMove)
        {
        case EMove::MENU:
            // Copying goes through vPasteSettings too, the tag telling the two apart. It must run
            // before the paste, which takes up what was copied.
            cSource.vPasteSettings(cCase.ulCopyTag, cCase.ulCopied);
            cTarget.vPasteSettings(cCase.ulPasteTag, cCase.ulPasted);
            return;
        case EMove::LINK_CHANNEL:
            // The devices are passed target first, but the channels source first; swapping either
            // pair would copy the wrong way.
            EXPECT_TRUE(m_cCore.bCopyChannelSettings(cTarget, cSource, cCase.ulCopied, cCase.ulPasted, 0));
            return;
        case EMove::LINK_DEVICE:
            EXPECT_TRUE(m_cCore.bCopyDeviceSettings(cTarget, cSource, 0));
            return;
        }
    }

    // Must stay ahead of the core: members are destroyed in reverse order, so the services outlive
    // it.
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
};

// Tries the copy on bare blocks. A limiter reported at -5000 under 2200 is held at -2800. Under
// 1000 the same level would be held at -4000, below the floor of -3000, so the copy is held at
// -3000 and sends -4000.
TEST(SettingsCopyBlockTest, ACopiedBlockKeepsItsOffsetAndTakesTheLevelTheUnitGetsHeldToItsRange)
{
    enum class EKind
    {
        COMPRESSOR,
        DEQ_BAND,
        LIMITER,
        DUAL_BAND_LOW,
        DUAL_BAND_HIGH,
    };
    struct Case
    {
        EKind eKind;
        int32_t lFromOffset;
        int32_t lToOffset;
        int32_t lReported;
        // Differs from the reported level only where the target's range holds it. The dual-band
        // low case reports 300, which would be 1700 under an offset of 1400; the copy stops at
        // 1400 and sends 0.
        int32_t lSent;
    };
    const Case acCases[] = {
        {EKind::COMPRESSOR, 1000, 2200, -700, -700},
        // The lowest threshold of a compressor or dynamic band lies 52 dB below the offset, whatever it is.
        {EKind::COMPRESSOR, 2200, 1200, -5200, -5200},
        {EKind::DEQ_BAND, 0, 2200, -300, -300},
        {EKind::LIMITER, 1400, 2200, -900, -900},
        // A limiter's lowest threshold is -30 dB as held: -40 dB as sent under an offset of 10 dB.
        {EKind::LIMITER, 2200, 1000, -5000, -4000},
        // A dual-band limiter keeps a threshold above its offset as the unit reported it; a copy holds it.
        {EKind::DUAL_BAND_LOW, 2200, 1400, 300, 0},
        {EKind::DUAL_BAND_HIGH, 2200, 1400, -1000, -1000},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(testing::Message() << static_cast<int>(cCase.eKind) << " " << cCase.lFromOffset << " "
                                        << cCase.lToOffset << " " << cCase.lReported);
        // Blocks made under their offsets; the source's unit reports the level at the threshold's code and word.
        const auto fnCheck = [&cCase](auto cFrom, auto cTo, int32_t lCode, uint32_t ulWord)
        {
            // The offset has to be set before the report, because the level read in is turned into
            // a held threshold under it.
            cFrom.vApplyLevelOffset(cCase.lFromOffset);
            vReport({&cFrom, lCode, ulWord}, cCase.lReported);
            cTo.vApplyLevelOffset(cCase.lToOffset);
            // The target comes first.
            vCopyBlock(cTo, cFrom);
            EXPECT_EQ(lSent({&cTo, lCode, ulWord}), cCase.lSent);
            // Guards against a copy that brings the source's offset along with the threshold.
            EXPECT_EQ(lOffsetOf({&cTo, lCode, ulWord}), cCase.lToOffset);
        };
        switch (cCase.eKind)
        {
        case EKind::COMPRESSOR:
            // The code and word passed in these calls must match those cThresholdAt gives for the
            // same block class; no device is involved here, so they are written out.
            fnCheck(CCompressorObj(), CCompressorObj(), 0, 0);
            break;
        case EKind::DEQ_BAND:
            fnCheck(CDEQObj(), CDEQObj(), 5, 0);
            break;
        case EKind::LIMITER:
            fnCheck(CLimiterObj(), CLimiterObj(), 0, 0);
            break;
        case EKind::DUAL_BAND_LOW:
            fnCheck(CDBLimiterObj(), CDBLimiterObj(), 1, 0);
            break;
        case EKind::DUAL_BAND_HIGH:
            fnCheck(CDBLimiterObj(), CDBLimiterObj(), 4, 5);
            break;
        }
    }
}

// Each paste or link copy the program offers between models or families whose thresholds sit under different level
// offsets: the target sends the source's level (held to the target's range), keeps its own offset, and sends the
// same level again once the document is saved and reopened.
TEST_F(SettingsCopyTest, APastedOrLinkCopiedThresholdKeepsTheLevelTheUnitGetsThroughSaveAndReopen)
{
    using enum EBlock;
    using enum EMove;
    // The held value changes so that the sent one need not. In the first case -700 is held at 300
    // under the source's 1000 and at 1500 under the target's 2200. The Jux case from output E to B
    // does this inside one device: -1600 is 600 at E and -200 at B.
    const std::vector<CCase> cCases = {
        {"Rav 216 input onto a Rav with lettered outputs",
         RAV_216,
         RAV_LETTERED,
         MENU,
         Tags::MENU_COPY_INPUT_CHANNEL,
         Tags::MENU_PASTE_INPUT_CHANNEL,
         1,
         2,
         {cSame(COMPRESSOR, 1, 2, 0, 1000, 2200, -700), cSame(DEQ, 1, 2, 0, 1000, 2200, -1100),
          cSame(DEQ, 1, 2, 1, 1000, 2200, -4900)}},
        {"Rav lettered output onto a Rav 216",
         RAV_LETTERED,
         RAV_216,
         MENU,
         Tags::MENU_COPY_OUTPUT_CHANNEL,
         Tags::MENU_PASTE_OUTPUT_CHANNEL,
         5,
         6,
         {cSame(LIMITER, 5, 6, 0, 1400, 1000, -900), cSame(DEQ, 5, 6, 1, 2200, 1000, -1300)}},
        {"Rav input DEQ alone onto a Rav 216",
         RAV,
         RAV_216,
         MENU,
         Tags::MENU_COPY_INPUT_CHANNEL,
         Tags::MENU_PASTE_INPUT_DEQ,
         0,
         3,
         {cSame(DEQ, 0, 3, 0, 2200, 1000, -1500)}},
        {"Rav 216 output DEQ alone onto a Rav",
         RAV_216,
         RAV,
         MENU,
         Tags::MENU_COPY_OUTPUT_CHANNEL,
         RAV_PASTE_OUTPUT_DEQ,
         4,
         7,
         {cSame(DEQ, 4, 7, 0, 1000, 2200, -600)}},
        {"Mok output onto a Rav with lettered outputs",
         MOK,
         RAV_LETTERED,
         MENU,
         Tags::MENU_COPY_OUTPUT_CHANNEL,
         RAV_PASTE_MOK_OUTPUT,
         6,
         4,
         {cSame(LIMITER, 6, 4, 0, 2200, 1400, -1000)}},
        {"Mok output below a Rav 216's range",
         MOK,
         RAV_216,
         MENU,
         Tags::MENU_COPY_OUTPUT_CHANNEL,
         RAV_PASTE_MOK_OUTPUT,
         6,
         4,
         {{LIMITER, 6, 4, 0, 2200, 1000, -5000, -4000}}},
        {"Rav 216 input onto a Mok",
         RAV_216,
         MOK,
         MENU,
         Tags::MENU_COPY_INPUT_CHANNEL,
         Tags::MENU_PASTE_INPUT_CHANNEL,
         0,
         1,
         {cSame(COMPRESSOR, 0, 1, 0, 1000, 2200, -800), cSame(DEQ, 0, 1, 1, 1000, 2200, -1200)}},
        {"Rav lettered output onto a Mok",
         RAV_LETTERED,
         MOK,
         MENU,
         Tags::MENU_COPY_OUTPUT_CHANNEL,
         Tags::MENU_PASTE_OUTPUT_CHANNEL,
         4,
         5,
         {cSame(LIMITER, 4, 5, 0, 1400, 2200, -1100)}},
        {"Jux lettered output A onto a Mok",
         JUX_LETTERED,
         MOK,
         MENU,
         Tags::MENU_COPY_OUTPUT_CHANNEL,
         Tags::MENU_PASTE_OUTPUT_CHANNEL,
         8,
         4,
         {cSame(LIMITER, 8, 4, 0, 1400, 2200, -1200)}},
        {"Mok output onto a Jux's lettered output A",
         MOK,
         JUX_LETTERED,
         MENU,
         Tags::MENU_COPY_OUTPUT_CHANNEL,
         Tags::MENU_PASTE_OUTPUT_CHANNEL,
         7,
         8,
         {cSame(LIMITER, 7, 8, 0, 2200, 1400, -1400)}},
        {"Jux lettered output A onto a Jux without letters",
         JUX_LETTERED,
         JUX,
         MENU,
         Tags::MENU_COPY_OUTPUT_CHANNEL,
         Tags::MENU_PASTE_OUTPUT_CHANNEL,
         8,
         9,
         {cSame(LIMITER, 8, 9, 0, 1400, 2200, -1500)}},
        {"Jux lettered output E onto its own output B",
         JUX_LETTERED,
         0,
         MENU,
         Tags::MENU_COPY_OUTPUT_CHANNEL,
         Tags::MENU_PASTE_OUTPUT_CHANNEL,
         12,
         9,
         {cSame(LIMITER, 12, 9, 0, 2200, 1400, -1600)}},
        {"Rav 216 input onto a Wux",
         RAV_216,
         WUX,
         MENU,
         Tags::MENU_COPY_INPUT_CHANNEL,
         Tags::MENU_PASTE_INPUT_CHANNEL,
         2,
         6,
         {cSame(COMPRESSOR, 2, 6, 0, 1000, 2200, -900), cSame(DEQ, 2, 6, 1, 1000, 2200, -1700)}},
        {"Wux output onto a Wux",
         WUX,
         WUX,
         MENU,
         Tags::MENU_COPY_OUTPUT_CHANNEL,
         Tags::MENU_PASTE_OUTPUT_CHANNEL,
         9,
         14,
         {cSame(LIMITER, 9, 14, 0, 2200, 2200, -1800), cSame(LIMITER_HIGH_BAND, 9, 14, 0, 2200, 2200, -2100)}},
        {"Tarsk output onto a Tarsk",
         TARSK,
         TARSK,
         MENU,
         CTarskDevice::MENU_COPY_OUTPUT_CHANNEL,
         CTarskDevice::MENU_PASTE_OUTPUT_CHANNEL,
         3,
         11,
         {cSame(LIMITER, 3, 11, 0, 2200, 2200, -1900)}},
        {"Hul Krel input onto a Hul Wem",
         HUL_KREL,
         HUL_WEM,
         MENU,
         CHulDevice::HUL_MENU_COPY_INPUT_CHANNEL,
         CHulDevice::HUL_MENU_PASTE_INPUT_CHANNEL,
         0,
         1,
         {cSame(COMPRESSOR, 0, 1, 0, 2200, 1200, -2000)}},
        {"Hul Krel output onto a Hul Wem",
         HUL_KREL,
         HUL_WEM,
         MENU,
         CHulDevice::HUL_MENU_COPY_OUTPUT_CHANNEL,
         CHulDevice::HUL_MENU_PASTE_OUTPUT_CHANNEL,
         2,
         5,
         {cSame(LIMITER, 2, 5, 0, 1400, 1200, -2100)}},

        {"Rav 216 device onto a Rav with lettered outputs",
         RAV_216,
         RAV_LETTERED,
         MENU,
         Tags::MENU_COPY_DEVICE,
         Tags::MENU_PASTE_DEVICE,
         0,
         0,
         {cSame(COMPRESSOR, 3, 3, 0, 1000, 2200, -700), cSame(DEQ, 0, 0, 1, 1000, 2200, -800),
          cSame(LIMITER, 9, 9, 0, 1000, 1400, -900), cSame(DEQ, 9, 9, 0, 1000, 2200, -1000)}},
        {"Rav device onto a Rav 216",
         RAV,
         RAV_216,
         MENU,
         Tags::MENU_COPY_DEVICE,
         Tags::MENU_PASTE_DEVICE,
         0,
         0,
         {cSame(COMPRESSOR, 0, 0, 0, 2200, 1000, -1100), cSame(LIMITER, 11, 11, 0, 2200, 1000, -1200)}},
        {"Rav 216 device onto a Mok",
         RAV_216,
         MOK,
         MENU,
         Tags::MENU_COPY_DEVICE,
         Tags::MENU_PASTE_DEVICE,
         0,
         0,
         {cSame(COMPRESSOR, 2, 2, 0, 1000, 2200, -1300), cSame(DEQ, 2, 2, 0, 1000, 2200, -1400),
          cSame(LIMITER, 5, 5, 0, 1000, 2200, -1500)}},
        {"Mok device onto a Mok",
         MOK,
         MOK,
         MENU,
         Tags::MENU_COPY_DEVICE,
         Tags::MENU_PASTE_DEVICE,
         0,
         0,
         {cSame(COMPRESSOR, 1, 1, 0, 2200, 2200, -1600), cSame(LIMITER, 4, 4, 0, 2200, 2200, -1700)}},
        {"Jux device onto a Jux with lettered outputs",
         JUX,
         JUX_LETTERED,
         MENU,
         Tags::MENU_COPY_DEVICE,
         Tags::MENU_PASTE_DEVICE,
         0,
         0,
         {cSame(COMPRESSOR, 5, 5, 0, 2200, 2200, -1800), cSame(LIMITER, 10, 10, 0, 2200, 1400, -1900),
          cSame(LIMITER, 13, 13, 0, 2200, 2200, -2000)}},
        {"Rav 216 device onto a Wux",
         RAV_216,
         WUX,
         MENU,
         Tags::MENU_COPY_DEVICE,
         Tags::MENU_PASTE_DEVICE,
         0,
         0,
         {cSame(COMPRESSOR, 3, 3, 0, 1000, 2200, -2100), cSame(DEQ, 3, 3, 0, 1000, 2200, -2200)}},
        {"Wux device onto a Wux",
         WUX,
         WUX,
         MENU,
         Tags::MENU_COPY_DEVICE,
         Tags::MENU_PASTE_DEVICE,
         0,
         0,
         {cSame(COMPRESSOR, 7, 7, 0, 2200, 2200, -2300), cSame(DEQ, 4, 4, 2, 2200, 2200, -2400),
          cSame(LIMITER_HIGH_BAND, 15, 15, 0, 2200, 2200, -2500)}},
        {"Tarsk device onto a Tarsk",
         TARSK,
         TARSK,
         MENU,
         CTarskDevice::MENU_COPY_DEVICE,
         CTarskDevice::MENU_PASTE_DEVICE,
         0,
         0,
         {cSame(LIMITER, 15, 15, 0, 2200, 2200, -2600)}},
        {"Hul Wem device onto a Hul Krel",
         HUL_WEM,
         HUL_KREL,
         MENU,
         CHulDevice::HUL_MENU_COPY_DEVICE,
         CHulDevice::HUL_MENU_PASTE_DEVICE,
         0,
         0,
         {cSame(COMPRESSOR, 1, 1, 0, 1200, 2200, -2700), cSame(LIMITER, 4, 4, 0, 1200, 1400, -2800),
          cSame(DEQ, 3, 3, 1, 0, 0, -2900)}},

        {"Rav 216 linked whole to a Rav with lettered outputs",
         RAV_216,
         RAV_LETTERED,
         LINK_DEVICE,
         0,
         0,
         0,
         0,
         {cSame(COMPRESSOR, 0, 0, 0, 1000, 2200, -300), cSame(LIMITER, 8, 8, 0, 1000, 1400, -400),
          cSame(DEQ, 8, 8, 1, 1000, 2200, -500)}},
        {"Rav lettered output linked to a Rav 216's",
         RAV_LETTERED,
         RAV_216,
         LINK_CHANNEL,
         0,
         0,
         4,
         4,
         {cSame(LIMITER, 4, 4, 0, 1400, 1000, -600)}},
        {"Rav input linked to a Rav 216's",
         RAV,
         RAV_216,
         LINK_CHANNEL,
         0,
         0,
         1,
         2,
         {cSame(COMPRESSOR, 1, 2, 0, 2200, 1000, -650), cSame(DEQ, 1, 2, 0, 2200, 1000, -950)}},
        {"Mok output linked to a Mok's",
         MOK,
         MOK,
         LINK_CHANNEL,
         0,
         0,
         10,
         11,
         {cSame(LIMITER, 10, 11, 0, 2200, 2200, -700)}},
        {"Mok linked whole to a Mok",
         MOK,
         MOK,
         LINK_DEVICE,
         0,
         0,
         0,
         0,
         {cSame(COMPRESSOR, 3, 3, 0, 2200, 2200, -750), cSame(DEQ, 3, 3, 2, 2200, 2200, -850)}},
        {"Jux lettered linked whole to a Jux without letters",
         JUX_LETTERED,
         JUX,
         LINK_DEVICE,
         0,
         0,
         0,
         0,
         {cSame(LIMITER, 11, 11, 0, 1400, 2200, -800), cSame(COMPRESSOR, 7, 7, 0, 2200, 2200, -900)}},
        {"Jux output linked to a lettered Jux's output A",
         JUX,
         JUX_LETTERED,
         LINK_CHANNEL,
         0,
         0,
         15,
         8,
         {cSame(LIMITER, 15, 8, 0, 2200, 1400, -1000)}},
        {"Wux linked whole to a Wux",
         WUX,
         WUX,
         LINK_DEVICE,
         0,
         0,
         0,
         0,
         {cSame(DEQ, 1, 1, 1, 2200, 2200, -1100), cSame(LIMITER, 12, 12, 0, 2200, 2200, -1200)}},
        {"Wux input linked to a Wux's",
         WUX,
         WUX,
         LINK_CHANNEL,
         0,
         0,
         0,
         5,
         {cSame(COMPRESSOR, 0, 5, 0, 2200, 2200, -1300)}},
        {"Tarsk linked whole to a Tarsk",
         TARSK,
         TARSK,
         LINK_DEVICE,
         0,
         0,
         0,
         0,
         {cSame(LIMITER, 6, 6, 0, 2200, 2200, -1400)}},
        {"Tarsk output linked to a Tarsk's",
         TARSK,
         TARSK,
         LINK_CHANNEL,
         0,
         0,
         2,
         13,
         {cSame(LIMITER, 2, 13, 0, 2200, 2200, -1500)}},
        {"Hul Krel linked whole to a Hul Wem",
         HUL_KREL,
         HUL_WEM,
         LINK_DEVICE,
         0,
         0,
         0,
         0,
         {cSame(COMPRESSOR, 0, 0, 0, 2200, 1200, -1600), cSame(LIMITER, 3, 3, 0, 1400, 1200, -1700)}},
        {"Hul Wem output linked to a Hul Krel's",
         HUL_WEM,
         HUL_KREL,
         LINK_CHANNEL,
         0,
         0,
         4,
         2,
         {cSame(LIMITER, 4, 2, 0, 1200, 1400, -1800)}},
    };

    // Each case's target, by its place in the document, and what it sends.
    struct CSent
    {
        // Points into cCases, which is const and lives to the end of the test, so the pointers
        // stay good.
        const CCase* pcCase;
        // The target is looked up again by this place after the reopening, as references taken
        // before it are not relied on.
        size_t ulTarget;
    };
    std::vector<CSent> vecSent;
    for (const CCase& cCase : cCases)
    {
        SCOPED_TRACE(cCase.pchName);
        CDevice& cSource = cAdd(cCase.ulSource);
        // A target of the same type as the source is still a second device; only 0 makes the
        // source its own target.
        CDevice& cTarget = cCase.ulTarget == 0 ? cSource : cAdd(cCase.ulTarget);
        // All the thresholds are set before the move, because a single move has to carry every one
        // of them.
        for (const CProbe& cProbe : cCase.vecProbes)
        {
            const CThresholdAt cFrom = cThresholdAt(cSource, cProbe.eBlock, cProbe.ulFrom, cProbe.ulBand);
            vReport(cFrom, cProbe.lReported);
            // These two checks stop the test if the source does not start from the stated level
            // and offset, without which the target's values would prove nothing.
            ASSERT_EQ(lSent(cFrom), cProbe.lReported);
            ASSERT_EQ(lOffsetOf(cFrom), cProbe.lSourceOffset);
        }
        vMove(cCase, cSource, cTarget);
        for (const CProbe& cProbe : cCase.vecProbes)
        {
            const CThresholdAt cTo = cThresholdAt(cTarget, cProbe.eBlock, cProbe.ulTo, cProbe.ulBand);
            // Tells a wrong level apart from a wrong offset: a plain copy of the held value would
            // miss here whenever the two offsets differ.
            EXPECT_EQ(lSent(cTo), cProbe.lSent) << static_cast<int>(cProbe.eBlock) << " " << cProbe.ulTo;
            EXPECT_EQ(lOffsetOf(cTo), cProbe.lTargetOffset) << static_cast<int>(cProbe.eBlock) << " " << cProbe.ulTo;
        }
        // The last device is the target in both situations: the one just added, or the source when
        // ulTarget is 0.
        vecSent.push_back({&cCase, m_cCore.cGetDevices().size() - 1});
    }

    const std::string strDocument = strMakeTestFolder("pasted-levels") + "/pasted.qov";
    // Saved once, after all the cases, so a single document carries every target and the levels
    // must survive beside each other.
    ASSERT_TRUE(m_cCore.bSaveFile(strUtf8ToWide(strDocument)));
    ASSERT_TRUE(m_cCore.bOpenFile(strUtf8ToWide(strDocument)));
    // The last case's target was the last device added, so this shows that the reopened document
    // has neither lost nor gained a device before places are used as indexes.
    ASSERT_EQ(m_cCore.cGetDevices().size(), vecSent.back().ulTarget + 1);
    for (const CSent& cSent : vecSent)
    {
        const CCase& cCase = *cSent.pcCase;
        SCOPED_TRACE(std::string("reopened: ") + cCase.pchName);
        CDevice& cTarget = *m_cCore.cGetDevices()[cSent.ulTarget];
        // Confirms that the order was kept; with another device in this place, the block lookup
        // could fail or read an unrelated threshold.
        ASSERT_EQ(cTarget.m_ulDeviceType, cCase.ulTarget == 0 ? cCase.ulSource : cCase.ulTarget);
        for (const CProbe& cProbe : cCase.vecProbes)
        {
            const CThresholdAt cTo = cThresholdAt(cTarget, cProbe.eBlock, cProbe.ulTo, cProbe.ulBand);
            // The same expectations as before saving: neither the level sent nor the offset may
            // shift when the held value is rebuilt from the file.
            EXPECT_EQ(lSent(cTo), cProbe.lSent) << static_cast<int>(cProbe.eBlock) << " " << cProbe.ulTo;
            EXPECT_EQ(lOffsetOf(cTo), cProbe.lTargetOffset) << static_cast<int>(cProbe.eBlock) << " " << cProbe.ulTo;
        }
    }
}

// A threshold set on one member of a link reaches the others as it was set, each holding it to its own range, between
// models and families with other offsets; a lettered Jux's own link group, between outputs whose offsets differ within
// the device, carries the level the edited output's unit gets, re-based onto each output's offset.
TEST_F(SettingsCopyTest, ALinkedThresholdEditReachesEachMemberAsSetAndADevicesOwnGroupAsTheLevelItsUnitGets)
{
    using enum EBlock;
    struct CLinkCase
    {
        const char* pchName;
        uint32_t ulSource;
        // 0: the source's own link group.
        uint32_t ulTarget;
        EBlock eBlock;
        uint32_t ulFrom;
        uint32_t ulTo;
        uint32_t ulBand;
        // The threshold set, what the source's unit then gets and what the target shows.
        int32_t lEdited;
        // The edit after the source's own range, less its offset: 99999 on a Rav lettered output
        // is held to 1400 and so sent as 0.
        int32_t lSourceSent;
        // The threshold as the target holds it, not as it sends it; the offset is taken off in the
        // check.
        int32_t lTargetShown;
    };
    // Between devices the held value travels: 1000 on Jux output A sends -400 but shows as 1000 on
    // the Mok, which then sends -1200. Within the Jux the sent level travels: 1000 on output D
    // sends -400, and output E under 2200 shows 1800. Range limits apply per member, so 2000 from
    // a Mok stops at 1400 on Jux output B.
    const CLinkCase acCases[] = {
        {"Jux lettered output A to a Mok output", JUX_LETTERED, MOK, LIMITER, 8, 5, 0, 1000, -400, 1000},
        {"Mok output to a Jux lettered output B, above its range", MOK, JUX_LETTERED, LIMITER, 4, 9, 0, 2000, -200,
         1400},
        {"Mok output to a Jux lettered output B, at its floor", MOK, JUX_LETTERED, LIMITER, 4, 9, 0, -3000, -5200,
         -3000},
        {"Rav 216 input to a Rav's", RAV_216, RAV, COMPRESSOR, 1, 2, 0, -500, -1500, -500},
        {"Rav input dynamic band to a Rav 216's, above its range", RAV, RAV_216, DEQ, 0, 3, 1, 2200, 0, 1000},
        {"Wux input to a Hul Wem's", WUX, HUL_WEM, COMPRESSOR, 0, 1, 0, -1000, -3200, -1000},
        {"Hul Krel output to a Tarsk's", HUL_KREL, TARSK, LIMITER, 2, 7, 0, 0, -1400, 0},
        {"Rav lettered output to a Rav 216's, above both ranges", RAV_LETTERED, RAV_216, LIMITER, 4, 4, 0, 99999, 0,
         1000},
        {"Wux output high band to a Wux's, below both ranges", WUX, WUX, LIMITER_HIGH_BAND, 9, 14, 0, -99999, -5200,
         -3000},
        {"Jux lettered output D within its device to output E", JUX_LETTERED, 0, LIMITER, 11, 12, 0, 1000, -400, 1800},
    };
    for (const CLinkCase& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        // Each turn adds devices of its own, so links left in the core by earlier turns do not
        // reach these.
        CDevice& cSource = cAdd(cCase.ulSource);
        CDevice& cTarget = cCase.ulTarget == 0 ? cSource : cAdd(cCase.ulTarget);
        // The device's own group is a bit mask per channel in which bit 0 is the first output.
        // Only the edited channel's mask is set, which is enough to carry the edit from ulFrom to
        // ulTo.
        if (cCase.ulTarget == 0)
            dynamic_cast<CJuxDevice&>(cSource).m_cMemoryInfo.ucLinkMasks[cCase.ulFrom] =
                static_cast<uint8_t>(1u << (cCase.ulTo - JuxProcObjs::NUM_INPUTS));
        else
        {
            auto pcLink = std::make_unique<CLink>(CLink::KIND_CHANNEL);
            pcLink->m_lOptions = CLink::OPTION_LINK_ALL;
            // The members name a device and a channel and leave the remaining fields 0, so the
            // link joins whole channels, not a single control.
            pcLink->m_cMembers = {CControlBinding(static_cast<int32_t>(cSource.m_ulDeviceID),
                                                  static_cast<int32_t>(cCase.ulFrom), 0, 0, 0, 0),
                                  CControlBinding(static_cast<int32_t>(cTarget.m_ulDeviceID),
                                                  static_cast<int32_t>(cCase.ulTo), 0, 0, 0, 0)};
            // The core takes over the link, which has to be in place before the edit is handled.
            m_cCore.vAddLink(std::move(pcLink));
        }
        const CThresholdAt cFrom = cThresholdAt(cSource, cCase.eBlock, cCase.ulFrom, cCase.ulBand);
        const CThresholdAt cTo = cThresholdAt(cTarget, cCase.eBlock, cCase.ulTo, cCase.ulBand);
        // Read before the edit, so that a change of offset caused by the edit cannot slip into the
        // expected value.
        const int32_t lTargetOffset = lOffsetOf(cTo);

        std::vector<CXPRect> cRects;
        // Only the source is edited; whatever changes at the target has come through the link or
        // the device's own group.
        m_cCore.vHandleControlMessage(
            cThresholdEdit(cSource, cFrom, cCase.eBlock, cCase.ulFrom, cCase.ulBand, cCase.lEdited), cRects, nullptr,
            true, false, true);
        EXPECT_EQ(lSent(cFrom), cCase.lSourceSent);
        // For output E of the Jux this is 1800 - 2200 = -400, the same level that output D sends.
        EXPECT_EQ(lSent(cTo), cCase.lTargetShown - lTargetOffset);
        EXPECT_EQ(lOffsetOf(cTo), lTargetOffset);
        // Even edits far outside the range, such as 99999 and -99999, must leave both blocks with
        // values they accept.
        EXPECT_TRUE(cFrom.pcBlock->bIsValid());
        EXPECT_TRUE(cTo.pcBlock->bIsValid());
    }
}
} // namespace
