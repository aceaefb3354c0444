/*
 * Checks that an image control paints its picture scaled to its own rectangle and ignores the
 * mouse.
 */
#include "controls/CImageControl.h"

#include "controls/ControlTestSupport.h"
#include "drawing/CXPImage.h"

TEST_F(CControlTest, AnImageControlDrawsItsPictureIntoItsRectangleAndNothingElse)
{
    m_cServices.cGraphics().pcAddNamedImage("Logo", 40, 20);
    const CXPImage cLogo("Logo");
    CImageControl& cImage = *m_cPanel.pcAddControl(
        std::make_unique<CImageControl>(&m_cPanel, CXPRect{5, 5, 85, 45}, CControlBinding(), &cLogo, 0));
    cImage.vDraw(m_cContext, {0, 0, 100, 100});
    // The 40 x 20 picture is stretched to the control's 80 x 40.
    EXPECT_EQ(m_cContext.vecDescribe(), (std::vector<std::string>{"drawImage 5 5 80 40 1 \"Logo\""}));
    EXPECT_TRUE(cMouse(cImage, MOUSE_LEFT_DOWN, 10, 10).empty());
    EXPECT_EQ(cImage.cMouseEnter(), CXPRect{});
    EXPECT_FALSE(cImage.m_bHover);
    cImage.vSetVisible(false);
    // Hiding the control does not empty the area it reports for a change; it only stops the
    // drawing.
    EXPECT_EQ(cImage.cParameterChanged(CControlMessage()), (CXPRect{5, 5, 85, 45}));
    cImage.vDraw(m_cContext, {0, 0, 100, 100});
    // The context keeps all calls, so a count still at 1 means that neither the hidden control nor
    // the one without a picture drew anything.
    EXPECT_EQ(m_cContext.vecCalls().size(), 1u);

    CImageControl cNoPicture(&m_cPanel, CXPRect{5, 5, 85, 45}, CControlBinding(), nullptr, 0);
    cNoPicture.vDraw(m_cContext, {0, 0, 100, 100});
    EXPECT_EQ(m_cContext.vecCalls().size(), 1u);
    EXPECT_EQ(cNoPicture.strGetClassName().strGetString(), "CImageControl");
}
