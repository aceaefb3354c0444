#include "UnitShellFixture.h"

#include "ShellUnitTypes.h"
#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CFaderControl.h"
#include "controls/CImageControl.h"
#include "controls/CKnobControl.h"
#include "controls/CLibraryView.h"
#include "controls/CMokPresetControl.h"
#include "controls/CPresetListControl.h"
#include "controls/CTextControl.h"
#include "controls/CVybTimedPresetListControl.h"
#include "devices/wux/CWuxDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/wallpanels/CRemoteFileConfigPanel.h"
#include "platform/qt/CQtGraphicsContext.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

namespace
{
// A text as the panel painted it, with the painter's transform at the time, and the text as given when the drawing
// told that it shortened it or found no room for it.
struct CPaintedText
{
    CDrawRect cBox;
    std::string strFace;
    uint32_t ulSize = 0;
    std::string strText;
    int32_t lFlags = 0;
    bool bRotated = false;
    CDrawPoint cAnchor;
    double dDegrees = 0.0;
    QTransform cTransform;
    std::string strWhole;
    bool bCrowded = false;

    bool operator==(const CPaintedText& cOther) const
    {
        return cBox == cOther.cBox && strFace == cOther.strFace && ulSize == cOther.ulSize &&
               strText == cOther.strText && lFlags == cOther.lFlags && bRotated == cOther.bRotated &&
               cAnchor == cOther.cAnchor && dDegrees == cOther.dDegrees && cTransform == cOther.cTransform;
    }
};

// The Qt graphics context of the program's views, noting every text it paints.
class CTextNotingContext : public CQtGraphicsContext
{
public:
    explicit CTextNotingContext(QPainter& cPainter) : CQtGraphicsContext(cPainter), m_cPainter(cPainter) {}

    void vNoteShortenedText(const std::string& strWhole, const std::string&, bool bCrowded) override
    {
        m_strWhole = strWhole;
        m_bCrowded = bCrowded;
    }
    void vDrawText(const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize, const std::string& strText,
                   int32_t lFlags, const CDrawColour& cColour) override
    {
        m_vecTexts.push_back({cBox,
                              strFace,
                              ulSize,
                              strText,
                              lFlags,
                              false,
                              {},
                              0.0,
                              m_cPainter.worldTransform(),
                              std::exchange(m_strWhole, {}),
                              std::exchange(m_bCrowded, false)});
        CQtGraphicsContext::vDrawText(cBox, strFace, ulSize, strText, lFlags, cColour);
    }
    void vDrawRotatedText(const CDrawPoint& cAnchor, const std::string& strFace, uint32_t ulSize,
                          const std::string& strText, const CDrawColour& cColour, double dDegrees) override
    {
        m_vecTexts.push_back(
            {{}, strFace, ulSize, strText, 0, true, cAnchor, dDegrees, m_cPainter.worldTransform(), {}, false});
        CQtGraphicsContext::vDrawRotatedText(cAnchor, strFace, ulSize, strText, cColour, dDegrees);
    }

    std::vector<CPaintedText> m_vecTexts;

private:
    QPainter& m_cPainter;
    // What the drawing told of the text it draws next.
    std::string m_strWhole;
    bool m_bCrowded = false;
};

// The pixels the text's glyphs cover in the panel, found by painting it alone: what a user sees of it. Smoothing's
// faintest fringe does not count as the glyph.
class CGlyphPixels
{
public:
    explicit CGlyphPixels(const CPaintedText& cText)
    {
        const double dReach = cText.ulSize * 2.0 + 4.0;
        const double dLength = dReach * static_cast<double>(cText.strText.size());
        const QRectF cArea =
            cText.bRotated ? QRectF(cText.cAnchor.dX - dLength, cText.cAnchor.dY - dLength, 2 * dLength, 2 * dLength)
                           : QRectF(cText.cBox.dX - dReach, cText.cBox.dY - dReach, cText.cBox.dWidth + 2 * dReach,
                                    cText.cBox.dHeight + 2 * dReach);
        m_cDevice = cText.cTransform.mapRect(cArea).toAlignedRect();
        if (m_cDevice.isEmpty())
            return;
        m_cImage = QImage(m_cDevice.size(), QImage::Format_ARGB32_Premultiplied);
        m_cImage.fill(Qt::transparent);
        {
            QPainter cPainter(&m_cImage);
            cPainter.setTransform(cText.cTransform * QTransform::fromTranslate(-m_cDevice.x(), -m_cDevice.y()));
            CQtGraphicsContext cContext(cPainter);
            if (cText.bRotated)
                cContext.vDrawRotatedText(cText.cAnchor, cText.strFace, cText.ulSize, cText.strText, {1, 1, 1, 1},
                                          cText.dDegrees);
            else
                cContext.vDrawText(cText.cBox, cText.strFace, cText.ulSize, cText.strText, cText.lFlags, {1, 1, 1, 1});
        }
        for (int iY = 0; iY < m_cImage.height(); ++iY)
            for (int iX = 0; iX < m_cImage.width(); ++iX)
                if (bCovers(m_cDevice.topLeft() + QPoint(iX, iY)))
                    m_cBounds |= QRect(m_cDevice.x() + iX, m_cDevice.y() + iY, 1, 1);
    }

    // The smallest rectangle around them; empty when the text shows nothing.
    const QRect& cBounds() const { return m_cBounds; }

    bool bCovers(const QPoint& cPixel) const
    {
        return m_cDevice.contains(cPixel) && qAlpha(m_cImage.pixel(cPixel - m_cDevice.topLeft())) > 64;
    }

    // Whether a pixel is covered by both.
    bool bMeets(const CGlyphPixels& cOther) const
    {
        const QRect cCommon = m_cBounds & cOther.m_cBounds;
        for (int iY = cCommon.top(); iY <= cCommon.bottom(); ++iY)
            for (int iX = cCommon.left(); iX <= cCommon.right(); ++iX)
                if (bCovers({iX, iY}) && cOther.bCovers({iX, iY}))
                    return true;
        return false;
    }

private:
    QRect m_cDevice;
    QImage m_cImage;
    QRect m_cBounds;
};

QRect cPixelsOf(const CXPRect& cRect)
{
    return QRect(QPoint(cRect.left, cRect.top), QPoint(cRect.right - 1, cRect.bottom - 1));
}

// What of a text shortened at a word end is left of it: the text drawn, less its ellipsis; none when it was cut
// inside a word.
std::optional<std::string> oWholeWordsOf(const CPaintedText& cText)
{
    std::string strWhole = cText.strWhole;
    std::replace_if(
        strWhole.begin(), strWhole.end(), [](char chByte) { return chByte == '\n' || chByte == '\r'; }, ' ');
    std::string strKept = cText.strText;
    const std::string strEllipsis = "\xE2\x80\xA6";
    if (strKept.ends_with(strEllipsis))
        strKept.resize(strKept.size() - strEllipsis.size());
    if (!strWhole.starts_with(strKept) ||
        (strKept.size() < strWhole.size() && (strKept.empty() || strWhole[strKept.size()] != ' ')))
        return std::nullopt;
    return strKept;
}

bool bHolds(const CXPRect& cOuter, const CDrawRect& cBox)
{
    return cOuter.left <= cBox.dX && cOuter.top <= cBox.dY && cBox.dX + cBox.dWidth <= cOuter.right &&
           cBox.dY + cBox.dHeight <= cOuter.bottom;
}

std::string strDescribe(const CXPRect& cRect)
{
    std::ostringstream cText;
    cText << "(" << cRect.left << ", " << cRect.top << ", " << cRect.right << ", " << cRect.bottom << ")";
    return cText.str();
}

// The pictures a control draws with.
std::vector<const CXPImage*> vecPicturesOf(CBaseControl& cControl)
{
    if (auto* pcButton = dynamic_cast<CButtonControl*>(&cControl))
        return {pcButton->m_pcOffImage, pcButton->m_pcOnImage};
    if (auto* pcImage = dynamic_cast<CImageControl*>(&cControl))
        return {pcImage->m_pcImage};
    if (auto* pcFader = dynamic_cast<CFaderControl*>(&cControl))
        return {pcFader->m_pcCapImage};
    if (auto* pcKnob = dynamic_cast<CKnobControl*>(&cControl))
        return {pcKnob->m_pcImage};
    if (auto* pcText = dynamic_cast<CTextControl*>(&cControl))
        return {pcText->m_pcImage};
    return {};
}

// Whether the control's text is a caption, which may take the room beside it: a list's rows stay in the list.
bool bDrawsCaption(CBaseControl& cControl)
{
    return dynamic_cast<CButtonControl*>(&cControl) != nullptr ||
           dynamic_cast<CCheckBoxControl*>(&cControl) != nullptr || dynamic_cast<CTextControl*>(&cControl) != nullptr;
}

// Where a press ticks or unticks a box of the control, for the boxes a user ticks: check boxes and the first
// option of a preset or timed-preset list's first row.
std::optional<CXPRect> oTickBoxOf(CBaseControl& cControl)
{
    if (auto* pcCheckBox = dynamic_cast<CCheckBoxControl*>(&cControl))
        return pcCheckBox->cGetBoxRect();
    if (auto* pcList = dynamic_cast<CPresetListControl*>(&cControl))
        return pcList->cGetFlagBoxRect(0, 0);
    if (auto* pcList = dynamic_cast<CMokPresetControl*>(&cControl))
        return pcList->cGetFlagBoxRect(0, 0);
    if (auto* pcList = dynamic_cast<CVybTimedPresetListControl*>(&cControl))
        return pcList->cGetCheckBoxRect(0);
    return std::nullopt;
}

// A button a user presses: the shown button of that caption, the ulNth of them (from 0) where several share it.
struct CPress
{
    CPress(const char* pchCaption, size_t ulNth = 0) : pchCaption(pchCaption), ulNth(ulNth) {}

    const char* pchCaption;
    size_t ulNth;
};

// One screen of an editor: the buttons a user presses, in order, to reach it, and the entry picked from the menu the
// last one opens, if it opens one.
struct CScreen
{
    const char* pchName;
    std::vector<CPress> vecPresses;
    const char* pchMenuEntry = nullptr;
};

// A family's editor: the model a user adds from the menu (0 for the remote-file editor), its screens, and the width
// of the view it is shown in (0: the editor's own, or the main window's). Only a view narrower than that may leave a
// text no room for its first word.
struct CEditorCase
{
    const char* pchName;
    uint32_t ulType;
    std::vector<CScreen> vecScreens;
    int32_t lViewWidth = 0;
};

std::string strCaseName(const testing::TestParamInfo<CEditorCase>& cInfo)
{
    return cInfo.param.pchName;
}

// The program with no unit, its editors opened on devices added from the menu, as a user designing a show offline.
class EditorScreensShellTest : public CUnitShellFixture, public testing::WithParamInterface<CEditorCase>
{
protected:
    // The remote-file editor is edited while a storage device is online: a Jux unit. The device editors are shown
    // offline.
    EditorScreensShellTest()
        : CUnitShellFixture(GetParam().ulType == 0 ? std::vector<CSimFleetGroup>{{1, JUX_TYPE}}
                                                   : std::vector<CSimFleetGroup>{})
    {
    }

    // Opens the case's editor, the window sized to the editor's design size; false when it does not show.
    bool bOpen(const CEditorCase& cCase)
    {
        if (cCase.ulType == 0)
        {
            std::string strError;
            if (!m_cFleet.bStart(strError))
                return false;
            vClickToolbar(CORE_METHOD_GO_ONLINE);
            if (!bProcessEventsUntil(
                    [this]
                    {
                        return cCore().cGetDevices().size() == 1 && cCore().cGetDevices()[0]->m_bOnline &&
                               bDeviceIdle(*cCore().cGetDevices()[0]);
                    },
                    20000))
                return false;
            vClickToolbar(CORE_METHOD_SHOW_REMOTE_FILE_PANEL);
            m_pcPanel = cCore().pcGetRemoteFileConfigPanel();
            m_pcView = cWindow().pcGetMainView();
            if (m_pcPanel == nullptr || !bProcessEventsUntil([this] { return m_pcPanel->lGetWidth() > 0; }))
                return false;
            // The main window is never that narrow: the panel alone takes the width, as its view would give it.
            if (cCase.lViewWidth > 0)
                m_pcPanel->vSetSize(CXPRect{0, 0, cCase.lViewWidth, m_pcPanel->lGetHeight()});
            return true;
        }
        CDevice* pcDevice = cCore().pcCreateDeviceFromMenu(cCase.ulType, "");
        if (pcDevice == nullptr)
            return false;
        m_pcPanel = pcDevice->pcGetControlPanel();
        const int32_t lWidth = m_pcPanel->lGetWidth();
        const int32_t lHeight = m_pcPanel->lGetHeight();
        m_pcView = &cShowEditor(*pcDevice);
        m_pcView->window()->resize(m_pcView->window()->size() + QSize(lWidth, lHeight) - m_pcView->size());
        return bProcessEventsUntil([&]
                                   { return m_pcPanel->lGetWidth() == lWidth && m_pcPanel->lGetHeight() == lHeight; });
    }

    // Presses the shown button, as a user clicks it.
    void vPress(const CPress& cPress)
    {
        size_t ulSeen = 0;
        for (CBaseControl* pcControl : *m_pcPanel->pcGetControlList())
            if (auto* pcButton = dynamic_cast<CButtonControl*>(pcControl);
                pcButton != nullptr && pcButton->bIsVisible() &&
                pcButton->m_strText.strGetString() == cPress.pchCaption && ulSeen++ == cPress.ulNth)
            {
                vClick(*m_pcView, cMiddle(pcButton->m_cRect));
                vSettle();
                return;
            }
        ADD_FAILURE() << "no shown button \"" << cPress.pchCaption << "\" number " << cPress.ulNth;
    }

    // The panel drawn as its view draws it, and the texts it painted.
    QImage cRender(std::vector<CPaintedText>* pvecTexts = nullptr)
    {
        QImage cImage(m_pcPanel->lGetWidth(), m_pcPanel->lGetHeight(), QImage::Format_ARGB32_Premultiplied);
        cImage.fill(m_pcView->palette().window().color());
        QPainter cPainter(&cImage);
        CTextNotingContext cContext(cPainter);
        m_pcPanel->vDraw(cContext, CXPRect{0, 0, cImage.width(), cImage.height()});
        if (pvecTexts != nullptr)
            *pvecTexts = cContext.m_vecTexts;
        return cImage;
    }

    // A context that measures texts as the views' do.
    CQtGraphicsContext& cMeasureContext()
    {
        if (!m_pcMeasure)
        {
            m_cMeasureImage = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
            m_pcMeasurePainter = std::make_unique<QPainter>(&m_cMeasureImage);
            m_pcMeasure = std::make_unique<CQtGraphicsContext>(*m_pcMeasurePainter);
        }
        return *m_pcMeasure;
    }

    std::vector<CBaseControl*> vecShown() const
    {
        std::vector<CBaseControl*> vecControls;
        for (CBaseControl* pcControl : *m_pcPanel->pcGetControlList())
            if (pcControl->bIsVisible())
                vecControls.push_back(pcControl);
        return vecControls;
    }

    // A text a shown control paints when drawn alone.
    struct CControlText
    {
        CBaseControl* pcControl;
        CPaintedText cText;
    };

    // The texts the shown controls paint when drawn alone, taken out of the texts painted; what is left are the
    // panel's own captions.
    std::vector<CControlText> vecTakeControlTexts(std::vector<CPaintedText>& vecTexts)
    {
        QImage cScratch(m_pcPanel->lGetWidth(), m_pcPanel->lGetHeight(), QImage::Format_ARGB32_Premultiplied);
        QPainter cPainter(&cScratch);
        std::vector<CControlText> vecTaken;
        for (CBaseControl* pcControl : vecShown())
        {
            CTextNotingContext cContext(cPainter);
            pcControl->vDraw(cContext, CXPRect{0, 0, cScratch.width(), cScratch.height()});
            for (const CPaintedText& cText : cContext.m_vecTexts)
                if (auto itSame = std::find(vecTexts.begin(), vecTexts.end(), cText); itSame != vecTexts.end())
                {
                    vecTaken.push_back({pcControl, *itSame});
                    vecTexts.erase(itSame);
                }
        }
        return vecTaken;
    }

    // No text is shortened inside its first word. A text the drawing found no room for is drawn as its first word
    // alone, and only in a narrow view, and only where the outline of that word, at the size it is drawn, is wider or
    // taller than the widest box the drawing found for it: a word that fits that box had room.
    void vExpectWholeFirstWords(const std::vector<CPaintedText>& vecTexts, bool bNarrow)
    {
        for (const CPaintedText& cText : vecTexts)
        {
            if (cText.strWhole.empty())
                continue;
            const std::optional<std::string> oKept = oWholeWordsOf(cText);
            EXPECT_TRUE(oKept.has_value())
                << "\"" << cText.strWhole << "\" is shortened to \"" << cText.strText << "\"";
            if (!cText.bCrowded || !oKept)
                continue;
            EXPECT_TRUE(bNarrow) << "\"" << cText.strWhole << "\" drawn as \"" << cText.strText << "\" has no room";
            EXPECT_TRUE(!oKept->empty() && oKept->find(' ') == std::string::npos)
                << "\"" << cText.strWhole << "\" has no room but is drawn as \"" << cText.strText << "\"";
            // The word's own extent, measured where no edge breaks it.
            const CDrawRect cWord =
                cMeasureContext()
                    .cMeasureTextGlyphs({0, 0, 10000, 10000}, cText.strFace, cText.ulSize, *oKept, cText.lFlags)
                    .cBounds;
            EXPECT_TRUE(cWord.dWidth > cText.cBox.dWidth || cWord.dHeight > cText.cBox.dHeight)
                << "\"" << cText.strWhole << "\" has no room, yet \"" << *oKept << "\" (" << cWord.dWidth << " by "
                << cWord.dHeight << ") fits its box (" << cText.cBox.dWidth << " by " << cText.cBox.dHeight << ")";
        }
    }

    // No caption's glyphs reach into a shown control, unless the control holds the caption's whole box (the caption
    // is drawn on it by design) or is the module library, a pop-up lying open over the page and what is under it. A
    // control's own caption that reaches past the control keeps what lies past it clear of the others. Captions stay
    // inside the panel and out of each other's way; a caption the drawing found no room for is not held to that.
    void vExpectCaptionsClear(std::vector<CPaintedText> vecTexts)
    {
        const std::vector<CControlText> vecControlTexts = vecTakeControlTexts(vecTexts);
        struct CPlaced
        {
            const CPaintedText* pcText;
            const CBaseControl* pcOwner;
            CGlyphPixels cPixels;
            QRect cGlyphs;
            // What of them lies outside the control that draws them.
            QRegion cOutside;
        };
        std::vector<CPlaced> vecPlaced;
        for (const CPaintedText& cCaption : vecTexts)
        {
            CGlyphPixels cPixels(cCaption);
            vecPlaced.push_back({&cCaption, nullptr, cPixels, cPixels.cBounds(), cPixels.cBounds()});
        }
        for (const CControlText& cControlText : vecControlTexts)
            if (CGlyphPixels cPixels(cControlText.cText);
                bDrawsCaption(*cControlText.pcControl) &&
                !cPixelsOf(cControlText.pcControl->m_cRect).contains(cPixels.cBounds()))
                vecPlaced.push_back(
                    {&cControlText.cText, cControlText.pcControl, cPixels, cPixels.cBounds(),
                     QRegion(cPixels.cBounds()).subtracted(cPixelsOf(cControlText.pcControl->m_cRect))});
        const QRect cPanel(0, 0, m_pcPanel->lGetWidth(), m_pcPanel->lGetHeight());
        for (const CPlaced& cPlaced : vecPlaced)
        {
            const CPaintedText& cText = *cPlaced.pcText;
            if (cText.bCrowded || cPlaced.cGlyphs.isEmpty())
                continue;
            for (CBaseControl* pcControl : vecShown())
            {
                if (pcControl == cPlaced.pcOwner)
                    continue;
                if (cPlaced.pcOwner != nullptr ? bHolds(pcControl->m_cRect, cToDrawRect(cPlaced.pcOwner->m_cRect))
                                               : !cText.bRotated && bHolds(pcControl->m_cRect, cText.cBox))
                    continue;
                if (dynamic_cast<CLibraryView*>(pcControl) != nullptr)
                    continue;
                EXPECT_FALSE(cPlaced.cOutside.intersects(cPixelsOf(pcControl->m_cRect)))
                    << "\"" << cText.strText << "\" runs into the " << pcControl->strGetClassName().strGetString()
                    << " at " << strDescribe(pcControl->m_cRect);
            }
            EXPECT_TRUE(cText.bRotated || cPanel.contains(cPlaced.cGlyphs))
                << "\"" << cText.strText << "\" leaves the panel";
            for (const CPlaced& cOther : vecPlaced)
                EXPECT_TRUE(&cOther == &cPlaced || cOther.pcText->bCrowded || !cPlaced.cPixels.bMeets(cOther.cPixels))
                    << "\"" << cText.strText << "\" runs into \"" << cOther.pcText->strText << "\"";
        }
    }

    // Controls are made at the panel's corner and placed by the layout: one still there was shown but never placed,
    // and lies over the logo.
    void vExpectPlaced()
    {
        for (CBaseControl* pcControl : vecShown())
            EXPECT_FALSE(pcControl->m_cRect.left == 0 && pcControl->m_cRect.top == 0)
                << "the " << pcControl->strGetClassName().strGetString() << " at "
                << strDescribe(pcControl->m_cRect) << " was never placed";
    }

    void vExpectPicturesShown()
    {
        for (CBaseControl* pcControl : vecShown())
            for (const CXPImage* pcPicture : vecPicturesOf(*pcControl))
            {
                if (pcPicture == nullptr)
                    continue;
                EXPECT_TRUE(pcPicture->ulGetWidth() > 0 && pcPicture->ulGetHeight() > 0)
                    << "\"" << pcPicture->strGetName().strGetString() << "\" of the "
                    << pcControl->strGetClassName().strGetString() << " at " << strDescribe(pcControl->m_cRect);
            }
    }

    // Each box a user may tick looks different ticked and unticked; it is pressed twice and left as it was.
    void vExpectTicksShown(const QImage& cShown)
    {
        for (CBaseControl* pcControl : vecShown())
        {
            const std::optional<CXPRect> oBox = oTickBoxOf(*pcControl);
            if (!oBox || !cCore().bIsControlEnabled(CControlMessage(pcControl->m_cBinding)))
                continue;
            const QRect cBox = cPixelsOf(*oBox);
            const int32_t lBefore = lValueOf(*pcControl);
            vClick(*m_pcView, cMiddle(*oBox));
            vSettle();
            // A box of a set of which one is always ticked does not untick when pressed.
            if (dynamic_cast<CCheckBoxControl*>(pcControl) != nullptr && lValueOf(*pcControl) == lBefore)
                continue;
            EXPECT_TRUE(cRender().copy(cBox) != cShown.copy(cBox))
                << "the box of the " << pcControl->strGetClassName().strGetString() << " at "
                << strDescribe(pcControl->m_cRect) << " looks the same ticked and unticked";
            vClick(*m_pcView, cMiddle(*oBox));
            vSettle();
        }
    }

    // Runs what a press posted (page switches, refreshes, redraws) and what that posts in turn.
    static void vSettle()
    {
        for (int i = 0; i < 4; ++i)
        {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    int32_t lValueOf(const CBaseControl& cControl)
    {
        return cCore().cGetControlValue(CControlMessage(cControl.m_cBinding)).m_lValue;
    }

    CBaseControlPanel* m_pcPanel = nullptr;
    QWidget* m_pcView = nullptr;
    QImage m_cMeasureImage;
    std::unique_ptr<QPainter> m_pcMeasurePainter;
    std::unique_ptr<CQtGraphicsContext> m_pcMeasure;
};
} // namespace

namespace
{
// The remote-file editor bare, with a page, and with a control of each kind selected on it: its "+" and "-" buttons
// are those of the users, the pages and the page's controls, in that order. In a narrow view the lists of a control's
// entries lie turned around, 10 wide, between the two arrow buttons that move entries: the headers of the lists of
// what is available, and the entries of the narrowest lists, have no room there.
std::vector<CScreen> vecRemoteFileScreens()
{
    return {{"Configuration", {}},
            {"Page", {{"+", 1}}},
            {"PresetRecall", {{"+", 2}}, "Add Preset Recall Button"},
            {"GainChange", {{"-", 2}, {"+", 2}}, "Add Gain Change Control"},
            {"SourceSelect", {{"-", 2}, {"+", 2}}, "Add Source Select Control"},
            {"Meters", {{"-", 2}, {"+", 2}}, "Add Meters Control"}};
}
} // namespace

TEST_P(EditorScreensShellTest, EveryScreenShowsItsCaptionsClearItsPicturesAndItsTicks)
{
    const CEditorCase& cCase = GetParam();
    ASSERT_TRUE(bOpen(cCase));
    const QString strFolder = QString(QOV_SCREENS_DIR) + "/" + cCase.pchName;
    // Only this run's screens are kept.
    QDir(strFolder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(strFolder));
    for (const CScreen& cScreen : cCase.vecScreens)
    {
        SCOPED_TRACE(cScreen.pchName);
        for (size_t ulPress = 0; ulPress < cScreen.vecPresses.size(); ++ulPress)
        {
            if (cScreen.pchMenuEntry != nullptr && ulPress + 1 == cScreen.vecPresses.size())
            {
                cPickPopupEntry([&] { vPress(cScreen.vecPresses[ulPress]); }, cScreen.pchMenuEntry);
                vSettle();
            }
            else
                vPress(cScreen.vecPresses[ulPress]);
        }
        std::vector<CPaintedText> vecTexts;
        const QImage cShown = cRender(&vecTexts);
        EXPECT_TRUE(cShown.save(strFolder + "/" + cScreen.pchName + ".png"));
        vExpectWholeFirstWords(vecTexts, cCase.lViewWidth > 0);
        vExpectCaptionsClear(vecTexts);
        vExpectPlaced();
        vExpectPicturesShown();
        vExpectTicksShown(cShown);
    }
}

INSTANTIATE_TEST_SUITE_P(Editors, EditorScreensShellTest,
                         testing::Values(CEditorCase{"Rav",
                                                     RAV_TYPE,
                                                     {{"Routing", {}},
                                                      {"Limiters", {"Limiters"}},
                                                      {"EQ", {"EQ"}},
                                                      {"Presets", {"Presets", "Store"}},
                                                      {"System", {"System"}},
                                                      {"Monitor", {"Monitor"}}}},
                                         CEditorCase{"Tarsk",
                                                     TARSK_TYPE,
                                                     {{"Outputs1-8", {}},
                                                      {"ModuleLibrary", {"Module Library"}},
                                                      {"Outputs9-16", {"Module Library", "Outputs 9-16"}},
                                                      {"Matrix", {"Matrix"}},
                                                      {"EQ", {"EQ"}},
                                                      {"Presets", {"Presets", "Store"}},
                                                      {"System", {"System"}}}},
                                         CEditorCase{"Mok",
                                                     MOK_TYPE,
                                                     {{"Routing", {}},
                                                      {"Limiters", {"Limiters"}},
                                                      {"EQ", {"EQ"}},
                                                      {"DEQ", {"DEQ"}},
                                                      {"GEQ", {"GEQ"}},
                                                      {"Presets", {"Presets", "Store"}},
                                                      {"System", {"System"}},
                                                      {"Monitor", {"Monitor"}}}},
                                         CEditorCase{"Jux",
                                                     JUX_TYPE,
                                                     {{"Inputs", {}},
                                                      {"EQ", {"EQ"}},
                                                      {"DEQ", {"DEQ"}},
                                                      {"Matrix", {"Matrix"}},
                                                      {"NetworkIn", {"Network In"}},
                                                      {"NetworkOut", {"Network Out"}},
                                                      {"Outputs", {"Outputs"}},
                                                      {"Presets", {"Presets", "Store"}},
                                                      {"System", {"System"}}}},
                                         // The four-input models lay out a mixer page and their logo lower.
                                         CEditorCase{"Jux521",
                                                     521,
                                                     {{"Mixer", {}},
                                                      {"EQ", {"EQ"}},
                                                      {"DEQ", {"DEQ"}},
                                                      {"Matrix", {"Matrix"}},
                                                      {"NetworkIn", {"Network In"}},
                                                      {"NetworkOut", {"Network Out"}},
                                                      {"Presets", {"Presets", "Store"}},
                                                      {"System", {"System"}},
                                                      {"Monitor", {"Monitor"}}}},
                                         CEditorCase{"Wux",
                                                     CWuxDevice::WUX_TYPE,
                                                     {{"OutputRouting", {}},
                                                      {"InputProc", {"Input Proc"}},
                                                      {"Failover", {"Failover"}},
                                                      {"OutputProc", {"Output Proc"}},
                                                      {"Modules", {"Modules"}},
                                                      {"Presets", {"Presets", "Store"}},
                                                      {"System", {"System"}}}},
                                         CEditorCase{"Hul", HUL_TYPE, {{"Mixer", {"Store"}}, {"EQ", {"EQ"}}}},
                                         CEditorCase{"Gir",
                                                     GIR_TYPE,
                                                     {{"Pages", {}},
                                                      {"PresetRecall", {"+"}, "Add Preset Recall Pane"},
                                                      {"GainChange", {"+"}, "Add Gain Change Pane"},
                                                      {"RoutingChange", {"+"}, "Add Routing Change Pane"},
                                                      {"SourceSelect", {"+"}, "Add Source Select Pane"}}},
                                         CEditorCase{"Vyb",
                                                     405,
                                                     {{"Panes", {}},
                                                      {"PresetRecall", {"+"}, "Add Preset Recall Pane"},
                                                      {"GainChange", {"+"}, "Add Gain Change Pane"},
                                                      {"RoutingChange", {"+"}, "Add Routing Change Pane"},
                                                      {"SourceSelect", {"+"}, "Add Source Select Pane"},
                                                      {"IPCommand", {"+"}, "Add IP Command Pane"},
                                                      {"TimedPresets", {"Timed Presets"}},
                                                      {"Settings", {"Settings"}}}},
                                         CEditorCase{"RemoteFile", 0, vecRemoteFileScreens()},
                                         // A narrow view turns the item lists around beside the page's lists.
                                         CEditorCase{"RemoteFile400", 0, vecRemoteFileScreens(), 400}),
                         strCaseName);
