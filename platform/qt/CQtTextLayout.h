#pragma once

#include <QFont>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <QTextLayout>
#include <cstdint>
#include <memory>
#include <string>

// Text laid out the way the graphics context draws it: the face substituted where the system has it under
// another family name, the font one point larger than asked, lines packed at ascent plus descent.
class CQtTextLayout
{
public:
    CQtTextLayout(const std::string& strFace, uint32_t ulSize, const std::string& strText, int32_t lFlags);

    // The frame height for lines no wider than dBoxWidth (no limit with TEXT_SINGLE_LINE), not yet rounded.
    double dFrameHeight(double dBoxWidth) const;
    // The height of the glyph outlines of the whole text set as one line.
    double dGlyphHeight() const;
    // The text laid out in a frame of that size, its first iFitting lines fitting in it whole; none for an empty
    // text or frame.
    std::unique_ptr<QTextLayout> pcLayOutFrame(const QSizeF& cFrame, int& iFitting) const;

    // The text up to its first line break.
    QString strFirstLine() const;
    // One line at a baseline dBaselineY below the origin, from x = 0.
    void vDrawFirstLine(QPainter& cPainter, double dBaselineY) const;
    double dAscent() const;
    double dDescent() const;
    double dLeading() const;

    static QFont cMakeFont(const std::string& strFace, uint32_t ulSize);

private:
    double dLineHeight() const;
    int iCountLines(double dWidth) const;

    QFont m_cFont;
    QString m_strText;
    int32_t m_lFlags;
};
