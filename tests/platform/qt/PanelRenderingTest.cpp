#include "controls/CButtonControl.h"
#include "controls/CFaderControl.h"
#include "controls/CMeterControl.h"
#include "core/CCore.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/CBaseControlPanel.h"
#include "platform/qt/CQtGraphicsContext.h"
#include "support/CTestDevice.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace
{
constexpr int32_t DEVICE_ID = 3;
const CControlBinding kcGain(DEVICE_ID, 0, 0, 0, 0, 0);
const CControlBinding kcMeter(DEVICE_ID, 0, 7, 0, 0, 0);
const CControlBinding kcMute(DEVICE_ID, 0, 0, 1, 0, 0);

// A small channel strip on a dark background: a gain fader with the input cap, a meter, a mute button and a
// label.
class CStripPanel : public CBaseControlPanel
{
public:
    explicit CStripPanel(CCore* pcCore) : CBaseControlPanel(pcCore)
    {
        pcAddControl(std::make_unique<CFaderControl>(this, CXPRect{20, 20, 50, 220}, &m_cKnob, kcGain, 0, 1500, -3000));
        vAddMeterControl(
            pcAddControl(std::make_unique<CMeterControl>(this, CXPRect{70, 20, 82, 220}, kcMeter, 0, 3000)));
        CButtonControl* pcMute = pcAddControl(
            std::make_unique<CButtonControl>(this, CXPRect{100, 20, 180, 50}, kcMute, nullptr, nullptr, 0xFF20A040, 0));
        pcMute->m_strText = "Mute";
    }

    CXPString strGetTitle() override { return "Strip"; }
    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override
    {
        cContext.vSetFillColour(cCreateRGBColour(0.1, 0.1, 0.1, 1.0));
        cContext.vFillRect(cToDrawRect(cDirty));
        vDrawText(cContext, {100, 60, 180, 90}, "Oxygen", 14, "Gain", TEXT_LEFT | TEXT_MIDDLE,
                  CXPColour{255, 255, 255, 255});
        CBaseControlPanel::vDraw(cContext, cDirty);
    }

private:
    CXPImage m_cKnob{"FaderKnobBlue"};
};

int iBrightPixels(const QImage& cImage, const QRect& cArea)
{
    int iCount = 0;
    for (int iY = cArea.top(); iY <= cArea.bottom(); ++iY)
        for (int iX = cArea.left(); iX <= cArea.right(); ++iX)
            if (qGray(cImage.pixel(iX, iY)) > 200)
                ++iCount;
    return iCount;
}
} // namespace

TEST(PanelRendering, AStripWithAFaderMeterButtonAndTextDrawsThroughQPainter)
{
    CCore cCore;
    auto pcDevice = std::make_unique<CTestDevice>(&cCore, DEVICE_ID);
    CControlMessage cLevel(kcGain);
    cLevel.m_lValueKind = VALUE_GAIN;
    cLevel.m_lValue2 = -750;
    pcDevice->vSetValue(cLevel);
    CControlMessage cMeterLevel(kcMeter);
    cMeterLevel.m_lValueKind = VALUE_GAIN;
    cMeterLevel.m_lValue2 = -1500;
    pcDevice->vSetValue(cMeterLevel);
    CControlMessage cMuted(kcMute);
    cMuted.m_lValueKind = VALUE_FLAG;
    cMuted.m_lValue = 1;
    pcDevice->vSetValue(cMuted);
    cCore.vAddDevice(std::move(pcDevice), 0, false);

    CStripPanel cPanel(&cCore);
    QImage cImage(200, 240, QImage::Format_ARGB32_Premultiplied);
    cImage.fill(Qt::magenta);
    {
        QPainter cPainter(&cImage);
        CQtGraphicsContext cContext(cPainter);
        cPanel.vDraw(cContext, {0, 0, 200, 240});
    }

    // The background everywhere nothing else is.
    EXPECT_EQ(cImage.pixelColor(5, 235), QColor(26, 26, 26));
    // The blue cap image at -7.5 dB lies halfway: 110 to 130; its shadow shows below it.
    const QColor cCap = cImage.pixelColor(35, 114);
    EXPECT_GT(cCap.blue(), cCap.red() + 60) << cCap.name().toStdString();
    EXPECT_LT(qGray(cImage.pixel(40, 132)), 26);
    // The meter column (73 to 79) at -15 dB of 30: dark above the middle, green near the bottom.
    EXPECT_EQ(cImage.pixelColor(76, 60), QColor(51, 51, 51));
    const QColor cLit = cImage.pixelColor(76, 216);
    EXPECT_GT(cLit.green(), 200);
    EXPECT_LT(cLit.red(), 40);
    // Between the scale marks beside the column, the background.
    EXPECT_EQ(cImage.pixelColor(71, 40), QColor(26, 26, 26));
    // The muted button in its colour, its caption in white across its middle.
    EXPECT_EQ(cImage.pixelColor(102, 35), QColor(32, 160, 64));
    EXPECT_GT(iBrightPixels(cImage, QRect(115, 25, 50, 20)), 10);
    EXPECT_EQ(iBrightPixels(cImage, QRect(101, 21, 8, 28)), 0);
    // The label in Oxygen.
    EXPECT_GT(iBrightPixels(cImage, QRect(100, 60, 80, 30)), 20);
    EXPECT_EQ(iBrightPixels(cImage, QRect(100, 92, 80, 20)), 0);
}
