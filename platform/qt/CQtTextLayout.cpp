#include "platform/qt/CQtTextLayout.h"

#include "platform/CDrawTypes.h"
#include "platform/TextPlacement.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>
#include <mutex>

namespace
{
// The face every text is drawn in is installed under another family name on Linux.
void vInstallFaceSubstitutions()
{
    static const bool bInstalled = []
    {
        QFont::insertSubstitution("Oxygen", "Oxygen-Sans");
        return true;
    }();
    (void)bInstalled;
}

// Sizes beyond this are no text size; they would only overflow the pixel size.
constexpr uint32_t kulLargestSize = 10000;

QString strToLayoutText(const std::string& strText)
{
    QString strResult = QString::fromUtf8(strText.data(), static_cast<qsizetype>(strText.size()));
    strResult.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    strResult.replace(QLatin1Char('\n'), QChar::LineSeparator);
    strResult.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return strResult;
}

// A text on one line is never wrapped: a line wider than its box stands past it whole, as its alignment places it. One
// wrapped at words breaks between words only: a word wider than the box stands past it whole on its own line.
QTextOption::WrapMode eWrapMode(int32_t lFlags)
{
    if ((lFlags & TEXT_SINGLE_LINE) != 0)
        return QTextOption::NoWrap;
    return (lFlags & TEXT_WORD_WRAP) != 0 ? QTextOption::WordWrap : QTextOption::WrapAnywhere;
}

Qt::Alignment eQtAlignment(int32_t lFlags)
{
    switch (eTextAlignment(lFlags))
    {
    case ETextAlignment::Left:
        return Qt::AlignLeft;
    case ETextAlignment::Right:
        return Qt::AlignRight;
    case ETextAlignment::Centre:
        break;
    }
    return Qt::AlignHCenter;
}
} // namespace

QFont CQtTextLayout::cMakeFont(const std::string& strFace, uint32_t ulSize)
{
    vInstallFaceSubstitutions();
    QFont cFont(QString::fromStdString(strFace));
    cFont.setPixelSize(static_cast<int>(std::min(ulSize, kulLargestSize)) + 1);
    return cFont;
}

CQtTextLayout::CQtTextLayout(const std::string& strFace, uint32_t ulSize, const std::string& strText, int32_t lFlags)
    : m_cFont(cMakeFont(strFace, ulSize)), m_strText(strToLayoutText(strText)), m_lFlags(lFlags)
{
}

double CQtTextLayout::dAscent() const
{
    return QFontMetricsF(m_cFont).ascent();
}

double CQtTextLayout::dDescent() const
{
    return QFontMetricsF(m_cFont).descent();
}

double CQtTextLayout::dLeading() const
{
    return QFontMetricsF(m_cFont).leading();
}

double CQtTextLayout::dLineHeight() const
{
    return dAscent() + dDescent();
}

int CQtTextLayout::iCountLines(double dWidth) const
{
    QTextLayout cLayout(m_strText, m_cFont);
    QTextOption cOption;
    cOption.setWrapMode(eWrapMode(m_lFlags));
    cLayout.setTextOption(cOption);
    int iLines = 0;
    cLayout.beginLayout();
    for (QTextLine cLine = cLayout.createLine(); cLine.isValid(); cLine = cLayout.createLine())
    {
        cLine.setLineWidth(dWidth);
        ++iLines;
    }
    cLayout.endLayout();
    return iLines;
}

double CQtTextLayout::dFrameHeight(double dBoxWidth) const
{
    if (m_strText.isEmpty())
        return 0.0;
    if ((m_lFlags & TEXT_SINGLE_LINE) != 0)
        return iCountLines(0.0) * dLineHeight();
    if (!(dBoxWidth > 0.0))
        return 0.0;
    return iCountLines(dBoxWidth) * dLineHeight();
}

double CQtTextLayout::dGlyphHeight() const
{
    if (m_strText.isEmpty())
        return 0.0;
    QString strOneLine = m_strText;
    strOneLine.replace(QChar::LineSeparator, QLatin1Char(' '));
    return QFontMetricsF(m_cFont).tightBoundingRect(strOneLine).height();
}

std::unique_ptr<QTextLayout> CQtTextLayout::pcLayOutFrame(const QSizeF& cFrame, int& iFitting) const
{
    iFitting = 0;
    if (m_strText.isEmpty() || !(cFrame.width() > 0.0) || !(cFrame.height() > 0.0))
        return nullptr;
    auto pcLayout = std::make_unique<QTextLayout>(m_strText, m_cFont);
    QTextOption cOption(eQtAlignment(m_lFlags));
    cOption.setWrapMode(eWrapMode(m_lFlags));
    pcLayout->setTextOption(cOption);
    const double dLine = dLineHeight();
    // A line shows only when it fits in the frame whole; the frame height is already rounded up.
    const double dLimit = cFrame.height() + 1e-6;
    double dY = 0.0;
    pcLayout->beginLayout();
    for (QTextLine cLine = pcLayout->createLine(); cLine.isValid(); cLine = pcLayout->createLine())
    {
        cLine.setLineWidth(cFrame.width());
        cLine.setPosition(QPointF(0.0, dY));
        dY += dLine;
        if (dY > dLimit)
            break;
        ++iFitting;
    }
    pcLayout->endLayout();
    return pcLayout;
}

QString CQtTextLayout::strFirstLine() const
{
    return m_strText.section(QChar::LineSeparator, 0, 0);
}

void CQtTextLayout::vDrawFirstLine(QPainter& cPainter, double dBaselineY) const
{
    cPainter.setFont(m_cFont);
    cPainter.drawText(QPointF(0.0, dBaselineY), strFirstLine());
}
