// The Hul device's unit in a rack of the sidebar, its column of the system monitor and its channel levels.
#include "devices/hul/CHulDevice.h"

#include "core/CCore.h"
#include "devices/DeviceModels.h"
#include "devices/ProcessorSysMonTile.h"
#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"

#include <algorithm>
#include <string>

namespace
{
// Before scaling, a bar runs from 10 to 110 in this column. With 8 taken off at either end for the
// lamps, 84 remain for the level, the number the scale in ulDrawSysMonChannels uses.
constexpr int32_t COLUMN_HEIGHT = 140;
constexpr int32_t BAR_WIDTH = 8;
constexpr int32_t LAMP_HEIGHT = 4;
// Far below any meter's range, so an offline unit's output bars stay dark and their signal lamps
// off.
constexpr float OFFLINE_CHANNEL_LEVEL = -200.0F;
// The signal lamp needs more than 60 dB below the top of the scale. With an input's top at 0,
// exactly -60 keeps it off.
constexpr float SILENT_LEVEL = -60.0F;
constexpr float OVER_LEVEL = -1.0F;
// The marks drawn beside the bars run from 0 to -40 and have to agree with this range.
constexpr float BAR_RANGE = 40.0F;
// A limiter taking more than this (1/100 dB) lights its output's over lamp.
constexpr int32_t LIMITING = -50;
const CXPString FACE("Oxygen");
const CXPColour GREY{255, 200, 200, 200};
const CXPColour LIGHT_GREY{255, 221, 221, 221};

// NONE leaves out the background, logo and texts; the row then shows the status lamp and, if due,
// the warning icon.
enum class ERackStyle
{
    NONE,
    SCALED_LOGO,
    BRELLIN,
    OSKER,
    PLAIN
};

// The first match wins, so the order counts for a device that meets more than one test: type 203
// keeps its scaled logo whatever the later tests would say.
ERackStyle eRackStyle(const CDevice& cDevice)
{
    const uint32_t ulType = cDevice.m_ulDeviceType;
    if (ulType == 203)
        return ERackStyle::SCALED_LOGO;
    if (cDevice.bIsBrellinDevice())
        return ERackStyle::BRELLIN;
    if (cDevice.bIsOskerDevice())
        return ERackStyle::OSKER;
    if (ulType == 229 || cDevice.bIsTandrelDevice() || ulType == 208 || ulType == 219 || ulType == 223 || ulType == 226)
        return ERackStyle::PLAIN;
    return ERackStyle::NONE;
}

// Edges given in the wrong order are swapped, so a caller cannot produce a rectangle of negative
// size.
CDrawRect cRect(int32_t lLeft, int32_t lTop, int32_t lRight, int32_t lBottom)
{
    CXPRect cBox{lLeft, lTop, lRight, lBottom};
    cBox.vNormalise();
    return cToDrawRect(cBox);
}

CDrawColour cGrey(double dLevel)
{
    return {dLevel, dLevel, dLevel, 1.0};
}
} // namespace

// One icon for all Hul devices. It may be null, and vDrawRackRow draws without it then.
std::unique_ptr<CXPImage> CHulDevice::s_pcWarningIcon;
uint32_t CHulDevice::s_ulLiveDevices = 0;

const CXPImage* CHulDevice::pcGetWarningIcon()
{
    return s_pcWarningIcon.get();
}

// Offline is tested first, so an offline unit gives the floor level even for a channel it does not
// have.
float CHulDevice::fGetChannelLevel(uint32_t ulChannel) const
{
    if (!m_bOnline)
        return OFFLINE_CHANNEL_LEVEL;
    if (ulChannel >= ulGetInputCount() + ulGetOutputCount())
        return 0.0F;
    CControlMessage cQuery;
    // The meter holds hundredths: -1250 is returned as -12.5. Meters are indexed by channel
    // number, inputs before outputs.
    return static_cast<float>(m_cProcObjs.m_acLevelMeter[ulChannel].cGetParameter(cQuery).m_lValue2) / 100.0F;
}

// fLevel is set in either case; the result says whether it is above the over level.
bool CHulDevice::bGetChannelMeterLevel(uint32_t ulChannel, float& fLevel)
{
    fLevel = fGetChannelLevel(ulChannel);
    return fLevel > OVER_LEVEL;
}

// Has to match the bars in vDrawSysMonMeters. With 8 channels it spans 20 to (12 + 3) * 8 = 120
// before scaling, and the last output's bar starts at 28 + 12 * 7 = 112 and is 8 wide.
CXPRect CHulDevice::cGetSysMonTileRect(const CXPRect& cArea)
{
    const auto lChannels = static_cast<int32_t>(ulGetNumChannels());
    const int32_t lTop = cArea.top + ulScale(10);
    // An area too low for the margins gives a height of 0 instead of a negative one.
    return {cArea.left + ulScale(20), lTop, cArea.left + ulScale((lChannels * 3 / 2 + 3) * 8),
            lTop + std::max(0, cArea.bottom - (cArea.top + ulScale(40)))};
}

// Draws an over lamp on top, the level in the middle and a signal lamp at the bottom. The level is
// shown by darkening the body from the top down and leaving the rest coloured. The bar is returned
// for the caller's union.
CXPRect CHulDevice::cDrawMeterBar(CGraphicsContext& cContext, const CXPRect& cBar, bool bOver, bool bMute, float fLevel,
                                  float fTop, float fBottom)
{
    const int32_t lWidth = cBar.right - cBar.left;
    const int32_t lBodyTop = cBar.top + ulScale(8);
    const int32_t lHeight = cBar.bottom - ulScale(8) - lBodyTop;
    int32_t lDark = 0;
    // Level -10 on a scale from 0 to -40 darkens a quarter of the body: 21 of 84. An over leaves
    // the whole body coloured. The first test also prevents a division by zero, and the inner max
    // keeps clamp's upper limit from falling below its lower one.
    if (!bOver && fTop != fBottom)
        lDark = std::clamp(static_cast<int32_t>((fTop - fLevel) / (fTop - fBottom) * static_cast<float>(lHeight)), 0,
                           std::max(0, lHeight));
    if (lDark > 0)
    {
        cContext.vSetFillColour(cGrey(0.2));
        cContext.vFillRect(cRect(cBar.left, lBodyTop, cBar.left + lWidth, lBodyTop + lDark));
    }
    if (lDark < lHeight)
    {
        cContext.vSaveState();
        cContext.vClipToRect(cRect(cBar.left, lBodyTop + lDark, cBar.left + lWidth, lBodyTop + lHeight));
        // The gradient spans the whole bar and the clip shows just the part below the level, so a
        // colour marks a fixed level and does not shrink with the signal.
        cContext.vDrawLinearGradient(
            {{0.0, {0.9, 0.0, 0.0, 1.0}}, {0.5, {0.9, 0.9, 0.0, 1.0}}, {1.0, {0.0, 0.9, 0.0, 1.0}}},
            {static_cast<double>(cBar.left), static_cast<double>(cBar.top)},
            {static_cast<double>(cBar.left), static_cast<double>(cBar.bottom)});
        cContext.vRestoreState();
    }
    // Compared with the top of this bar's own scale, so an output with a higher top needs a higher
    // level to light it.
    cContext.vSetFillColour(fLevel > fTop - 60.0F ? CDrawColour{0.0, 0.9, 0.0, 1.0} : cGrey(0.2));
    cContext.vFillRect(cRect(cBar.left, cBar.bottom - ulScale(LAMP_HEIGHT), cBar.right, cBar.bottom));
    // Mute shares the over lamp, so red alone does not tell the two apart.
    cContext.vSetFillColour(bOver || bMute ? CDrawColour{1.0, 0.0, 0.0, 1.0} : cGrey(0.2));
    cContext.vFillRect(cRect(cBar.left, cBar.top, cBar.right, cBar.top + ulScale(LAMP_HEIGHT)));
    return cBar;
}

// Draws the inputs and then the outputs from left to right and returns the rectangle around them.
// Outside the bars it paints nothing.
CXPRect CHulDevice::vDrawSysMonMeters(CGraphicsContext& cContext, const CXPRect& cArea)
{
    const int32_t lTop = cArea.top + ulScale(10);
    const int32_t lBottom = lTop + std::max(0, cArea.bottom - (cArea.top + ulScale(40)));
    const uint32_t ulInputs = ulGetInputCount();
    const bool bOnline = m_bOnline;
    CXPRect cUnion;
    auto fnBar = [&](int32_t lLeft, bool bOver, bool bMute, float fLevel, float fTop)
    {
        const CXPRect cBar = cDrawMeterBar(cContext, {lLeft, lTop, lLeft + ulScale(BAR_WIDTH), lBottom}, bOver, bMute,
                                           fLevel, fTop, fTop - BAR_RANGE);
        // The first bar starts the union and later ones widen it.
        if (cUnion.bIsEmpty())
            cUnion = cBar;
        else
            bUnionRect(cUnion, cUnion, cBar);
    };
    auto fnMuted = [this](uint32_t ulChannel)
    {
        // Parameter 1 of a gain block is its mute, the same one a recall with muted outputs sets.
        CControlMessage cQuery;
        cQuery.m_lParameter = 1;
        return m_cProcObjs.m_acChannelGain[ulChannel].cGetParameter(cQuery).m_lValue != 0;
    };
    for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
    {
        const bool bMute = fnMuted(ulInput);
        // A muted or offline input is drawn as silent whatever its meter last held, so its body
        // stays dark.
        const float fLevel = !bOnline || bMute ? SILENT_LEVEL : fGetChannelLevel(ulInput);
        fnBar(cArea.left + ulScale(20 + 12 * static_cast<int32_t>(ulInput)), fLevel >= OVER_LEVEL, bMute, fLevel, 0.0F);
    }
    for (uint32_t ulOutput = 0; ulOutput < ulGetOutputCount(); ++ulOutput)
    {
        const uint32_t ulChannel = ulInputs + ulOutput;
        const CControlMessage cMark = cGetParameter(CControlMessage(CControlBinding(
            static_cast<int32_t>(m_ulDeviceID), static_cast<int32_t>(ulChannel), OBJECT_LEVEL_METER, 1, 0, 0)));
        // An output's scale ends at a value read from its level meter, in hundredths: 2000 puts
        // the top at 20 and the bottom at -20.
        const float fTop = static_cast<float>(cMark.m_lValue2) / 100.0F;
        CControlMessage cQuery;
        // An output's over lamp follows its limiter and not its level. Offline, the last limiter
        // value is ignored.
        const bool bLimiting =
            bOnline && m_cProcObjs.m_acLimiterMeter[ulOutput].cGetParameter(cQuery).m_lValue2 < LIMITING;
        // Outputs start 8 further right than the 12-wide spacing alone would put them. With 4
        // inputs the last input covers 56 to 64 and the first output 76 to 84, a gap of 12 where
        // neighbours have 4.
        fnBar(cArea.left + ulScale(28 + 12 * static_cast<int32_t>(ulChannel)), bLimiting, fnMuted(ulChannel),
              std::min(fGetChannelLevel(ulChannel), fTop), fTop);
    }
    return cUnion;
}

// With a null context it draws nothing and returns the width, so a caller can lay out the columns
// first. bMetersOnly repaints the bars and leaves the scale, name and frame of an earlier full
// drawing.
uint32_t CHulDevice::ulDrawSysMonChannels(CGraphicsContext* pcContext, bool bMetersOnly, const CXPPoint& cOrigin)
{
    const auto lChannels = static_cast<int32_t>(ulGetNumChannels());
    // 8 channels need (12 + 6) * 8 + 10 = 154 before scaling.
    const int32_t lWidth = ulScale((lChannels * 3 / 2 + 6) * 8 + 10);
    if (pcContext == nullptr)
        return static_cast<uint32_t>(lWidth);
    CGraphicsContext& cContext = *pcContext;
    const int32_t lLeft = cOrigin.x;
    const int32_t lTop = cOrigin.y;
    cContext.vSaveState();
    cContext.vClipToRect(cRect(lLeft, lTop, lLeft + lWidth, lTop + ulScale(COLUMN_HEIGHT)));
    vDrawSysMonMeters(cContext, {lLeft, lTop, lLeft + lWidth, lTop + ulScale(COLUMN_HEIGHT)});
    if (bMetersOnly)
    {
        // This early way out must restore the state too, or the clip would stay on the caller's
        // context.
        cContext.vRestoreState();
        return static_cast<uint32_t>(lWidth);
    }
    const int32_t lScaleX = lLeft + ulScale(24 + 12 * lChannels);
    for (int32_t lStep = 0; lStep <= 40; lStep += 10)
    {
        // Step 0 lands at 18, the top of the bar's body, step 10 at 10 + 21 + 8 = 39 and step 40
        // at 102, its bottom.
        const int32_t lY = lTop + ulScale(10 + lStep * 84 / 40 + 8);
        cContext.vSetStrokeColour(cGrey(0.8));
        cContext.vSetLineWidth(1.0);
        cContext.vBeginPath();
        cContext.vMoveTo(lScaleX, lY);
        cContext.vLineTo(lScaleX + ulScale(3), lY);
        cContext.vStrokePath();
        const int32_t lLabelLeft = lScaleX + ulScale(3);
        vDrawText(cContext, {lLabelLeft + ulScale(1), lY - ulScale(5), lLabelLeft + ulScale(20), lY + ulScale(5)}, FACE,
                  7, CXPString(std::to_string(-lStep)), TEXT_LEFT | TEXT_MIDDLE, LIGHT_GREY);
    }
    vDrawName(cContext, {lLeft + ulScale(5), lTop + ulScale(110), lLeft + lWidth - ulScale(10), lTop + ulScale(128)},
              FACE, 9, m_strName, TEXT_LEFT | TEXT_MIDDLE, LIGHT_GREY);
    // Green when the unit is online and red when it is not.
    const CXPRect cFrame{lLeft + ulScale(5), lTop + ulScale(5), lLeft + lWidth - ulScale(10), lTop + ulScale(130)};
    vStrokeRoundedRect(cContext, cFrame, static_cast<uint32_t>(ulScale(6)), static_cast<uint32_t>(ulScale(4)),
                       m_bOnline ? CXPColour{255, 0, 160, 0} : CXPColour{255, 160, 0, 0});
    const int32_t lGrow = ulScale(4);
    vStrokeRoundedRect(cContext, {cFrame.left - lGrow, cFrame.top - lGrow, cFrame.right + lGrow, cFrame.bottom + lGrow},
                       static_cast<uint32_t>(ulScale(10)), 1, LIGHT_GREY);
    cContext.vRestoreState();
    return static_cast<uint32_t>(lWidth);
}

// Paints from back to front: background and border, logo, texts, then the lamp and the warning
// icon.
void CHulDevice::vDrawRackRow(CGraphicsContext& cContext, const CXPRect& cTile)
{
    const int32_t lLeft = cTile.left;
    const int32_t lTop = cTile.top;
    const int32_t lRight = cTile.right;
    const int32_t lBottom = cTile.bottom;
    const int32_t lHeight = lBottom - lTop;
    const ERackStyle eStyle = eRackStyle(*this);
    // Worked out before the texts, because the names below have to make room for it.
    const CXPRect cStatus = cRackTileStatusRect(*this, cTile, s_pcWarningIcon.get());
    if (eStyle != ERackStyle::NONE)
    {
        const bool bPurple = eStyle == ERackStyle::SCALED_LOGO;
        const bool bBrellin = eStyle == ERackStyle::BRELLIN;
        const CDrawColour cEdge = bPurple    ? CDrawColour{0.39, 0.08, 0.24, 1.0}
                                  : bBrellin ? CDrawColour{0.39, 0.0, 0.39, 1.0}
                                             : cGrey(0.08);
        const CDrawColour cMiddle = bPurple    ? CDrawColour{0.51, 0.11, 0.31, 1.0}
                                    : bBrellin ? CDrawColour{0.51, 0.0, 0.51, 1.0}
                                               : cGrey(0.16);
        cContext.vSaveState();
        cContext.vClipToRect(cRect(lLeft, lTop, lRight, lBottom));
        cContext.vDrawLinearGradient({{0.0, cEdge}, {0.5, cMiddle}, {1.0, cEdge}},
                                     {static_cast<double>(lLeft), static_cast<double>(lTop)},
                                     {static_cast<double>(lLeft), static_cast<double>(lBottom)});
        cContext.vRestoreState();
        cContext.vSetStrokeColour(cGrey(0.8));
        cContext.vSetLineWidth(1.0);
        // The half-pixel inset puts a line one pixel wide on whole pixels, so it is not blurred
        // over two.
        cContext.vStrokeRect({lLeft + 0.5, lTop + 0.5, lRight - lLeft - 1.0, lHeight - 1.0});

        const auto lLogoWidth = static_cast<int32_t>(m_cLogo.ulGetWidth());
        const auto lLogoHeight = static_cast<int32_t>(m_cLogo.ulGetHeight());
        CXPRect cLogo;
        CXPRect cName;
        CXPRect cModel;
        int32_t lNameFlags = TEXT_LEFT | TEXT_BOTTOM;
        switch (eStyle)
        {
        case ERackStyle::SCALED_LOGO:
        {
            // Scales the logo to half the row's height: a row of 60 and a logo of 120 give 0.25,
            // so 30 high, starting a quarter down at 15. A logo without height gets scale 0, which
            // avoids the division.
            const double dScale = lLogoHeight > 0 ? static_cast<double>(lHeight) / (2.0 * lLogoHeight) : 0.0;
            cLogo = {lLeft + ulScale(5), lTop + lHeight / 4, lLeft + static_cast<int32_t>(lLogoWidth * dScale),
                     lTop + lHeight / 4 + static_cast<int32_t>(lLogoHeight * dScale)};
            break;
        }
        case ERackStyle::BRELLIN:
            cLogo = {lLeft + ulScale(5), lTop + ulScale(5), lLeft + ulScale(5) + lLogoWidth,
                     lTop + ulScale(5) + lLogoHeight};
            break;
        case ERackStyle::OSKER:
            cLogo = {lLeft + ulScale(5), lTop + ulScale(8), lLeft + ulScale(5) + lLogoWidth / 2,
                     lTop + ulScale(8) + lLogoHeight / 2};
            break;
        default:
            cLogo = {lLeft + ulScale(5), lTop + ulScale(8), lLeft + ulScale(5) + lLogoWidth,
                     lTop + ulScale(8) + lLogoHeight};
            break;
        }
        cLogo.vNormalise();
        // Here the name goes below the logo and the model text beside it; in the other styles both
        // stand to the right of the logo, one above the other.
        if (bBrellin)
        {
            cName = {lLeft + ulScale(2), lTop + lLogoHeight, lRight - ulScale(5), lBottom};
            cModel = {lLeft + ulScale(5) + lLogoWidth, lTop + ulScale(5), lRight, lTop + ulScale(5) + lLogoHeight};
            lNameFlags = TEXT_LEFT | TEXT_MIDDLE;
        }
        else
        {
            cName = {cLogo.right + ulScale(5), lTop, lRight - ulScale(5), lTop + lHeight / 2};
            // The model text gets the name's box again, moved down by its height and a gap of 4.
            const int32_t lDown = cName.bottom - cName.top + ulScale(4);
            cModel = {cName.left + 1, cName.top + lDown, cName.right + 1, cName.bottom + lDown};
        }
        m_cLogo.vDraw(cContext, cLogo);
        // The name, and the unit's name again where a model without a line of its own shows it there, in the room
        // the row leaves them beside the status.
        vDrawName(cContext, cRoomBesideStatus(cName, cTile, cStatus), FACE, 12, m_strName, lNameFlags, GREY);
        if (*pchGetModelLine(m_ulDeviceType) == '\0')
            vDrawName(cContext, cRoomBesideStatus(cModel, cTile, cStatus), FACE, 10, strModelCaption(),
                      TEXT_LEFT | TEXT_TOP, GREY);
        else
            vDrawText(cContext, cModel, FACE, 10, strModelCaption(), TEXT_LEFT | TEXT_TOP, GREY);
    }
    const bool bOnline = m_bOnline;
    // An offline unit is not reported as needing an update, whatever version was last known.
    const bool bUpdate = bOnline && bIsFirmwareUpdateAvailable();
    const CXPRect cLamp{lRight - ulScale(20), lBottom - ulScale(15), lRight - ulScale(10), lBottom - ulScale(5)};
    // State 0 is offline, 1 online and 2 online with a firmware update available.
    vDrawStatusLamp(cContext, !bOnline ? 0 : bUpdate ? 2 : 1, cLamp);
    if (bUpdate && s_pcWarningIcon)
    {
        // The icon ends just left of the lamp, and its width also places its top edge.
        const auto lIconWidth = static_cast<int32_t>(s_pcWarningIcon->ulGetWidth());
        const int32_t lIconRight = cLamp.left - ulScale(2);
        s_pcWarningIcon->vDraw(cContext, {lIconRight - lIconWidth, lBottom - lIconWidth, lIconRight, lBottom - 1});
    }
}

// A model's own line comes first, then the unit's name for the families listed here, and otherwise
// nothing. vDrawRackRow makes the same test for an empty line to choose how to draw the result, so
// the two have to agree.
CXPString CHulDevice::strModelCaption() const
{
    if (const char* pchLine = pchGetModelLine(m_ulDeviceType); *pchLine != '\0')
        return CXPString(pchLine);
    const ERackStyle eStyle = eRackStyle(*this);
    if (eStyle == ERackStyle::BRELLIN || eStyle == ERackStyle::OSKER || bIsTandrelDevice())
        return m_strName;
    return CXPString();
}
