/*
 * Walks the device type codes below 1000 inside the running program, making each known model's
 * device and editor, and checks that the named pictures requested along the way really exist. A
 * wrapper round the graphics services forwards each request and notes the name with the outcome,
 * so the test judges what the program asked for rather than a fixed list of files. The wrapper has
 * to be in place before the program starts, which the order of the fixture's members ensures. The
 * checks run after the walk on one copy of the notes: first that what was asked for loaded, then
 * that the expected names were asked for.
 */
#include "shell/AppDelegate.h"

#include "core/CCore.h"
#include "devices/CDevice.h"
#include "devices/DeviceTypeCodes.h"
#include "devices/rav/CRavDevice.h"
#include "panels/CBaseControlPanel.h"
#include "panels/hul/CHulControlPanel.h"
#include "panels/jux/CJuxControlPanel.h"
#include "panels/mok/CMokControlPanel.h"
#include "panels/rav/CRavControlPanel.h"
#include "panels/tarsk/CTarskControlPanel.h"
#include "panels/wux/CWuxControlPanel.h"
#include "platform/CPlatformServices.h"
#include "platform/qt/CQtGraphicsContext.h"
#include "shell/MainWindowController.h"
#include "support/CScopedGraphics.h"
#include "support/qt/QtTestHelpers.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace
{
// The program's own graphics, noting every picture name asked for and whether a picture with pixels came back.
class CNotingGraphics : public CGraphicsServices
{
public:
    // Holds a reference only, so the wrapped services must outlive this object.
    explicit CNotingGraphics(CGraphicsServices& cShipped) : m_cShipped(cShipped) {}

    CImageHandle pcLoadNamedImage(const std::string& strName) override
    {
        // The load runs before the lock is taken, so the mutex guards just the map and is not held
        // while a picture is read.
        CImageHandle pcImage = m_cShipped.pcLoadNamedImage(strName);
        std::lock_guard<std::mutex> cLock(m_cMutex);
        // A null handle or an image with a zero side is noted as false, and the name stays in the
        // map so that the test can report it. If a name is asked for again, the latest result
        // replaces the earlier one.
        m_cAsked[strName] = pcImage != nullptr && pcImage->ulGetWidth() > 0 && pcImage->ulGetHeight() > 0;
        return pcImage;
    }
    // Passed on without a note: pictures loaded by path take no part in the checks.
    CImageHandle pcLoadImageFile(const std::string& strPath) override { return m_cShipped.pcLoadImageFile(strPath); }
    float fGetBackingScaleFactor() override { return m_cShipped.fGetBackingScaleFactor(); }
    int32_t lMeasureTextHeight(double dBoxWidth, const std::string& strFace, uint32_t ulSize,
                               const std::string& strText, int32_t lFlags) override
    {
        return m_cShipped.lMeasureTextHeight(dBoxWidth, strFace, ulSize, strText, lFlags);
    }

    std::map<std::string, bool> cAsked()
    {
        // The copy is made under the lock, so the caller can walk it while further requests come
        // in.
        std::lock_guard<std::mutex> cLock(m_cMutex);
        return m_cAsked;
    }

private:
    CGraphicsServices& m_cShipped;
    std::mutex m_cMutex;
    std::map<std::string, bool> m_cAsked;
};

// The running program with the shipped resources: its main window's panels (the remote-file editor among them, made
// with the core), and every model's device with its editor.
class ShippedPicturesShellTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_cDelegate.bFinishLaunching());
        m_cDelegate.pcGetMainWindow()->resize(1280, 800);
        bProcessEventsUntil([this] { return m_cDelegate.pcGetMainWindow()->pcGetSideBarView()->width() > 0; });
    }

    CCore& cCore() { return *m_cDelegate.pcGetCore(); }

    // The editor's current page drawn over its whole design size.
    static void vDraw(CBaseControlPanel& cEditor)
    {
        // QPainter cannot draw on an image with no area, so a panel without a size still gets one
        // pixel each way.
        QImage cImage(std::max(cEditor.lGetWidth(), 1), std::max(cEditor.lGetHeight(), 1),
                      QImage::Format_ARGB32_Premultiplied);
        QPainter cPainter(&cImage);
        CQtGraphicsContext cContext(cPainter);
        cEditor.vDraw(cContext, CXPRect{0, 0, cEditor.lGetWidth(), cEditor.lGetHeight()});
    }

    // The order of these three matters. m_cNoting binds to the graphics services present at that
    // moment, m_cGraphics then takes the wrapper, and the program is built last and therefore
    // destroyed first, while the wrapper still exists.
    CNotingGraphics m_cNoting{*cGetPlatformServices().pcGraphics};
    CScopedGraphics m_cGraphics{m_cNoting};
    AppDelegate m_cDelegate;
};

// The reverse of the loading check: a name in the editor class's table that was not requested
// leaves no entry in the map, so only a lookup by name finds it. EXPECT lets one run report each
// missing name.
template <class TEditor> void vExpectTableAsked(const std::map<std::string, bool>& cAsked, const char* pchEditor)
{
    for (const char* pchName : TEditor::SHARED_IMAGE_NAMES)
        EXPECT_TRUE(cAsked.contains(pchName)) << pchEditor << " never asked for " << pchName;
}
} // namespace

TEST_F(ShippedPicturesShellTest, EveryPictureTheEditorsPanelsAndRackRowsAskForIsShippedWithPixels)
{
    // Every model the families take, each with its editor: the rack logo comes with the device, the editor's
    // class-wide pictures and its controls' icons with the editor. A Rav unit with its channel gains locked draws
    // its fields' lock sign.
    uint32_t ulModels = 0;
    // Scanning codes instead of listing models means that a new model below 1000 joins the test by
    // itself.
    for (uint32_t ulType = 0; ulType < 1000; ++ulType)
    {
        if (eGetDeviceFamily(ulType) == EDeviceFamily::None)
            continue;
        ++ulModels;
        std::unique_ptr<CDevice> pcDevice = cCore().pcCreateDevice(ulType, 0, "", "");
        ASSERT_NE(pcDevice, nullptr) << ulType;
        CDevice& cDevice = *pcDevice;
        // Null for the other families, which then skip both the locking and the drawing below.
        auto* pcRav = dynamic_cast<CRavDevice*>(pcDevice.get());
        if (pcRav != nullptr)
            for (CGainObj& cGain : pcRav->m_cProcObjs.m_acChannelGain)
                cGain.vSetLockByte(0xFF);
        // The ID and the reference are taken before the move, because pcDevice is empty
        // afterwards. The device itself stays where it is, so cDevice remains usable until the
        // device is removed.
        const uint32_t ulID = cDevice.m_ulDeviceID;
        cCore().vAddDevice(std::move(pcDevice), 0, false);
        CBaseControlPanel* pcEditor = cDevice.pcGetControlPanel();
        ASSERT_NE(pcEditor, nullptr) << ulType;
        if (pcRav != nullptr)
            vDraw(*pcEditor);
        cCore().vRemoveDevice(ulID, false);
    }
    // Guards against a walk that finds next to nothing, which would leave little for the later
    // checks to fail on.
    EXPECT_GE(ulModels, 80u);

    const std::map<std::string, bool> cAsked = m_cNoting.cAsked();
    for (const auto& [strName, bLoaded] : cAsked)
        EXPECT_TRUE(bLoaded) << strName << " is not shipped with pixels";
    vExpectTableAsked<CRavControlPanel>(cAsked, "Rav");
    vExpectTableAsked<CTarskControlPanel>(cAsked, "Tarsk");
    vExpectTableAsked<CMokControlPanel>(cAsked, "Mok");
    vExpectTableAsked<CJuxControlPanel>(cAsked, "Jux");
    vExpectTableAsked<CWuxControlPanel>(cAsked, "Wux");
    vExpectTableAsked<CHulControlPanel>(cAsked, "Hul");
    // Only the request is tested here, since the loop over cAsked has already tested the pixels of
    // these names.
    for (const char* pchName : {"LockIcon", "GirButtonAdd", "VybOrientationLeftOn", "AddRackButton", "WarningIcon",
                                "HPFButtonIcon_Glow_Qov", "OssinLogoRack", "ZovLogoSmall", "VekLogoRack"})
        EXPECT_TRUE(cAsked.contains(pchName)) << "the walk never asked for " << pchName;
}
