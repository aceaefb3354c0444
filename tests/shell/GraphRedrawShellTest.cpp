#include "UnitShellFixture.h"

#include "ImageDifference.h"
#include "ShellUnitTypes.h"
#include "controls/CButtonControl.h"
#include "controls/CCompGraphControl.h"
#include "controls/CDEQControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CGEQControl.h"
#include "controls/CPEQControl.h"
#include "controls/CTextControl.h"
#include "panels/mok/CMokControlPanel.h"
#include "platform/qt/CQtGraphicsContext.h"
#include "platform/qt/CQtPanelView.h"

#include <QImage>
#include <QPainter>

namespace
{
QRect cAreaOf(const CXPRect& cRect)
{
    return QRect(cRect.left, cRect.top, cRect.right - cRect.left, cRect.bottom - cRect.top);
}

// Leaves every state a drawing can leave behind, far from the defaults.
void vLeaveOddState(CGraphicsContext& cContext)
{
    cContext.vSetFillColour(CDrawColour{1.0, 0.0, 1.0, 0.5});
    cContext.vSetStrokeColour(CDrawColour{0.0, 1.0, 0.0, 0.3});
    cContext.vSetLineWidth(7.0);
    cContext.vSetLineCap(ELineCap::Round);
    cContext.vSetLineJoin(ELineJoin::Bevel);
    cContext.vSetLineDash(1.5, {4.0, 3.0});
}

class GraphRedrawShellTest;

// One kind of graph on the Mok editor: what a user does to reach its page, the graph, and an edit a user makes
// that the graph shows.
struct CGraphCase
{
    const char* pchName;
    std::function<void(GraphRedrawShellTest&, CMokControlPanel&)> fnReach;
    std::function<CBaseControl*(CMokControlPanel&)> fnGraph;
    std::function<void(GraphRedrawShellTest&, CMokControlPanel&)> fnEdit;
};

void PrintTo(const CGraphCase& cCase, std::ostream* pcOut)
{
    *pcOut << cCase.pchName;
}

std::string strGraphCaseName(const testing::TestParamInfo<CGraphCase>& cInfo)
{
    return cInfo.param.pchName;
}

// An offline Mok's editor in a view of its own, as a window hosts it, kept hidden: nothing paints it but the test,
// through the view's own painting, so the rectangles an edit leaves to redraw wait until the test draws them.
class GraphRedrawShellTest : public CUnitShellFixture, public testing::WithParamInterface<CGraphCase>
{
protected:
    GraphRedrawShellTest() : CUnitShellFixture(std::vector<CSimFleetGroup>{}) {}

    void SetUp() override
    {
        CUnitShellFixture::SetUp();
        CDevice* pcDevice = cCore().pcCreateDeviceFromMenu(MOK_TYPE, "");
        ASSERT_NE(pcDevice, nullptr);
        m_pcPanel = dynamic_cast<CMokControlPanel*>(pcDevice->pcGetControlPanel());
        ASSERT_NE(m_pcPanel, nullptr);
        m_cView.resize(CMokControlPanel::PANEL_WIDTH, CMokControlPanel::PANEL_HEIGHT);
        m_cView.vSetPanel(m_pcPanel);
        // Open, as when a window shows it: the core's redraws of its controls reach the view.
        cCore().vRegisterOpenPanel(m_pcPanel);
    }

    void TearDown() override
    {
        cCore().vRemoveOpenPanel(m_pcPanel);
        m_cView.vSetPanel(nullptr);
        CUnitShellFixture::TearDown();
    }

public:
    // A drag with the left button, in two steps, from one point to another.
    void vDrag(QPoint cFrom, QPoint cTo)
    {
        vMouse(m_cView, QEvent::MouseMove, cFrom, Qt::NoButton);
        vMouse(m_cView, QEvent::MouseButtonPress, cFrom, Qt::LeftButton);
        vMouse(m_cView, QEvent::MouseMove, (cFrom + cTo) / 2, Qt::LeftButton);
        vMouse(m_cView, QEvent::MouseMove, cTo, Qt::LeftButton);
        vMouse(m_cView, QEvent::MouseButtonRelease, cTo, Qt::NoButton);
        vSettle();
    }

    // A value typed into a text field's in-place editor, as a double click opens it, and Return pressed.
    void vTypeInto(const CBaseControl& cField, const QString& strText)
    {
        vDoubleClick(m_cView, cMiddle(cField.m_cRect));
        vSettle();
        auto* pcEditor = m_cView.findChild<QLineEdit*>();
        ASSERT_NE(pcEditor, nullptr);
        pcEditor->setText(strText);
        QKeyEvent cReturn(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(pcEditor, &cReturn);
        vSettle();
    }

    // A fader's cap dragged up.
    void vDragFaderUp(const CFaderControl& cFader)
    {
        const QPoint cGrip = cMiddle(cFader.cGetCapRect());
        vDrag(cGrip, cGrip + QPoint(0, -60));
    }

    // A band's handle on an EQ graph dragged up and to the right.
    void vDragHandle(CEQGraphControl& cGraph, size_t ulBand)
    {
        const QPoint cGrip = cMiddle(cGraph.cGetHandleRect(ulBand));
        vDrag(cGrip, cGrip + QPoint(40, -60));
    }

    // Clicks the shown button of that caption.
    void vPress(const char* pchCaption)
    {
        for (CBaseControl* pcControl : *m_pcPanel->pcGetControlList())
            if (auto* pcButton = dynamic_cast<CButtonControl*>(pcControl);
                pcButton != nullptr && pcButton->bIsVisible() && pcButton->m_strText.strGetString() == pchCaption)
            {
                vClick(m_cView, cMiddle(pcButton->m_cRect));
                vSettle();
                return;
            }
        ADD_FAILURE() << "no shown button \"" << pchCaption << "\"";
    }

    // A gain changed as an edit elsewhere changes it (a linked channel, another window): through the dispatcher.
    void vSetGainElsewhere(const CControlBinding& cBinding, int32_t lGain)
    {
        CControlMessage cGain = cCore().cGetControlValue(CControlMessage(cBinding));
        cGain.m_lValue2 = lGain;
        std::vector<CXPRect> vecRects;
        cCore().vHandleControlMessage(cGain, vecRects, nullptr, true, false, true);
        vSettle();
    }

protected:
    // Runs what the edit posted: the core's redraw requests reach the view's list of rectangles.
    static void vSettle()
    {
        for (int i = 0; i < 4; ++i)
        {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // The whole view drawn afresh, as when its window first shows.
    QImage cRenderWhole()
    {
        m_cView.vRedrawView();
        QImage cImage(m_cView.size(), QImage::Format_ARGB32_Premultiplied);
        m_cView.render(&cImage, QPoint(), QRegion(), QWidget::DrawChildren);
        return cImage;
    }

    // What the view paints of the area over what it showed: the rectangles waiting there, each by itself.
    QImage cRenderArea(QImage cShown, const QRect& cArea)
    {
        m_cView.render(&cShown, cArea.topLeft(), QRegion(cArea), QWidget::DrawChildren);
        return cShown;
    }

    // The graph by itself, clipped to its rectangle, over a canvas in the panel's colour; with the state another
    // drawing left behind, or fresh.
    QImage cDrawAlone(CBaseControl& cGraph, bool bAfterOddState)
    {
        QImage cImage(m_cView.size(), QImage::Format_ARGB32_Premultiplied);
        cImage.fill(QColor::fromRgba(m_pcPanel->ulGetBackgroundColour()));
        QPainter cPainter(&cImage);
        CQtGraphicsContext cContext(cPainter);
        if (bAfterOddState)
            vLeaveOddState(cContext);
        cContext.vClipToRect(cToDrawRect(cGraph.m_cRect));
        cGraph.vDraw(cContext, cGraph.m_cRect);
        return cImage;
    }

    CMokControlPanel* m_pcPanel = nullptr;
    CQtPanelView m_cView;
};
} // namespace

// Each graph, redrawn over what the editor showed for the rectangles an edit leaves, shows its frame, grid, labels
// and curves exactly as the whole editor drawn afresh shows them; and drawn alone it looks the same whatever state
// a drawing before it left.
TEST_P(GraphRedrawShellTest, APartialRedrawOfEachGraphShowsWhatAFullRedrawShows)
{
    const CGraphCase& cCase = GetParam();
    cCase.fnReach(*this, *m_pcPanel);
    CBaseControl& cGraph = *cCase.fnGraph(*m_pcPanel);
    ASSERT_TRUE(cGraph.bIsVisible());
    const QRect cArea = cAreaOf(cGraph.m_cRect);
    const QImage cBefore = cRenderWhole();

    cCase.fnEdit(*this, *m_pcPanel);
    const QImage cPartly = cRenderArea(cBefore, cArea);
    const QImage cWhole = cRenderWhole();
    ASSERT_NE(cWhole.copy(cArea), cBefore.copy(cArea)) << "the edit changed nothing the graph shows";
    EXPECT_EQ(strImageDifference(cPartly, cWhole, cArea), "");

    EXPECT_EQ(strImageDifference(cDrawAlone(cGraph, true), cDrawAlone(cGraph, false), cArea), "");
}

// Reaches the page of the buttons of these captions, pressed in turn.
std::function<void(GraphRedrawShellTest&, CMokControlPanel&)> fnPress(std::vector<const char*> vecCaptions)
{
    return [vecCaptions](GraphRedrawShellTest& cTest, CMokControlPanel&)
    {
        for (const char* pchCaption : vecCaptions)
            cTest.vPress(pchCaption);
    };
}

INSTANTIATE_TEST_SUITE_P(
    MokGraphs, GraphRedrawShellTest,
    testing::Values(CGraphCase{"GraphicEQ", fnPress({"GEQ"}),
                               [](CMokControlPanel& cPanel) -> CBaseControl* { return cPanel.m_pcGEQControl; },
                               [](GraphRedrawShellTest& cTest, CMokControlPanel& cPanel)
                               { cTest.vDragFaderUp(*cPanel.m_pcGEQFaders[5]); }},
                    CGraphCase{"ParametricEQ", fnPress({"EQ"}),
                               [](CMokControlPanel& cPanel) -> CBaseControl* { return cPanel.m_acEQ[0].pcGraph; },
                               [](GraphRedrawShellTest& cTest, CMokControlPanel& cPanel)
                               { cTest.vDragHandle(*cPanel.m_acEQ[0].pcGraph, 2); }},
                    CGraphCase{"Crossover", fnPress({"EQ"}),
                               [](CMokControlPanel& cPanel) -> CBaseControl* { return cPanel.m_acEQ[0].pcGraph; },
                               [](GraphRedrawShellTest& cTest, CMokControlPanel& cPanel)
                               { cTest.vTypeInto(*cPanel.m_acEQ[0].pcHPFFreq, "200"); }},
                    CGraphCase{"DynamicEQ", fnPress({"DEQ"}),
                               [](CMokControlPanel& cPanel) -> CBaseControl* { return cPanel.m_pcDEQControl; },
                               [](GraphRedrawShellTest& cTest, CMokControlPanel& cPanel)
                               { cTest.vDragHandle(*cPanel.m_pcDEQControl, 0); }},
                    CGraphCase{"DynamicEQBandTransfer", fnPress({"DEQ"}),
                               [](CMokControlPanel& cPanel)
                               { return cPanel.m_pcDEQBandControls[CMokControlPanel::DEQ_GRAPH][0]; },
                               [](GraphRedrawShellTest& cTest, CMokControlPanel& cPanel) {
                                   cTest.vTypeInto(*cPanel.m_pcDEQBandControls[CMokControlPanel::DEQ_THRESHOLD][0],
                                                   "-30");
                               }},
                    // At the ratio of 1 it starts with, a compressor's threshold moves nothing.
                    CGraphCase{"Compressor",
                               [](GraphRedrawShellTest& cTest, CMokControlPanel& cPanel)
                               { cTest.vTypeInto(*cPanel.m_pcCompTexts[0][0], "-30"); },
                               [](CMokControlPanel& cPanel) -> CBaseControl* { return cPanel.m_pcCompGraphs[0]; },
                               [](GraphRedrawShellTest& cTest, CMokControlPanel& cPanel)
                               { cTest.vTypeInto(*cPanel.m_pcCompTexts[0][3], "4"); }},
                    // The main page has nothing that edits a band the thumbnail follows.
                    CGraphCase{"EQThumbnail", fnPress({}),
                               [](CMokControlPanel& cPanel) -> CBaseControl* { return cPanel.m_acStrips[0].pcThumb; },
                               [](GraphRedrawShellTest& cTest, CMokControlPanel& cPanel)
                               { cTest.vSetGainElsewhere(cPanel.m_acEQ[0].vecBands[2].pcGain->m_cBinding, -900); }}),
    strGraphCaseName);
