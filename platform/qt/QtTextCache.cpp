#include "platform/qt/QtTextCache.h"

#include "platform/TextPlacement.h"
#include "platform/qt/CQtTextLayout.h"

#include <QCoreApplication>
#include <QTextLayout>
#include <bit>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace
{
// Enough for every text of the largest editor page, with room for the values that change between refreshes.
constexpr size_t kulMostTexts = 4096;

struct CTextKey
{
    std::string strFace;
    uint32_t ulSize = 0;
    std::string strText;
    int32_t lFlags = 0;
    uint64_t ullBoxWidthBits = 0;

    bool operator==(const CTextKey&) const = default;
};

struct CTextKeyHash
{
    size_t operator()(const CTextKey& cKey) const
    {
        size_t ulHash = std::hash<std::string>()(cKey.strText);
        for (size_t ulPart :
             {std::hash<std::string>()(cKey.strFace), static_cast<size_t>(cKey.ulSize),
              static_cast<size_t>(static_cast<uint32_t>(cKey.lFlags)), static_cast<size_t>(cKey.ullBoxWidthBits)})
            ulHash = ulHash * 31 + ulPart;
        return ulHash;
    }
};

// A text laid out in the frame the box gives it: only the lines that fit whole are drawn.
struct CLaidOutText
{
    double dFrameHeight = 0.0;
    double dGlyphHeight = 0.0;
    std::unique_ptr<QTextLayout> pcLines;
    int iFitting = 0;
};

std::mutex g_cTextsMutex;
std::unordered_map<CTextKey, CLaidOutText, CTextKeyHash> g_mapTexts;
bool g_bTextsEmptiedWithApplication = false;

void vEmptyTexts()
{
    const std::lock_guard<std::mutex> cLock(g_cTextsMutex);
    g_mapTexts.clear();
    g_bTextsEmptiedWithApplication = false;
}

// Under the lock.
const CLaidOutText& cLaidOut(const std::string& strFace, uint32_t ulSize, const std::string& strText, int32_t lFlags,
                             double dBoxWidth)
{
    CTextKey cKey{strFace, ulSize, strText, lFlags, std::bit_cast<uint64_t>(dBoxWidth)};
    auto itText = g_mapTexts.find(cKey);
    if (itText != g_mapTexts.end())
        return itText->second;
    if (g_mapTexts.size() >= kulMostTexts)
        g_mapTexts.clear();
    if (!g_bTextsEmptiedWithApplication && QCoreApplication::instance() != nullptr)
    {
        qAddPostRoutine(vEmptyTexts);
        g_bTextsEmptiedWithApplication = true;
    }
    const CQtTextLayout cLayout(strFace, ulSize, strText, lFlags);
    CLaidOutText cText;
    cText.dFrameHeight = cLayout.dFrameHeight(dBoxWidth);
    cText.dGlyphHeight = cLayout.dGlyphHeight();
    cText.pcLines = cLayout.pcLayOutFrame(QSizeF(dBoxWidth, std::ceil(cText.dFrameHeight)), cText.iFitting);
    return g_mapTexts.emplace(std::move(cKey), std::move(cText)).first->second;
}
} // namespace

double dCachedTextFrameHeight(const std::string& strFace, uint32_t ulSize, const std::string& strText, int32_t lFlags,
                              double dBoxWidth)
{
    const std::lock_guard<std::mutex> cLock(g_cTextsMutex);
    return cLaidOut(strFace, ulSize, strText, lFlags, dBoxWidth).dFrameHeight;
}

void vDrawCachedText(QPainter& cPainter, const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                     const std::string& strText, int32_t lFlags)
{
    const std::lock_guard<std::mutex> cLock(g_cTextsMutex);
    const CLaidOutText& cText = cLaidOut(strFace, ulSize, strText, lFlags, cBox.dWidth);
    if (!cText.pcLines)
        return;
    const CDrawRect cFrame = cPlaceTextFrame(cBox, ulSize, lFlags, std::ceil(cText.dFrameHeight), cText.dGlyphHeight);
    for (int i = 0; i < cText.iFitting; ++i)
        cText.pcLines->lineAt(i).draw(&cPainter, QPointF(cFrame.dX, cFrame.dY));
}
