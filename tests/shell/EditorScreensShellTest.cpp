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
#include <sstream>

namespace
{
// A text as the panel painted it, with the painter's transform at the time.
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

    void vDrawText(const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize, const std::string& strText,
                   int32_t lFlags, const CDrawColour& cColour) override
    {
        m_vecTexts.push_back({cBox, strFace, ulSize, strText, lFlags, false, {}, 0.0, m_cPainter.worldTransform()});
        CQtGraphicsContext::vDrawText(cBox, strFace, ulSize, strText, lFlags, cColour);
    }
    void vDrawRotatedText(const CDrawPoint& cAnchor, const std::string& strFace, uint32_t ulSize,
                          const std::string& strText, const CDrawColour& cColour, double dDegrees) override
    {
        m_vecTexts.push_back({{}, strFace, ulSize, strText, 0, true, cAnchor, dDegrees, m_cPainter.worldTransform()});
        CQtGraphicsContext::vDrawRotatedText(cAnchor, strFace, ulSize, strText, cColour, dDegrees);
    }

    std::vector<CPaintedText> m_vecTexts;

private:
    QPainter& m_cPainter;
};

// The pixels the text's glyphs cover in the panel, found by painting it alone: what a user sees of it.
QRect cGlyphPixels(const CPaintedText& cText)
{
    const double dReach = cText.ulSize * 2.0 + 4.0;
    const double dLength = dReach * static_cast<double>(cText.strText.size());
    const QRectF cArea = cText.bRotated
                             ? QRectF(cText.cAnchor.dX - dLength, cText.cAnchor.dY - dLength, 2 * dLength, 2 * dLength)
                             : QRectF(cText.cBox.dX - dReach, cText.cBox.dY - dReach, cText.cBox.dWidth + 2 * dReach,
                                      cText.cBox.dHeight + 2 * dReach);
    const QRect cDevice = cText.cTransform.mapRect(cArea).toAlignedRect();
    if (cDevice.isEmpty())
        return {};
    QImage cImage(cDevice.size(), QImage::Format_ARGB32_Premultiplied);
    cImage.fill(Qt::transparent);
    {
        QPainter cPainter(&cImage);
        cPainter.setTransform(cText.cTransform * QTransform::fromTranslate(-cDevice.x(), -cDevice.y()));
        CQtGraphicsContext cContext(cPainter);
        if (cText.bRotated)
            cContext.vDrawRotatedText(cText.cAnchor, cText.strFace, cText.ulSize, cText.strText, {1, 1, 1, 1},
                                      cText.dDegrees);
        else
            cContext.vDrawText(cText.cBox, cText.strFace, cText.ulSize, cText.strText, cText.lFlags, {1, 1, 1, 1});
    }
    // Smoothing's faintest fringe does not count as the glyph.
    QRect cPixels;
    for (int iY = 0; iY < cImage.height(); ++iY)
    {
        const auto* pulRow = reinterpret_cast<const QRgb*>(cImage.constScanLine(iY));
        for (int iX = 0; iX < cImage.width(); ++iX)
            if (qAlpha(pulRow[iX]) > 64)
                cPixels |= QRect(iX, iY, 1, 1);
    }
    return cPixels.translated(cDevice.topLeft());
}

QRect cPixelsOf(const CXPRect& cRect)
{
    return QRect(QPoint(cRect.left, cRect.top), QPoint(cRect.right - 1, cRect.bottom - 1));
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

// One screen of an editor: the captions of the buttons a user presses, in order, to reach it, and the entry picked
// from the menu the last one opens, if it opens one.
struct CScreen
{
    const char* pchName;
    std::vector<const char*> vecPresses;
    const char* pchMenuEntry = nullptr;
};

// A family's editor: the model a user adds from the menu (0 for the remote-file editor) and its screens.
struct CEditorCase
{
    const char* pchName;
    uint32_t ulType;
    std::vector<CScreen> vecScreens;
};

std::string strCaseName(const testing::TestParamInfo<CEditorCase>& cInfo)
{
    return cInfo.param.pchName;
}

// The program with no unit, its editors opened on devices added from the menu, as a user designing a show offline.
class EditorScreensShellTest : public CUnitShellFixture, public testing::WithParamInterface<CEditorCase>
{
protected:
    EditorScreensShellTest() : CUnitShellFixture(std::vector<CSimFleetGroup>{}) {}

    // Opens the case's editor, the window sized to the editor's design size; false when it does not show.
    bool bOpen(const CEditorCase& cCase)
    {
        if (cCase.ulType == 0)
        {
            vClickToolbar(CORE_METHOD_SHOW_REMOTE_FILE_PANEL);
            m_pcPanel = cCore().pcGetRemoteFileConfigPanel();
            m_pcView = cWindow().pcGetMainView();
            return m_pcPanel != nullptr && bProcessEventsUntil([this] { return m_pcPanel->lGetWidth() > 0; });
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

    // Presses the shown button of that caption, as a user clicks it.
    void vPress(const char* pchCaption)
    {
        for (CBaseControl* pcControl : *m_pcPanel->pcGetControlList())
            if (auto* pcButton = dynamic_cast<CButtonControl*>(pcControl);
                pcButton != nullptr && pcButton->bIsVisible() && pcButton->m_strText.strGetString() == pchCaption)
            {
                vClick(*m_pcView, cMiddle(pcButton->m_cRect));
                vSettle();
                return;
            }
        ADD_FAILURE() << "no shown button \"" << pchCaption << "\"";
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

    std::vector<CBaseControl*> vecShown() const
    {
        std::vector<CBaseControl*> vecControls;
        for (CBaseControl* pcControl : *m_pcPanel->pcGetControlList())
            if (pcControl->bIsVisible())
                vecControls.push_back(pcControl);
        return vecControls;
    }

    // The texts the panel painted itself, its captions: those no shown control paints when drawn alone.
    std::vector<CPaintedText> vecCaptions(std::vector<CPaintedText> vecTexts)
    {
        QImage cScratch(m_pcPanel->lGetWidth(), m_pcPanel->lGetHeight(), QImage::Format_ARGB32_Premultiplied);
        QPainter cPainter(&cScratch);
        for (CBaseControl* pcControl : vecShown())
        {
            CTextNotingContext cContext(cPainter);
            pcControl->vDraw(cContext, CXPRect{0, 0, cScratch.width(), cScratch.height()});
            for (const CPaintedText& cText : cContext.m_vecTexts)
                if (auto itSame = std::find(vecTexts.begin(), vecTexts.end(), cText); itSame != vecTexts.end())
                    vecTexts.erase(itSame);
        }
        return vecTexts;
    }

    // No caption's glyphs reach into a shown control, unless the control holds the caption's whole box (the caption
    // is drawn on it by design) or is the module library, a pop-up lying open over the page and what is under it.
    void vExpectCaptionsClear(const std::vector<CPaintedText>& vecTexts)
    {
        for (const CPaintedText& cCaption : vecCaptions(vecTexts))
        {
            const QRect cGlyphs = cGlyphPixels(cCaption);
            for (CBaseControl* pcControl : vecShown())
            {
                if (!cCaption.bRotated && bHolds(pcControl->m_cRect, cCaption.cBox))
                    continue;
                if (dynamic_cast<CLibraryView*>(pcControl) != nullptr)
                    continue;
                EXPECT_FALSE(cGlyphs.intersects(cPixelsOf(pcControl->m_cRect)))
                    << "\"" << cCaption.strText << "\" runs into the " << pcControl->strGetClassName().strGetString()
                    << " at " << strDescribe(pcControl->m_cRect);
            }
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
};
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
                                         CEditorCase{"RemoteFile", 0, {{"Configuration", {}}}}),
                         strCaseName);
