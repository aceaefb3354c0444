/*
 * Draws one panel holding text, knob, meter, combo, button and graph controls into an in-memory
 * image and checks chosen pixels and small areas of it. Values reach most controls through a test
 * device in the core: a control is made with a binding, and the value stored at that binding
 * decides what it shows. The filter and graphic-EQ curves come instead from objects handed
 * straight to their controls. Values, objects and controls are all set up before the single draw,
 * and the pixels are read after it, so a changed rectangle or value needs its matching coordinates
 * changed too.
 */
#include "controls/CComboBoxControl.h"
#include "controls/CEQButtonControl.h"
#include "controls/CEQTypeButtonControl.h"
#include "controls/CGEQControl.h"
#include "controls/CGRMeterControl.h"
#include "controls/CKnobControl.h"
#include "controls/CRemoteDeviceComboBoxControl.h"
#include "controls/CTextControl.h"
#include "controls/CXoverTypeButtonControl.h"
#include "core/CCore.h"
#include "devices/CFilterObj.h"
#include "devices/CGEQObj.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "panels/CBaseControlPanel.h"
#include "platform/qt/CQtGraphicsContext.h"
#include "support/ByteBuilder.h"
#include "support/CTestDevice.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace
{
// Serves both as the address in each binding and as the value of the storage-device choice, so the
// "Store" item and the stored value must keep using the same number.
constexpr int32_t VALUE_DEVICE_ID = 4;

CControlBinding cBinding(int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex = 0,
                         int32_t lSubIndex = 0)
{
    return CControlBinding(VALUE_DEVICE_ID, lChannel, lObject, lParameter, lIndex, lSubIndex);
}

class CValuesPanel : public CBaseControlPanel
{
public:
    CXPString strGetTitle() override { return "Values"; }
    using CBaseControlPanel::CBaseControlPanel;
    // The background goes down first, over the whole dirty rectangle; filling after the base class
    // has drawn would cover the controls.
    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override
    {
        cContext.vSetFillColour(cCreateRGBColour(0.1, 0.1, 0.1, 1.0));
        cContext.vFillRect(cToDrawRect(cDirty));
        CBaseControlPanel::vDraw(cContext, cDirty);
    }
};

// Counts the matching pixels of an area. QRect's right and bottom are the last column and row
// inside it, hence the <= in both loops: QRect(20, 13, 60, 14) covers x 20 to 79 and y 13 to 26.
int iPixels(const QImage& cImage, const QRect& cArea, const std::function<bool(const QColor&)>& fnMatches)
{
    int iCount = 0;
    for (int iY = cArea.top(); iY <= cArea.bottom(); ++iY)
        for (int iX = cArea.left(); iX <= cArea.right(); ++iX)
            iCount += fnMatches(cImage.pixelColor(iX, iY)) ? 1 : 0;
    return iCount;
}

// The threshold leaves out the dim, blended edges of glyphs, so counts made with it are lower than
// the full extent of the text.
bool bWhite(const QColor& cColour)
{
    return qGray(cColour.rgb()) > 200;
}
} // namespace

TEST(ValueControlsRendering, EveryValueControlDrawsThroughQPainter)
{
    CCore cCore;
    auto pcDevice = std::make_unique<CTestDevice>(&cCore, VALUE_DEVICE_ID);
    // Taken before the move: moving the unique_ptr leaves the device at the same address, so the
    // reference stays usable while the device lives.
    CTestDevice& cDevice = *pcDevice;
    cCore.vAddDevice(std::move(pcDevice), 0, false);
    // Choices travel in lValue and gains in lValue2, in hundredths of a dB, so the gain calls pass
    // 0 first: -600 is -6 dB.
    const auto vSet = [&](const CControlBinding& cAt, int32_t lKind, int32_t lValue, int32_t lValue2 = 0)
    {
        CControlMessage cValue(cAt);
        cValue.m_lValueKind = lKind;
        cValue.m_lValue = lValue;
        cValue.m_lValue2 = lValue2;
        cDevice.vSetValue(cValue);
    };
    vSet(cBinding(0, 0, 0), VALUE_GAIN, 0, -600);
    vSet(cBinding(1, 0, 0), VALUE_GAIN, 0, 1500);
    // Half of the meter's range of 2000, so in its rectangle from y 10 to 110 the lit part ends
    // near y 60; the checks at y 20 and y 100 lie on either side.
    vSet(cBinding(0, 10, 0), VALUE_GAIN, 0, -1000);
    vSet(cBinding(0, 5, 8), VALUE_MULTIPLE, 2);
    vSet(cBinding(4, 3, 4, 8), VALUE_MULTIPLE, 108);
    vSet(cBinding(0, 3, 4, 1), VALUE_MULTIPLE, 0);
    vSet(cBinding(-1, 0, 44), VALUE_MULTIPLE, VALUE_DEVICE_ID);
    // The storage device gets a remote file with one user and a lock code, the state in which the
    // dot and padlock are looked for beside its name.
    cDevice.m_pcRemoteFile = std::make_unique<CRemoteFile>();
    cDevice.m_pcRemoteFile->m_vUsers.resize(1);
    cDevice.m_pcRemoteFile->m_cInfo.m_lLockCode = 1234;

    CFilterObj cBell;
    // Three 32-bit integers and four single bytes make the 16 bytes that the read below is told to
    // take.
    const std::vector<uint8_t> vecBell =
        CByteBuilder().cAddInt32(100000).cAddInt32(600).cAddInt32(100).cAddByte(0).cAddByte(0).cAddByte(0).cAddByte(0);
    cBell.ulReadBlock(vecBell.data(), 16);
    CGEQObj cEq;
    CControlMessage cBand(cBinding(0, 11, 0, 15));
    cBand.m_lValueKind = VALUE_GAIN;
    cBand.m_lValue2 = 600;
    cEq.pcSetParameter(cBand, false);

    // Declared before the panel, like the filter and EQ objects, so that it outlives the controls
    // that are given its address.
    const CXPImage cKnobCap("KnobCap");
    // Ends the test here if the image is not the expected one, as the knob checks below would then
    // mean nothing.
    ASSERT_EQ(cKnobCap.ulGetWidth(), 24u);
    CValuesPanel cPanel(&cCore);
    cPanel.vSetPanelSize(360, 360);
    cPanel.pcAddControl(std::make_unique<CTextControl>(
        &cPanel, CXPRect{10, 10, 90, 30}, cBinding(0, 0, 0), -10000, 1500, nullptr,
        CTextControl::STYLE_FILLED | CTextControl::STYLE_OUTLINE | TEXT_STYLE_LEVEL_DECIMAL | TEXT_STYLE_UNITS));
    cPanel.pcAddControl(std::make_unique<CKnobControl>(&cPanel, CXPRect{110, 10, 150, 50}, &cKnobCap, cBinding(1, 0, 0),
                                                       CKnobControl::STYLE_NO_SCALE, -1500, 1500));
    cPanel.pcAddControl(
        std::make_unique<CGRMeterControl>(&cPanel, CXPRect{170, 10, 190, 110}, cBinding(0, 10, 0), 0, 2000));
    CComboBoxControl* pcCombo = cPanel.pcAddControl(
        std::make_unique<CComboBoxControl>(&cPanel, CXPRect{10, 130, 110, 150}, cBinding(0, 5, 8), 0xFF811B50, 1));
    // The stored choice is 2, so "Cut Above" is the item that should show.
    pcCombo->vAddItem("Boost Above", 1);
    pcCombo->vAddItem("Cut Above", 2);
    cPanel
        .pcAddControl(std::make_unique<CRemoteDeviceComboBoxControl>(&cPanel, CXPRect{200, 120, 340, 140},
                                                                     cBinding(-1, 0, 44), 0xFF811B50, 1))
        ->vAddItem("Store", VALUE_DEVICE_ID);
    cPanel.pcAddControl(std::make_unique<CXoverTypeButtonControl>(
        &cPanel, CXPRect{200, 10, 230, 40}, cBinding(4, 3, 4, 8), nullptr, nullptr, 0xFF811B50, 0x3000));
    cPanel.pcAddControl(std::make_unique<CEQTypeButtonControl>(&cPanel, CXPRect{240, 10, 270, 40}, cBinding(0, 3, 4, 1),
                                                               nullptr, nullptr, 0xFF811B50, 0x1000));
    CEQButtonControl* pcThumb = cPanel.pcAddControl(std::make_unique<CEQButtonControl>(
        &cPanel, CXPRect{280, 10, 330, 40}, cBinding(-1, 0, 1, 1, 0), nullptr, nullptr, 0xFF008000, 0x10001));
    pcThumb->vAddCurve(&cBell);
    // Its check wants green more than 40 above red, which neither the grey background nor white
    // can meet.
    pcThumb->m_cCurveColour = CXPColour{255, 175, 255, 205};
    CGEQControl* pcGraph =
        cPanel.pcAddControl(std::make_unique<CGEQControl>(&cPanel, CXPRect{10, 160, 345, 350}, cBinding(0, 11, 5), 0));
    pcGraph->vSetRect(CXPRect{10, 160, 345, 350});
    for (uint32_t ulBand = 0; ulBand < CGEQControl::BAND_COUNT; ++ulBand)
        pcGraph->vAddCurve(nullptr);
    pcGraph->vSetGEQObject(&cEq);

    QImage cImage(360, 360, QImage::Format_ARGB32_Premultiplied);
    // Magenta stands out wherever the panel fails to paint, and its grey value of 127 is too low
    // to be counted as white.
    cImage.fill(Qt::magenta);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter cPainter(&cImage);
        CQtGraphicsContext cContext(cPainter);
        cPanel.vDraw(cContext, {0, 0, 360, 360});
    }

    // The text field: black inside its outline, its level in white.
    EXPECT_EQ(cImage.pixelColor(14, 14), QColor(0, 0, 0));
    EXPECT_GT(iPixels(cImage, QRect(20, 13, 60, 14), bWhite), 15);
    // The knob at its top: the arc colour passes 12 o'clock, 18 above the centre.
    const QColor cArc = cImage.pixelColor(130, 12);
    EXPECT_GT(cArc.blue(), 230) << cArc.name().toStdString();
    EXPECT_GT(cArc.red(), 140);
    // The cap turned with the value: its grey disc in the middle of the ring.
    const int iCapGrey = qGray(cImage.pixel(126, 34));
    // The bare background has a grey of about 26, so the lower bound fails if no cap is drawn.
    EXPECT_GT(iCapGrey, 40);
    EXPECT_LT(iCapGrey, 140);
    // The reduction meter lit from the top to its middle, dark below.
    const QColor cLit = cImage.pixelColor(180, 20);
    EXPECT_GT(cLit.red(), 200);
    EXPECT_LT(cLit.blue(), 40);
    EXPECT_EQ(cImage.pixelColor(180, 100), QColor(51, 51, 51));
    // The combo shows the chosen item in white.
    EXPECT_GT(iPixels(cImage, QRect(12, 132, 70, 16), bWhite), 15);
    // The storage device's dot and padlock, white at the right end of its name; the shackle is hollow.
    EXPECT_TRUE(bWhite(cImage.pixelColor(310, 130)));
    EXPECT_TRUE(bWhite(cImage.pixelColor(290, 135)));
    EXPECT_FALSE(bWhite(cImage.pixelColor(290, 127)));
    EXPECT_GT(iPixels(cImage, QRect(282, 121, 17, 8), [](const QColor& c) { return qGray(c.rgb()) > 90; }), 8);
    // The crossover button in its colour at half brightness, its label in white below the icon.
    const QColor cButton = cImage.pixelColor(203, 20);
    // Half of 0x81, 0x1B and 0x50 is 64.5, 13.5 and 40; the tolerance of 1 accepts rounding either
    // way.
    EXPECT_NEAR(cButton.red(), 64, 1);
    EXPECT_NEAR(cButton.green(), 13, 1);
    EXPECT_NEAR(cButton.blue(), 40, 1);
    EXPECT_GT(iPixels(cImage, QRect(201, 26, 28, 13), bWhite), 5);
    // The EQ type button shows the bell's icon in light grey.
    EXPECT_GT(iPixels(cImage, QRect(241, 11, 28, 28), [](const QColor& c) { return qGray(c.rgb()) > 120; }), 10);
    // The thumbnail's curve in its colour.
    EXPECT_GT(iPixels(cImage, QRect(282, 12, 46, 26),
                      [](const QColor& c) { return c.green() > 150 && c.green() > c.red() + 40; }),
              30);
    // The graph: the green-grey middle of its background, and the thick line in the curve colour.
    const QColor cMiddle = cImage.pixelColor(60, 238);
    EXPECT_GT(cMiddle.green(), cMiddle.red());
    // The area is 280 pixels wide, so a flat line one pixel thick could not reach 300 matches.
    EXPECT_GT(
        iPixels(cImage, QRect(50, 170, 280, 150), [](const QColor& c) { return c.green() > 230 && c.blue() > 180; }),
        300);
    // Its labels in white below the plot.
    EXPECT_GT(iPixels(cImage, QRect(50, 324, 280, 12), bWhite), 30);
}
