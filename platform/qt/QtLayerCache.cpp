/*
 * Keeps finished images in one process-wide map keyed by lists of 64-bit words, and trims and
 * blends such images. Finding and keeping are separate calls that each take the lock for
 * themselves, so two threads can both miss a key and both draw it; the image kept first then
 * stays. The map, its byte count and the clean-up flag change only under that lock, while trimming
 * and blending touch none of them.
 */
#include "platform/qt/QtLayerCache.h"

#include <QCoreApplication>
#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace
{
// Every scale of the largest editor page several times over.
constexpr qsizetype kllMostBytes = 32 << 20;

struct CLayerKeyHash
{
    size_t operator()(const std::vector<uint64_t>& vecKey) const
    {
        size_t ulHash = vecKey.size();
        for (uint64_t ullPart : vecKey)
            ulHash = ulHash * 1099511628211u ^ static_cast<size_t>(ullPart ^ (ullPart >> 29));
        return ulHash;
    }
};

std::mutex g_cMutex;
std::unordered_map<std::vector<uint64_t>, QImage, CLayerKeyHash> g_mapLayers;
qsizetype g_llBytes = 0;
// Set while vEmpty is registered with the running application; vEmpty clears it, so that a later
// application object registers it again.
bool g_bEmptiedWithApplication = false;

void vEmpty()
{
    const std::lock_guard<std::mutex> cLock(g_cMutex);
    g_mapLayers.clear();
    g_llBytes = 0;
    g_bEmptiedWithApplication = false;
}
} // namespace

std::optional<QImage> oFindKeptLayer(const std::vector<uint64_t>& vecKey)
{
    const std::lock_guard<std::mutex> cLock(g_cMutex);
    const auto itLayer = g_mapLayers.find(vecKey);
    if (itLayer == g_mapLayers.end())
        return std::nullopt;
    return itLayer->second;
}

void vKeepLayer(std::vector<uint64_t> vecKey, const QImage& cPixels)
{
    const std::lock_guard<std::mutex> cLock(g_cMutex);
    if (!g_bEmptiedWithApplication && QCoreApplication::instance() != nullptr)
    {
        qAddPostRoutine(vEmpty);
        g_bEmptiedWithApplication = true;
    }
    if (g_llBytes + cPixels.sizeInBytes() > kllMostBytes)
    {
        g_mapLayers.clear();
        g_llBytes = 0;
    }
    // A key already present leaves its image in place, and then the byte count must not grow.
    const auto [itLayer, bNew] = g_mapLayers.try_emplace(std::move(vecKey), cPixels);
    if (bNew)
        g_llBytes += cPixels.sizeInBytes();
}

QImage cTrimmedLayer(const QImage& cPixels)
{
    // The bounds start inside out, so the first inked row sets all four, and iRight stays -1 when
    // no row has ink. Ink in columns 3 to 6 gives a width of 4 and an x offset of 3.
    int iLeft = cPixels.width(), iRight = -1, iTop = cPixels.height(), iBottom = -1;
    for (int iY = 0; iY < cPixels.height(); ++iY)
    {
        const auto* pulRow = reinterpret_cast<const QRgb*>(cPixels.constScanLine(iY));
        int iX = 0;
        while (iX < cPixels.width() && pulRow[iX] == 0)
            ++iX;
        if (iX == cPixels.width())
            continue;
        // Needs no lower bound, since the scan from the left has already found an inked pixel in
        // this row.
        int iLast = cPixels.width() - 1;
        while (pulRow[iLast] == 0)
            --iLast;
        iLeft = std::min(iLeft, iX);
        iRight = std::max(iRight, iLast);
        iTop = std::min(iTop, iY);
        iBottom = iY;
    }
    if (iRight < 0)
        return QImage();
    QImage cInk = cPixels.copy(iLeft, iTop, iRight - iLeft + 1, iBottom - iTop + 1);
    cInk.setOffset(QPoint(iLeft, iTop));
    return cInk;
}

void vBlendKeptPixels(QPainter& cPainter, const QPoint& cAt, const QImage& cPixels)
{
    if (cPixels.isNull())
        return;
    const bool bSmooth = cPainter.testRenderHint(QPainter::SmoothPixmapTransform);
    if (bSmooth)
        cPainter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    cPainter.drawImage(cAt, cPixels);
    if (bSmooth)
        cPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}
