/*
 * Turns drawing calls into log entries that hold a name, the numbers, the state in force and the
 * target. Drawing methods go through cRecord, which appends one entry and returns it for the
 * caller to add texts, stops or a colour. Setters change the current state first, so their own
 * entry already shows the new value. A context and the bitmaps made through it share one log,
 * which keeps their calls in a single sequence, while each has its own state stack. The queries at
 * the end filter that log by name, target or text.
 */
#include "support/CRecordingGraphicsContext.h"

#include "support/CScriptedGraphics.h"

#include <sstream>

std::string CRecordedCall::strDescribe() const
{
    std::ostringstream cStream;
    cStream << strName;
    for (double dNumber : vecNumbers)
        cStream << ' ' << dNumber;
    // Empty texts leave no placeholder, so drawing an empty string describes the same as a call
    // without text.
    if (!strWhole.empty())
        cStream << " \"" << strWhole << '"';
    if (!strText.empty())
        cStream << " \"" << strText << '"';
    return cStream.str();
}

namespace
{
std::vector<double> vecRect(const CDrawRect& cRect)
{
    return {cRect.dX, cRect.dY, cRect.dWidth, cRect.dHeight};
}

std::vector<double> vecColour(const CDrawColour& cColour)
{
    return {cColour.dRed, cColour.dGreen, cColour.dBlue, cColour.dAlpha};
}

class CRecordingBitmap : public COffscreenBitmap
{
public:
    CRecordingBitmap(std::unique_ptr<CGraphicsContext> pcContext, uint32_t ulNumber, uint32_t ulWidth,
                     uint32_t ulHeight)
        : m_pcContext(std::move(pcContext)), m_ulNumber(ulNumber), m_ulWidth(ulWidth), m_ulHeight(ulHeight)
    {
    }

    CGraphicsContext& cGetContext() override { return *m_pcContext; }
    CImageHandle pcCreateImage() override
    {
        // The name carries the target number: a drawImage entry reading "bitmap 2" leads to the
        // calls logged with target 2. The image holds no drawn content, only this name and the
        // size.
        return std::make_shared<CScriptedImage>("bitmap " + std::to_string(m_ulNumber), m_ulWidth, m_ulHeight);
    }

private:
    std::unique_ptr<CGraphicsContext> m_pcContext;
    uint32_t m_ulNumber;
    uint32_t m_ulWidth;
    uint32_t m_ulHeight;
};
} // namespace

CRecordingGraphicsContext::CRecordingGraphicsContext() : CRecordingGraphicsContext(std::make_shared<CLog>(), 0) {}

CRecordingGraphicsContext::CRecordingGraphicsContext(std::shared_ptr<CLog> pcLog, uint32_t ulTarget)
    : m_pcLog(std::move(pcLog)), m_ulTarget(ulTarget)
{
}

// The state is copied, so later changes leave earlier entries alone. The returned reference points
// into the log's vector and is good only until the next entry is added or the log is cleared, so
// callers fill in their extra fields at once.
CRecordedCall& CRecordingGraphicsContext::cRecord(const std::string& strName, std::vector<double> vecNumbers)
{
    CRecordedCall cCall;
    cCall.strName = strName;
    cCall.vecNumbers = std::move(vecNumbers);
    cCall.cState = m_cStates.cCurrent();
    cCall.ulTarget = m_ulTarget;
    cCall.ulSavedCount = m_cStates.ulSavedCount();
    m_pcLog->vecCalls.push_back(std::move(cCall));
    return m_pcLog->vecCalls.back();
}

void CRecordingGraphicsContext::vSaveState()
{
    // Logged before the push, while vRestoreState logs after the pop, so a matching pair carries
    // the same saved count: an outermost save and its restore both show 0.
    cRecord("save");
    m_cStates.vSave();
}

void CRecordingGraphicsContext::vRestoreState()
{
    // Popping first makes the entry carry the state returned to, not the one given up. The entry
    // is added whatever bRestore returns.
    m_cStates.bRestore();
    cRecord("restore");
}

void CRecordingGraphicsContext::vSetFillColour(const CDrawColour& cColour)
{
    m_cStates.cCurrent().cFillColour = cColour;
    cRecord("setFillColour", vecColour(cColour));
}

void CRecordingGraphicsContext::vSetStrokeColour(const CDrawColour& cColour)
{
    m_cStates.cCurrent().cStrokeColour = cColour;
    cRecord("setStrokeColour", vecColour(cColour));
}

void CRecordingGraphicsContext::vSetLineWidth(double dWidth)
{
    m_cStates.cCurrent().dLineWidth = dWidth;
    cRecord("setLineWidth", {dWidth});
}

void CRecordingGraphicsContext::vSetLineCap(ELineCap eCap)
{
    m_cStates.cCurrent().eLineCap = eCap;
    cRecord("setLineCap", {static_cast<double>(eCap)});
}

void CRecordingGraphicsContext::vSetLineJoin(ELineJoin eJoin)
{
    m_cStates.cCurrent().eLineJoin = eJoin;
    cRecord("setLineJoin", {static_cast<double>(eJoin)});
}

void CRecordingGraphicsContext::vSetLineDash(double dPhase, const std::vector<double>& vecLengths)
{
    // Phase and lengths both go into the state, so the entry of a later stroke carries its dash
    // pattern.
    m_cStates.cCurrent().dDashPhase = dPhase;
    m_cStates.cCurrent().vecDashLengths = vecLengths;
    // The phase comes first: phase 1 with lengths 4 and 2 is logged as 1 4 2, and an empty list
    // leaves the phase alone.
    std::vector<double> vecNumbers{dPhase};
    vecNumbers.insert(vecNumbers.end(), vecLengths.begin(), vecLengths.end());
    cRecord("setLineDash", vecNumbers);
}

// Path calls are only logged and no path is kept, so the shape behind a fillPath or strokePath
// entry is read from the path entries before it on the same target.
void CRecordingGraphicsContext::vBeginPath()
{
    cRecord("beginPath");
}

void CRecordingGraphicsContext::vMoveTo(double dX, double dY)
{
    cRecord("moveTo", {dX, dY});
}

void CRecordingGraphicsContext::vLineTo(double dX, double dY)
{
    cRecord("lineTo", {dX, dY});
}

void CRecordingGraphicsContext::vAddArc(double dCentreX, double dCentreY, double dRadius, double dStartAngle,
                                        double dEndAngle, bool bClockwise)
{
    cRecord("addArc", {dCentreX, dCentreY, dRadius, dStartAngle, dEndAngle, bClockwise ? 1.0 : 0.0});
}

void CRecordingGraphicsContext::vAddArcToPoint(double dX1, double dY1, double dX2, double dY2, double dRadius)
{
    cRecord("addArcToPoint", {dX1, dY1, dX2, dY2, dRadius});
}

void CRecordingGraphicsContext::vAddEllipseInRect(const CDrawRect& cRect)
{
    cRecord("addEllipseInRect", vecRect(cRect));
}

void CRecordingGraphicsContext::vAddLines(const std::vector<CDrawPoint>& vecPoints)
{
    // Points are flattened in pairs: (0, 0) and (10, 5) give 0 0 10 5. An empty list logs the name
    // alone.
    std::vector<double> vecNumbers;
    for (const CDrawPoint& cPoint : vecPoints)
    {
        vecNumbers.push_back(cPoint.dX);
        vecNumbers.push_back(cPoint.dY);
    }
    cRecord("addLines", vecNumbers);
}

void CRecordingGraphicsContext::vClosePath()
{
    cRecord("closePath");
}

void CRecordingGraphicsContext::vFillPath()
{
    cRecord("fillPath");
}

void CRecordingGraphicsContext::vStrokePath()
{
    cRecord("strokePath");
}

void CRecordingGraphicsContext::vFillRect(const CDrawRect& cRect)
{
    cRecord("fillRect", vecRect(cRect));
}

void CRecordingGraphicsContext::vStrokeRect(const CDrawRect& cRect)
{
    cRecord("strokeRect", vecRect(cRect));
}

// The clip is logged but not applied: later drawing outside it is recorded just the same.
void CRecordingGraphicsContext::vClipToRect(const CDrawRect& cRect)
{
    cRecord("clipToRect", vecRect(cRect));
}

void CRecordingGraphicsContext::vClipToPath()
{
    cRecord("clipToPath");
}

void CRecordingGraphicsContext::vDrawLinearGradient(const std::vector<CGradientStop>& vecStops,
                                                    const CDrawPoint& cStart, const CDrawPoint& cEnd)
{
    // The stops are added through the returned entry; strDescribe does not print them.
    cRecord("linearGradient", {cStart.dX, cStart.dY, cEnd.dX, cEnd.dY}).vecStops = vecStops;
}

void CRecordingGraphicsContext::vDrawRadialGradient(const std::vector<CGradientStop>& vecStops,
                                                    const CDrawPoint& cStartCentre, double dStartRadius,
                                                    const CDrawPoint& cEndCentre, double dEndRadius)
{
    cRecord("radialGradient",
            {cStartCentre.dX, cStartCentre.dY, dStartRadius, cEndCentre.dX, cEndCentre.dY, dEndRadius})
        .vecStops = vecStops;
}

// Transforms do not alter the numbers of later calls: after translate 10 0, a moveTo 5 5 is still
// logged as 5 5.
void CRecordingGraphicsContext::vTranslate(double dX, double dY)
{
    cRecord("translate", {dX, dY});
}

void CRecordingGraphicsContext::vScale(double dX, double dY)
{
    cRecord("scale", {dX, dY});
}

void CRecordingGraphicsContext::vRotate(double dRadians)
{
    cRecord("rotate", {dRadians});
}

void CRecordingGraphicsContext::vDrawImage(const CPlatformImage& cImage, const CDrawRect& cRect, double dAlpha)
{
    std::vector<double> vecNumbers = vecRect(cRect);
    vecNumbers.push_back(dAlpha);
    // Only a CScriptedImage has a name to log; another kind of image gets an empty text, which
    // strDescribe then omits.
    const CScriptedImage* pcImage = dynamic_cast<const CScriptedImage*>(&cImage);
    cRecord("drawImage", vecNumbers).strText = pcImage != nullptr ? pcImage->strGetName() : std::string();
}

std::unique_ptr<COffscreenBitmap> CRecordingGraphicsContext::pcCreateBitmap(uint32_t ulWidth, uint32_t ulHeight)
{
    // Logged on the creating context's target, not on the new bitmap's.
    cRecord("createBitmap", {static_cast<double>(ulWidth), static_cast<double>(ulHeight)});
    // Incremented before use, so the first bitmap is 1 and 0 stays with the outermost context. The
    // count lives in the shared log, so a bitmap made through bitmap 1's context becomes 2, not a
    // second 1.
    const uint32_t ulNumber = ++m_pcLog->ulBitmapCount;
    // The constructor is private, so make_unique could not call it. The new context starts with a
    // state stack of its own and inherits nothing from this one's.
    std::unique_ptr<CGraphicsContext> pcContext(new CRecordingGraphicsContext(m_pcLog, ulNumber));
    return std::make_unique<CRecordingBitmap>(std::move(pcContext), ulNumber, ulWidth, ulHeight);
}

void CRecordingGraphicsContext::vDrawText(const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                                          const std::string& strText, int32_t lFlags, const CDrawColour& cColour)
{
    std::vector<double> vecNumbers = vecRect(cBox);
    vecNumbers.push_back(ulSize);
    // Nothing may be recorded while cCall is in use, as growth of the log could leave it dangling.
    CRecordedCall& cCall = cRecord("text", vecNumbers);
    cCall.strFace = strFace;
    cCall.strText = strText;
    cCall.lFlags = lFlags;
    cCall.cColour = cColour;
}

CTextGlyphs CRecordingGraphicsContext::cMeasureTextGlyphs(const CDrawRect& cBox, const std::string& strFace,
                                                          uint32_t ulSize, const std::string& strText, int32_t lFlags)
{
    // Calling an empty std::function throws, so without a measure the answer is a zero-sized box
    // at the text box's origin.
    if (m_pcLog->fnMeasure)
        return m_pcLog->fnMeasure(cBox, strFace, ulSize, strText, lFlags);
    return CTextGlyphs{CDrawRect{cBox.dX, cBox.dY, 0.0, 0.0}, true};
}

// Ignores any measure set by vSetGlyphMeasure and answers a zero-sized box at the anchor.
CDrawRect CRecordingGraphicsContext::cMeasureRotatedTextGlyphs(const CDrawPoint& cAnchor, const std::string&, uint32_t,
                                                               const std::string&, double)
{
    return CDrawRect{cAnchor.dX, cAnchor.dY, 0.0, 0.0};
}

void CRecordingGraphicsContext::vSetGlyphMeasure(CGlyphMeasure fnMeasure)
{
    // Kept in the shared log, so it also takes effect on bitmaps already made; an empty function
    // brings back the default answer.
    m_pcLog->fnMeasure = std::move(fnMeasure);
}

void CRecordingGraphicsContext::vDrawRotatedText(const CDrawPoint& cAnchor, const std::string& strFace, uint32_t ulSize,
                                                 const std::string& strText, const CDrawColour& cColour,
                                                 double dDegrees)
{
    CRecordedCall& cCall = cRecord("rotatedText", {cAnchor.dX, cAnchor.dY, static_cast<double>(ulSize), dDegrees});
    cCall.strFace = strFace;
    cCall.strText = strText;
    cCall.cColour = cColour;
}

void CRecordingGraphicsContext::vNoteShortenedText(const std::string& strWhole, const std::string& strShown,
                                                   bool bCrowded)
{
    // The entry has a name of its own, so vecTexts and pcFindText pass over it although strText
    // holds the shown text.
    CRecordedCall& cCall = cRecord("shortened", {bCrowded ? 1.0 : 0.0});
    cCall.strWhole = strWhole;
    cCall.strText = strShown;
}

// A live view, not a copy: later calls appear in it, and may invalidate iterators and references
// into it.
const std::vector<CRecordedCall>& CRecordingGraphicsContext::vecCalls() const
{
    return m_pcLog->vecCalls;
}

// Returns copies, which stay valid after further drawing or vClear.
std::vector<CRecordedCall> CRecordingGraphicsContext::vecCallsNamed(const std::string& strName, uint32_t ulTarget) const
{
    std::vector<CRecordedCall> vecResult;
    for (const CRecordedCall& cCall : m_pcLog->vecCalls)
        if (cCall.strName == strName && cCall.ulTarget == ulTarget)
            vecResult.push_back(cCall);
    return vecResult;
}

size_t CRecordingGraphicsContext::ulCountNamed(const std::string& strName, uint32_t ulTarget) const
{
    return vecCallsNamed(strName, ulTarget).size();
}

std::vector<std::string> CRecordingGraphicsContext::vecDescribe(uint32_t ulTarget) const
{
    std::vector<std::string> vecResult;
    for (const CRecordedCall& cCall : m_pcLog->vecCalls)
        if (cCall.ulTarget == ulTarget)
            vecResult.push_back(cCall.strDescribe());
    return vecResult;
}

std::vector<std::string> CRecordingGraphicsContext::vecTexts(uint32_t ulTarget) const
{
    std::vector<std::string> vecResult;
    for (const CRecordedCall& cCall : m_pcLog->vecCalls)
        if (cCall.ulTarget == ulTarget && (cCall.strName == "text" || cCall.strName == "rotatedText"))
            vecResult.push_back(cCall.strText);
    return vecResult;
}

// The text must match exactly. The pointer leads into the log, so use it before anything more is
// recorded or vClear is called.
const CRecordedCall* CRecordingGraphicsContext::pcFindText(const std::string& strText) const
{
    for (const CRecordedCall& cCall : m_pcLog->vecCalls)
        if ((cCall.strName == "text" || cCall.strName == "rotatedText") && cCall.strText == strText)
            return &cCall;
    return nullptr;
}

// Drops the bitmaps' entries too, but keeps the bitmap count, the measure and the state stacks:
// after two bitmaps and a clear, the next one is still number 3.
void CRecordingGraphicsContext::vClear()
{
    m_pcLog->vecCalls.clear();
}
