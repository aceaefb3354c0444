#include "panels/EditorDrawing.h"

#include "drawing/DrawingPrimitives.h"

#include <cstdio>

bool bMeets(const CXPRect& cFirst, const CXPRect& cSecond)
{
    return cFirst.left <= cSecond.right && cSecond.left <= cFirst.right && cFirst.top <= cSecond.bottom &&
           cSecond.top <= cFirst.bottom;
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

CXPRect cAbove(const CXPRect& cControl, int32_t lHeight)
{
    return CXPRect{cControl.left, cControl.top - lHeight, cControl.right, cControl.top};
}

std::vector<std::string> vecCompleteLines(const CXPString& strText)
{
    std::vector<std::string> vecLines;
    const std::string& strAll = strText.strGetString();
    size_t ulStart = 0;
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
