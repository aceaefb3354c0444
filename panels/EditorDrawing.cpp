/*
 * Paints the repeated background pieces into the graphics context and works out a few rectangles
 * and strings beside them. Nothing is kept between calls: the caption's face, size and colour
 * travel in the caller's CXPFont, which vSetCaptionSize changes and vDrawCaption only reads, so
 * the size is set before the captions that need it. Literal lengths are design units put through
 * ulScale, while rectangles passed in are used as they come.
 */
#include "panels/EditorDrawing.h"

#include "drawing/CXPFont.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "platform/CGraphicsContext.h"

#include <cstdio>

void vDrawEditorBackground(CGraphicsContext& cContext, const CXPRect& cDirty, uint32_t ulARGB, bool bMuteFrame,
                           int32_t lWidth, int32_t lHeight)
{
    cContext.vSetFillColour(CXPColour::cFromARGB(ulARGB).cToOpaqueDrawColour());
    cContext.vFillRect(cToDrawRect(cDirty));
    if (!bMuteFrame)
        return;
    // The frame is measured from the panel's size, not the dirty rectangle, so a partial repaint
    // strokes the same outline again.
    cContext.vSetStrokeColour(CDrawColour{1.0, 0.0, 0.0, 1.0});
    cContext.vSetLineWidth(ulScale(6));
    cContext.vStrokeRect(CDrawRect{static_cast<double>(ulScale(2)), static_cast<double>(ulScale(2)),
                                   static_cast<double>(lWidth - ulScale(4)),
                                   static_cast<double>(lHeight - ulScale(4))});
}

void vDarkBox(CGraphicsContext& cContext, const CXPRect& cRect, int32_t lRadius)
{
    vFillRoundedRectRGBA(cContext, cRect, static_cast<uint32_t>(ulScale(lRadius)), 0.1f, 0.1f, 0.1f, 0.5f);
}

void vGreyBox(CGraphicsContext& cContext, const CXPRect& cRect, int32_t lRadius)
{
    vFillRoundedRectRGBA(cContext, cRect, static_cast<uint32_t>(ulScale(lRadius)), 0.5f, 0.5f, 0.5f, 0.5f);
}

void vLightBox(CGraphicsContext& cContext, const CXPRect& cRect, int32_t lRadius)
{
    vFillRoundedRectRGBA(cContext, cRect, static_cast<uint32_t>(ulScale(lRadius)), 0.8f, 0.8f, 0.8f, 0.5f);
}

void vDrawLabelledBox(CGraphicsContext& cContext, const CXPRect& cBox, const CXPRect& cDirty, CXPFont& cFont,
                      const CXPString& strLabel)
{
    // A box outside the dirty rectangle returns before the font is touched, so cFont is at 10
    // points afterwards only if the box was painted.
    if (!bRectsMeet(cBox, cDirty))
        return;
    vDarkBox(cContext, cBox);
    vSetCaptionSize(cFont, 10);
    vDrawCaption(cContext, CXPRect{cBox.left, cBox.top, cBox.right, cBox.bottom - ulScale(3)}, cFont, strLabel,
                 TEXT_CENTRE | TEXT_BOTTOM);
}

CXPRect cNoticeIconRect(const CXPImage* pcIcon, const CXPRect& cName)
{
    const int32_t lWidth = pcIcon != nullptr ? ulScale(static_cast<int32_t>(pcIcon->ulGetWidth())) : 0;
    const int32_t lHeight = pcIcon != nullptr ? ulScale(static_cast<int32_t>(pcIcon->ulGetHeight())) : 0;
    // Each half rounded by itself: the box's top plus half its height, less half the icon's.
    const int32_t lTop = cName.top + (cName.bottom - cName.top) / 2 - lHeight / 2;
    // With a name box from 10 to 30 and an icon 15 high, 10 + 10 - 7 puts the top at 13; halving
    // the difference in one step would give 12.
    return CXPRect{cName.right - ulScale(2) - lWidth, lTop, cName.right - ulScale(2), lTop + lHeight};
}

void vSetCaptionSize(CXPFont& cFont, int32_t lPoints)
{
    // Sizes are stored in hundredths of a point, so 10 becomes 1000. The colour stays as the
    // caller set it.
    cFont.strName = "Oxygen";
    cFont.lStyle = 0;
    cFont.lSize = lPoints * 100;
}

void vDrawCaption(CGraphicsContext& cContext, const CXPRect& cRect, const CXPFont& cFont, const CXPString& strText,
                  int32_t lFlags)
{
    vDrawText(cContext, cRect, cFont.strName, static_cast<uint32_t>(cFont.lSize / 100), strText, lFlags, cFont.cColour);
}

CXPRect cAbove(const CXPRect& cControl, int32_t lHeight)
{
    return CXPRect{cControl.left, cControl.top - lHeight, cControl.right, cControl.top};
}

std::vector<std::string> vecCompleteLines(const CXPString& strText)
{
    std::vector<std::string> vecLines;
    const std::string& strAll = strText.strGetString();
    size_t ulStart = 0;
    // Each line feed closes one line, so "a\n\nb" gives "a" and an empty line, and "b" is dropped.
    // Empty text gives an empty vector.
    for (size_t ulEnd = strAll.find('\n'); ulEnd != std::string::npos; ulEnd = strAll.find('\n', ulStart))
    {
        vecLines.push_back(strAll.substr(ulStart, ulEnd - ulStart));
        ulStart = ulEnd + 1;
    }
    return vecLines;
}

std::string strFirmwareVersion(uint32_t ulVersion)
{
    char achText[64];
    std::snprintf(achText, sizeof achText, "v%u.%u.%u.%u", ulVersion / 10000000, ulVersion % 10000000 / 100000,
                  ulVersion % 100000 / 1000, ulVersion % 1000);
    return achText;
}
