#include "platform/qt/QtStrokeCache.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <algorithm>
#include <bit>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace
{
// A knob's ring is a few thousand pixels and a fader's track a few more; far larger strokes, whose pixels would
// cost more to blend than their outline to fill, are drawn directly.
constexpr qsizetype kllMostPixels = 256 * 256;
// Every ring and arc of the largest editor page several times over.
constexpr size_t kulMostBytes = 32u << 20;

using CStrokeKey = std::vector<uint64_t>;

struct CStrokeKeyHash
{
    size_t operator()(const CStrokeKey& cKey) const
    {
        size_t ulHash = cKey.size();
        for (uint64_t ullPart : cKey)
            ulHash = ulHash * 1099511628211u ^ static_cast<size_t>(ullPart ^ (ullPart >> 29));
        return ulHash;
    }
};

// The kept pixels and where they go on the surface.
struct CKeptStroke
{
    QPoint cOrigin;
    QImage cPixels;
};

std::mutex g_cMutex;
std::unordered_map<CStrokeKey, CKeptStroke, CStrokeKeyHash> g_mapStrokes;
size_t g_ulBytes = 0;
bool g_bEmptiedWithApplication = false;

void vEmpty()
{
    const std::lock_guard<std::mutex> cLock(g_cMutex);
    g_mapStrokes.clear();
    g_ulBytes = 0;
    g_bEmptiedWithApplication = false;
}

CStrokeKey cKeyOf(const QPainterPath& cPath, const QPen& cPen, QPainter::RenderHints eHints)
{
    CStrokeKey cKey;
    cKey.reserve(static_cast<size_t>(cPath.elementCount()) * 3 + 8);
    for (int i = 0; i < cPath.elementCount(); ++i)
    {
        const QPainterPath::Element cElement = cPath.elementAt(i);
        cKey.push_back(static_cast<uint64_t>(cElement.type));
        cKey.push_back(std::bit_cast<uint64_t>(cElement.x));
        cKey.push_back(std::bit_cast<uint64_t>(cElement.y));
    }
    cKey.push_back(static_cast<uint64_t>(cPath.fillRule()));
    cKey.push_back(std::bit_cast<uint64_t>(cPen.widthF()));
    cKey.push_back(std::bit_cast<uint64_t>(cPen.miterLimit()));
    cKey.push_back(static_cast<uint64_t>(cPen.capStyle()));
    cKey.push_back(static_cast<uint64_t>(cPen.joinStyle()));
    cKey.push_back(cPen.color().rgba64());
    cKey.push_back(static_cast<uint64_t>(eHints.toInt()));
    return cKey;
}

bool bKeepable(const QPainter& cPainter, const QPen& cPen)
{
    const QPaintEngine* pcEngine = cPainter.paintEngine();
    // Thin pens, the most drawn, are turned away first: their own drawing is quick.
    return cPen.widthF() > 1.0 && cPen.style() == Qt::SolidLine && cPen.brush().style() == Qt::SolidPattern &&
           !cPen.isCosmetic() && cPainter.deviceTransform().isIdentity() && cPainter.opacity() == 1.0 &&
           cPainter.compositionMode() == QPainter::CompositionMode_SourceOver && pcEngine != nullptr &&
           pcEngine->type() == QPaintEngine::Raster && cPainter.device() != nullptr;
}
} // namespace

bool bStrokeFromCache(QPainter& cPainter, const QPainterPath& cPath, const QPen& cPen)
{
    if (!bKeepable(cPainter, cPen))
        return false;
    // The pixels lie within the joins' longest miter of the path's points, and start at a whole pixel at or
    // above and left of the origin, so that moving the outline onto them is exact.
    const double dReach = cPen.widthF() * std::max(1.0, cPen.miterLimit()) + 2.0;
    const QRectF cReach = cPath.controlPointRect().adjusted(-dReach, -dReach, dReach, dReach);
    if (!(cReach.left() >= 0.0) || !(cReach.top() >= 0.0) || !(cReach.right() <= cPainter.device()->width()) ||
        !(cReach.bottom() <= cPainter.device()->height()))
        return false;
    const QPoint cOrigin(static_cast<int>(std::floor(cReach.left())), static_cast<int>(std::floor(cReach.top())));
    const QSize cSize(static_cast<int>(std::ceil(cReach.right())) - cOrigin.x(),
                      static_cast<int>(std::ceil(cReach.bottom())) - cOrigin.y());
    if (static_cast<qsizetype>(cSize.width()) * cSize.height() > kllMostPixels)
        return false;

    const std::lock_guard<std::mutex> cLock(g_cMutex);
    CStrokeKey cKey = cKeyOf(cPath, cPen, cPainter.renderHints());
    auto itStroke = g_mapStrokes.find(cKey);
    if (itStroke == g_mapStrokes.end())
    {
        if (!g_bEmptiedWithApplication && QCoreApplication::instance() != nullptr)
        {
            qAddPostRoutine(vEmpty);
            g_bEmptiedWithApplication = true;
        }
        CKeptStroke cStroke{cOrigin, QImage(cSize, QImage::Format_ARGB32_Premultiplied)};
        cStroke.cPixels.fill(Qt::transparent);
        {
            QPainter cLayer(&cStroke.cPixels);
            cLayer.setRenderHints(cPainter.renderHints());
            cLayer.translate(-cOrigin.x(), -cOrigin.y());
            cLayer.strokePath(cPath, cPen);
        }
        const auto ulBytes = static_cast<size_t>(cStroke.cPixels.sizeInBytes());
        if (g_ulBytes + ulBytes > kulMostBytes)
        {
            g_mapStrokes.clear();
            g_ulBytes = 0;
        }
        g_ulBytes += ulBytes;
        itStroke = g_mapStrokes.emplace(std::move(cKey), std::move(cStroke)).first;
    }
    cPainter.drawImage(itStroke->second.cOrigin, itStroke->second.cPixels);
    return true;
}
