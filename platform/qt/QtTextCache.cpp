/*
 * Lays texts out once per face, size, text, flags and box width, and answers from the kept layout
 * for their height, ink bounds, shown lines and drawing. Each cached query takes the mutex, gets
 * the entry from cLaidOut and, where a position matters, places the frame in the caller's box
 * anew, so boxes of equal width share a layout wherever they stand and however tall they are.
 * Entries are used by reference and may be dropped by another thread's miss, so the lock is held
 * until the answer is complete. Rotated text is measured afresh and leaves the cache alone.
 */
#include "platform/qt/QtTextCache.h"

#include "platform/TextPlacement.h"
#include "platform/qt/CQtTextLayout.h"

#include <QCoreApplication>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QTransform>
#include <atomic>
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
    // The width is held as its bits so that equality and hash always agree: 0.0 and -0.0 become
    // separate entries, and a NaN finds its own entry again instead of adding one at each call.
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
    // Counts lines from the top; the lines after these stay in the layout but are neither measured
    // nor drawn.
    int iFitting = 0;
    // The outlines of the drawn lines' glyphs, from the frame's corner; empty when none shows.
    QRectF cGlyphs;
    bool bWhole = true;
};

// The box around the ink of one line of the layout, from the layout's origin: each glyph's own outline, so that the
// line reaches below its baseline only where one of its glyphs descends.
QRectF cLineOutlines(const QTextLine& cLine)
{
    QRectF cBounds;
    for (const QGlyphRun& cRun : cLine.glyphRuns())
    {
        const QRawFont cFont = cRun.rawFont();
        const QList<quint32> vecGlyphs = cRun.glyphIndexes();
        const QList<QPointF> vecPositions = cRun.positions();
        for (qsizetype j = 0; j < vecGlyphs.size() && j < vecPositions.size(); ++j)
        {
            // The outline is relative to the glyph's own origin on the baseline, so it is moved to
            // the glyph's position before joining the others. Glyphs without ink, such as spaces,
            // add nothing to the bounds.
            const QRectF cGlyph = cFont.boundingRect(vecGlyphs[j]);
            if (!cGlyph.isEmpty())
                cBounds |= cGlyph.translated(vecPositions[j]);
        }
    }
    return cBounds;
}

// The outlines of the glyphs of the layout's first iLines lines, from the layout's origin.
QRectF cGlyphOutlines(const QTextLayout& cLayout, int iLines)
{
    QRectF cBounds;
    for (int i = 0; i < iLines; ++i)
        cBounds |= cLineOutlines(cLayout.lineAt(i));
    return cBounds;
}

// Whether every line of the layout fits and each breaks at a space or a line break, not inside a word.
bool bShowsWhole(const QTextLayout& cLayout, int iFitting)
{
    if (iFitting < cLayout.lineCount())
        return false;
    const QString& strText = cLayout.text();
    for (int i = 0; i + 1 < cLayout.lineCount(); ++i)
    {
        // Index of the first character after the line. "ab cd" broken after "ab " gives 3, and the
        // space at 2 makes the break a clean one; "abcd" broken after "ab" gives 2, with letters
        // on both sides, so a word was split. The last line is left out, as no break follows it.
        const int iEnd = cLayout.lineAt(i).textStart() + cLayout.lineAt(i).textLength();
        if (iEnd > 0 && iEnd < strText.size() && !strText.at(iEnd - 1).isSpace() && !strText.at(iEnd).isSpace())
            return false;
    }
    return true;
}

std::mutex g_cTextsMutex;
std::unordered_map<CTextKey, CLaidOutText, CTextKeyHash> g_mapTexts;
bool g_bTextsEmptiedWithApplication = false;
// Goes up when the application's end empties the cache, but not when a full cache is cleared,
// since laying out again under the same application changes no measure. Being atomic, it is read
// without the mutex.
std::atomic<uint64_t> g_ullMeasure{1};

void vEmptyTexts()
{
    const std::lock_guard<std::mutex> cLock(g_cTextsMutex);
    g_mapTexts.clear();
    g_bTextsEmptiedWithApplication = false;
    ++g_ullMeasure;
}

// Under the lock.
const CLaidOutText& cLaidOut(const std::string& strFace, uint32_t ulSize, const std::string& strText, int32_t lFlags,
                             double dBoxWidth)
{
    CTextKey cKey{strFace, ulSize, strText, lFlags, std::bit_cast<uint64_t>(dBoxWidth)};
    auto itText = g_mapTexts.find(cKey);
    if (itText != g_mapTexts.end())
        return itText->second;
    // Clearing comes before the new entry is added, so the reference returned below stays good.
    // References from earlier calls do not survive it, so a caller must be done with one entry
    // before asking for another.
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
    // The height is rounded up, 13.2 to 14, and the callers round it the same way when they place
    // the frame, so that layout and placement speak of the same frame.
    cText.pcLines = cLayout.pcLayOutFrame(QSizeF(dBoxWidth, std::ceil(cText.dFrameHeight)), cText.iFitting);
    // With no lines to show, the text counts as whole only if it was empty to begin with.
    if (cText.pcLines)
    {
        cText.cGlyphs = cGlyphOutlines(*cText.pcLines, cText.iFitting);
        cText.bWhole = bShowsWhole(*cText.pcLines, cText.iFitting);
    }
    else
        cText.bWhole = strText.empty();
    return g_mapTexts.emplace(std::move(cKey), std::move(cText)).first->second;
}
} // namespace

uint64_t ullCachedTextMeasure()
{
    return g_ullMeasure.load();
}

double dCachedTextFrameHeight(const std::string& strFace, uint32_t ulSize, const std::string& strText, int32_t lFlags,
                              double dBoxWidth)
{
    const std::lock_guard<std::mutex> cLock(g_cTextsMutex);
    return cLaidOut(strFace, ulSize, strText, lFlags, dBoxWidth).dFrameHeight;
}

CTextGlyphs cCachedTextGlyphs(const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                              const std::string& strText, int32_t lFlags)
{
    const std::lock_guard<std::mutex> cLock(g_cTextsMutex);
    const CLaidOutText& cText = cLaidOut(strFace, ulSize, strText, lFlags, cBox.dWidth);
    CTextGlyphs cGlyphs;
    // Set before the early return, so a text without ink, such as one of spaces, still tells
    // whether it was cut.
    cGlyphs.bWhole = cText.bWhole;
    if (cText.cGlyphs.isEmpty())
        return cGlyphs;
    // The kept outlines count from the frame's corner: a frame at (10, 20) with ink starting at
    // (1, 3) gives bounds starting at (11, 23).
    const CDrawRect cFrame = cPlaceTextFrame(cBox, ulSize, lFlags, std::ceil(cText.dFrameHeight), cText.dGlyphHeight);
    cGlyphs.cBounds = CDrawRect{cFrame.dX + cText.cGlyphs.x(), cFrame.dY + cText.cGlyphs.y(), cText.cGlyphs.width(),
                                cText.cGlyphs.height()};
    return cGlyphs;
}

std::vector<CShownTextLine> vecCachedShownLines(const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                                                const std::string& strText, int32_t lFlags)
{
    const std::lock_guard<std::mutex> cLock(g_cTextsMutex);
    const CLaidOutText& cText = cLaidOut(strFace, ulSize, strText, lFlags, cBox.dWidth);
    std::vector<CShownTextLine> vecLines;
    if (!cText.pcLines)
        return vecLines;
    const CDrawRect cFrame = cPlaceTextFrame(cBox, ulSize, lFlags, std::ceil(cText.dFrameHeight), cText.dGlyphHeight);
    // Line starts and lengths count in the layout's own text, so the lines are cut from that and
    // not from strText.
    const QString& strLaidOut = cText.pcLines->text();
    for (int i = 0; i < cText.iFitting; ++i)
    {
        const QTextLine cLine = cText.pcLines->lineAt(i);
        QString strLine = strLaidOut.mid(cLine.textStart(), cLine.textLength());
        // Drops the spaces or line break at which the line was broken. A line of nothing else
        // stays in the list as an empty string, with its rectangle left at the default.
        while (!strLine.isEmpty() && strLine.back().isSpace())
            strLine.chop(1);
        CShownTextLine cShown{strLine.toStdString(), {}};
        if (const QRectF cGlyphs = cLineOutlines(cLine); !cGlyphs.isEmpty())
            cShown.cGlyphs =
                CDrawRect{cFrame.dX + cGlyphs.x(), cFrame.dY + cGlyphs.y(), cGlyphs.width(), cGlyphs.height()};
        vecLines.push_back(std::move(cShown));
    }
    return vecLines;
}

CDrawRect cRotatedTextGlyphs(const CDrawPoint& cAnchor, const std::string& strFace, uint32_t ulSize,
                             const std::string& strText, double dDegrees)
{
    // Supplies the first line of the text and the font's ascent, descent and leading, from which
    // the baseline is worked out; the layout below holds that one line only.
    const CQtTextLayout cText(strFace, ulSize, strText, TEXT_LEFT);
    QTextLayout cLayout(cText.strFirstLine(), CQtTextLayout::cMakeFont(strFace, ulSize));
    cLayout.beginLayout();
    const QTextLine cLine = cLayout.createLine();
    cLayout.endLayout();
    if (!cLine.isValid())
        return {};
    // The glyph runs stand on a baseline one line ascent below the layout's origin.
    const QRectF cGlyphs = cLineOutlines(cLine).translated(
        0.0, dRotatedTextBaseline(cText.dAscent(), cText.dDescent(), cText.dLeading()) - cLine.ascent());
    if (cGlyphs.isEmpty())
        return {};
    // Qt applies the later call to the points first, so the text turns about its own origin and is
    // then moved to the anchor. Ink 30 wide and 8 high standing on the baseline, turned by 90
    // degrees at (100, 50), covers x 100 to 108 and y 50 to 80. At slanted angles the result is
    // the upright box around the turned one.
    QTransform cTurn;
    cTurn.translate(cAnchor.dX, cAnchor.dY);
    cTurn.rotate(dDegrees);
    const QRectF cTurned = cTurn.mapRect(cGlyphs);
    return CDrawRect{cTurned.x(), cTurned.y(), cTurned.width(), cTurned.height()};
}

void vDrawCachedText(QPainter& cPainter, const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                     const std::string& strText, int32_t lFlags)
{
    const std::lock_guard<std::mutex> cLock(g_cTextsMutex);
    const CLaidOutText& cText = cLaidOut(strFace, ulSize, strText, lFlags, cBox.dWidth);
    if (!cText.pcLines)
        return;
    const CDrawRect cFrame = cPlaceTextFrame(cBox, ulSize, lFlags, std::ceil(cText.dFrameHeight), cText.dGlyphHeight);
    // Each line adds its own place within the layout, so the frame's corner is passed for all of
    // them.
    for (int i = 0; i < cText.iFitting; ++i)
        cText.pcLines->lineAt(i).draw(&cPainter, QPointF(cFrame.dX, cFrame.dY));
}
