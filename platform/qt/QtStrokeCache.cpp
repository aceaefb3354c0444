#include "platform/qt/QtStrokeCache.h"

#include "platform/qt/QtLayerCache.h"

#include <QCoreApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <initializer_list>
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

std::mutex g_cStrokesMutex;
std::unordered_map<CStrokeKey, CKeptStroke, CStrokeKeyHash> g_mapStrokes;
size_t g_ulBytes = 0;
bool g_bStrokesEmptiedWithApplication = false;

void vEmptyStrokes()
{
    const std::lock_guard<std::mutex> cLock(g_cStrokesMutex);
    g_mapStrokes.clear();
    g_ulBytes = 0;
    g_bStrokesEmptiedWithApplication = false;
}

// The path's elements, then what else decides its pixels.
CStrokeKey cKeyOf(const QPainterPath& cPath, std::initializer_list<uint64_t> ilOthers)
{
    CStrokeKey cKey;
    cKey.reserve(static_cast<size_t>(cPath.elementCount()) * 3 + ilOthers.size() + 1);
    for (int i = 0; i < cPath.elementCount(); ++i)
    {
        const QPainterPath::Element cElement = cPath.elementAt(i);
        cKey.push_back(static_cast<uint64_t>(cElement.type));
        cKey.push_back(std::bit_cast<uint64_t>(cElement.x));
        cKey.push_back(std::bit_cast<uint64_t>(cElement.y));
    }
    cKey.push_back(static_cast<uint64_t>(cPath.fillRule()));
    cKey.insert(cKey.end(), ilOthers);
    return cKey;
}

bool bKeepable(const QPainter& cPainter)
{
    const QPaintEngine* pcEngine = cPainter.paintEngine();
    return cPainter.deviceTransform().isIdentity() && cPainter.opacity() == 1.0 &&
           cPainter.compositionMode() == QPainter::CompositionMode_SourceOver && pcEngine != nullptr &&
           pcEngine->type() == QPaintEngine::Raster && cPainter.device() != nullptr;
}

// Draws the kept pixels of the path drawn by fnDraw, reaching dReach past its points, keeping them first if they
// are new; false, drawing nothing, when they cannot be kept.
bool bDrawFromCache(QPainter& cPainter, const QPainterPath& cPath, double dReach, CStrokeKey cKey,
                    const std::function<void(QPainter&)>& fnDraw)
{
    // The pixels start at a whole pixel at or above and left of the origin, so that moving the outline onto
    // them is exact.
    const QRectF cReach = cPath.controlPointRect().adjusted(-dReach, -dReach, dReach, dReach);
    if (!(cReach.left() >= 0.0) || !(cReach.top() >= 0.0) || !(cReach.right() <= cPainter.device()->width()) ||
        !(cReach.bottom() <= cPainter.device()->height()))
        return false;
    const QPoint cOrigin(static_cast<int>(std::floor(cReach.left())), static_cast<int>(std::floor(cReach.top())));
    const QSize cSize(static_cast<int>(std::ceil(cReach.right())) - cOrigin.x(),
                      static_cast<int>(std::ceil(cReach.bottom())) - cOrigin.y());
    if (static_cast<qsizetype>(cSize.width()) * cSize.height() > kllMostPixels)
        return false;

    const std::lock_guard<std::mutex> cLock(g_cStrokesMutex);
    cKey.push_back(static_cast<uint64_t>(cPainter.renderHints().toInt()));
    auto itStroke = g_mapStrokes.find(cKey);
    if (itStroke == g_mapStrokes.end())
    {
        if (!g_bStrokesEmptiedWithApplication && QCoreApplication::instance() != nullptr)
        {
            qAddPostRoutine(vEmptyStrokes);
            g_bStrokesEmptiedWithApplication = true;
        }
        QImage cPixels(cSize, QImage::Format_ARGB32_Premultiplied);
        cPixels.fill(Qt::transparent);
        {
            QPainter cLayer(&cPixels);
            cLayer.setRenderHints(cPainter.renderHints());
            cLayer.translate(-cOrigin.x(), -cOrigin.y());
            fnDraw(cLayer);
        }
        // Only the ink is kept: a ring's pixels are a fraction of its reach's.
        CKeptStroke cStroke{cOrigin, cTrimmedLayer(cPixels)};
        cStroke.cOrigin += cStroke.cPixels.offset();
        const auto ulBytes = static_cast<size_t>(cStroke.cPixels.sizeInBytes());
        if (g_ulBytes + ulBytes > kulMostBytes)
        {
            g_mapStrokes.clear();
            g_ulBytes = 0;
        }
        g_ulBytes += ulBytes;
        itStroke = g_mapStrokes.emplace(std::move(cKey), std::move(cStroke)).first;
    }
    vBlendKeptPixels(cPainter, itStroke->second.cOrigin, itStroke->second.cPixels);
    return true;
}
} // namespace

bool bStrokeFromCache(QPainter& cPainter, const QPainterPath& cPath, const QPen& cPen)
{
    // Thin pens, the most drawn, are turned away first: their own drawing is quick.
    if (cPen.widthF() <= 1.0 || cPen.style() != Qt::SolidLine || cPen.brush().style() != Qt::SolidPattern ||
        cPen.isCosmetic() || !bKeepable(cPainter))
        return false;
    // The pixels lie within the joins' longest miter of the path's points.
    const double dReach = cPen.widthF() * std::max(1.0, cPen.miterLimit()) + 2.0;
    return bDrawFromCache(
        cPainter, cPath, dReach,
        cKeyOf(cPath, {std::bit_cast<uint64_t>(cPen.widthF()), std::bit_cast<uint64_t>(cPen.miterLimit()),
                       static_cast<uint64_t>(cPen.capStyle()), static_cast<uint64_t>(cPen.joinStyle()),
                       cPen.color().rgba64()}),
        [&](QPainter& cLayer) { cLayer.strokePath(cPath, cPen); });
}

bool bFillFromCache(QPainter& cPainter, const QPainterPath& cPath, const QColor& cColour)
{
    if (!bKeepable(cPainter))
        return false;
    // Marked apart from every stroke's key, whose pen makes it longer.
    return bDrawFromCache(cPainter, cPath, 2.0, cKeyOf(cPath, {~uint64_t{0}, cColour.rgba64()}),
                          [&](QPainter& cLayer) { cLayer.fillPath(cPath, cColour); });
}
