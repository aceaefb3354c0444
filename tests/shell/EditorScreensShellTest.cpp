#include "UnitShellFixture.h"

#include "ShellUnitTypes.h"
#include "controls/CButtonControl.h"
#include "controls/CCheckBoxControl.h"
#include "controls/CEQGraphControl.h"
#include "controls/CFaderControl.h"
#include "controls/CImageControl.h"
#include "controls/CKnobControl.h"
#include "controls/CLibraryView.h"
#include "controls/CMokPresetControl.h"
#include "controls/CPEQControl.h"
#include "controls/CPresetListControl.h"
#include "controls/CRemoteDeviceComboBoxControl.h"
#include "controls/CTextControl.h"
#include "controls/CVybTimedPresetListControl.h"
#include "core/CRack.h"
#include "devices/DeviceTypeCodes.h"
#include "devices/mok/CMokDevice.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devices/wallpanels/CRemoteFile.h"
#include "devices/wallpanels/CVybDevice.h"
#include "devices/wux/CWuxDevice.h"
#include "drawing/CXPImage.h"
#include "drawing/DrawingPrimitives.h"
#include "drawing/TextFitting.h"
#include "panels/CScrollableBaseControlPanel.h"
#include "panels/wallpanels/CRemoteFileConfigPanel.h"
#include "platform/qt/CQtGraphicsContext.h"
#include "platform/qt/CQtImage.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
// How a text was given to be drawn.
struct CGivenText
{
    CDrawRect cBox;
    uint32_t ulSize = 0;
    int32_t lFlags = 0;
};

// A text as the panel painted it, with the painter's transform at the time; the lines the platform drew of it, in the
// panel's pixels; the text as given when the drawing told that it shortened it or found no room for it; and, for a
// text painted into a picture the panel shows later (a graph's scale), where the picture shows, which cuts it off.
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
    std::vector<CShownTextLine> vecLines;
    std::optional<QRectF> oPicture;
    // The box, size and flags the text was given when the drawing set it smaller; none when drawn at its size.
    std::optional<CGivenText> oGiven;

    bool operator==(const CPaintedText& cOther) const
    {
        return cBox == cOther.cBox && strFace == cOther.strFace && ulSize == cOther.ulSize &&
               strText == cOther.strText && lFlags == cOther.lFlags && bRotated == cOther.bRotated &&
               cAnchor == cOther.cAnchor && dDegrees == cOther.dDegrees && cTransform == cOther.cTransform;
    }
};

class CNotingBitmap;

// The Qt graphics context of the program's views, noting every text it paints and the lines it draws of it, those it
// paints into a bitmap it shows as a picture included.
class CTextNotingContext : public CQtGraphicsContext
{
public:
    explicit CTextNotingContext(QPainter& cPainter) : CQtGraphicsContext(cPainter), m_cPainter(cPainter) {}

    std::unique_ptr<COffscreenBitmap> pcCreateBitmap(uint32_t ulWidth, uint32_t ulHeight) override;
    void vDrawImage(const CPlatformImage& cImage, const CDrawRect& cRect, double dAlpha) override;

    void vNoteShortenedText(const std::string& strWhole, const std::string&, bool bCrowded) override
    {
        m_strWhole = strWhole;
        m_bCrowded = bCrowded;
    }
    void vNoteSetSmaller(const CDrawRect& cBox, uint32_t ulSize, int32_t lFlags) override
    {
        m_oGiven = CGivenText{cBox, ulSize, lFlags};
    }
    void vDrawText(const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize, const std::string& strText,
                   int32_t lFlags, const CDrawColour& cColour) override
    {
        const QTransform cTransform = m_cPainter.worldTransform();
        std::vector<CShownTextLine> vecLines = vecShownTextLines(cBox, strFace, ulSize, strText, lFlags);
        for (CShownTextLine& cLine : vecLines)
        {
            const QRectF cMapped = cTransform.mapRect(
                QRectF(cLine.cGlyphs.dX, cLine.cGlyphs.dY, cLine.cGlyphs.dWidth, cLine.cGlyphs.dHeight));
            cLine.cGlyphs = CDrawRect{cMapped.x(), cMapped.y(), cMapped.width(), cMapped.height()};
        }
        m_vecTexts.push_back({cBox,
                              strFace,
                              ulSize,
                              strText,
                              lFlags,
                              false,
                              {},
                              0.0,
                              cTransform,
                              std::exchange(m_strWhole, {}),
                              std::exchange(m_bCrowded, false),
                              std::move(vecLines),
                              {},
                              std::exchange(m_oGiven, std::nullopt)});
        CQtGraphicsContext::vDrawText(cBox, strFace, ulSize, strText, lFlags, cColour);
    }
    void vDrawRotatedText(const CDrawPoint& cAnchor, const std::string& strFace, uint32_t ulSize,
                          const std::string& strText, const CDrawColour& cColour, double dDegrees) override
    {
        m_vecTexts.push_back({{},
                              strFace,
                              ulSize,
                              strText,
                              0,
                              true,
                              cAnchor,
                              dDegrees,
                              m_cPainter.worldTransform(),
                              {},
                              false,
                              {},
                              {},
                              {}});
        CQtGraphicsContext::vDrawRotatedText(cAnchor, strFace, ulSize, strText, cColour, dDegrees);
    }

    std::vector<CPaintedText> m_vecTexts;

private:
    QPainter& m_cPainter;
    // What the drawing told of the text it draws next.
    std::string m_strWhole;
    bool m_bCrowded = false;
    std::optional<CGivenText> m_oGiven;
    // The bitmaps made while this context draws; each is kept by its drawing at least until it is shown.
    std::vector<CNotingBitmap*> m_vecBitmaps;
};

// A bitmap as the platform makes it, noting the texts painted into it.
class CNotingBitmap : public COffscreenBitmap
{
public:
    CNotingBitmap(uint32_t ulWidth, uint32_t ulHeight)
        : m_cImage(cBlank(ulWidth, ulHeight)), m_cPainter(&m_cImage), m_cContext(m_cPainter)
    {
    }

    CGraphicsContext& cGetContext() override { return m_cContext; }
    CImageHandle pcCreateImage() override
    {
        auto pcImage = std::make_shared<CQtImage>(m_cImage.copy());
        m_pcImage = pcImage.get();
        return pcImage;
    }

    const CPlatformImage* pcImage() const { return m_pcImage; }
    const std::vector<CPaintedText>& vecTexts() const { return m_cContext.m_vecTexts; }

private:
    static QImage cBlank(uint32_t ulWidth, uint32_t ulHeight)
    {
        QImage cImage(static_cast<int>(std::max(ulWidth, 1u)), static_cast<int>(std::max(ulHeight, 1u)),
                      QImage::Format_ARGB32_Premultiplied);
        cImage.fill(Qt::transparent);
        return cImage;
    }

    QImage m_cImage;
    QPainter m_cPainter;
    CTextNotingContext m_cContext;
    const CPlatformImage* m_pcImage = nullptr;
};

std::unique_ptr<COffscreenBitmap> CTextNotingContext::pcCreateBitmap(uint32_t ulWidth, uint32_t ulHeight)
{
    auto pcBitmap = std::make_unique<CNotingBitmap>(ulWidth, ulHeight);
    m_vecBitmaps.push_back(pcBitmap.get());
    return pcBitmap;
}

// The texts of a bitmap are noted where its picture shows them.
void CTextNotingContext::vDrawImage(const CPlatformImage& cImage, const CDrawRect& cRect, double dAlpha)
{
    for (const CNotingBitmap* pcBitmap : m_vecBitmaps)
        if (pcBitmap->pcImage() == &cImage && cImage.ulGetWidth() > 0 && cImage.ulGetHeight() > 0)
        {
            const QTransform cPicture = QTransform(cRect.dWidth / cImage.ulGetWidth(), 0.0, 0.0,
                                                   cRect.dHeight / cImage.ulGetHeight(), cRect.dX, cRect.dY) *
                                        m_cPainter.worldTransform();
            const QRectF cShown =
                m_cPainter.worldTransform().mapRect(QRectF(cRect.dX, cRect.dY, cRect.dWidth, cRect.dHeight));
            for (CPaintedText cText : pcBitmap->vecTexts())
            {
                cText.cTransform *= cPicture;
                for (CShownTextLine& cLine : cText.vecLines)
                {
                    const QRectF cMapped = cPicture.mapRect(
                        QRectF(cLine.cGlyphs.dX, cLine.cGlyphs.dY, cLine.cGlyphs.dWidth, cLine.cGlyphs.dHeight));
                    cLine.cGlyphs = CDrawRect{cMapped.x(), cMapped.y(), cMapped.width(), cMapped.height()};
                }
                cText.oPicture = cShown;
                m_vecTexts.push_back(std::move(cText));
            }
        }
    CQtGraphicsContext::vDrawImage(cImage, cRect, dAlpha);
}

// Where the glyphs of a turned text lie in the panel's pixels, found by painting it alone: the smallest rectangle
// around the pixels it covers but for smoothing's faintest fringe.
QRectF cTurnedGlyphs(const CPaintedText& cText)
{
    const double dLength = (cText.ulSize * 2.0 + 4.0) * static_cast<double>(cText.strText.size());
    const QRect cDevice =
        cText.cTransform
            .mapRect(QRectF(cText.cAnchor.dX - dLength, cText.cAnchor.dY - dLength, 2 * dLength, 2 * dLength))
            .toAlignedRect();
    if (cDevice.isEmpty())
        return {};
    QImage cImage(cDevice.size(), QImage::Format_ARGB32_Premultiplied);
    cImage.fill(Qt::transparent);
    {
        QPainter cPainter(&cImage);
        cPainter.setTransform(cText.cTransform * QTransform::fromTranslate(-cDevice.x(), -cDevice.y()));
        CQtGraphicsContext cContext(cPainter);
        cContext.vDrawRotatedText(cText.cAnchor, cText.strFace, cText.ulSize, cText.strText, {1, 1, 1, 1},
                                  cText.dDegrees);
    }
    QRect cBounds;
    for (int iY = 0; iY < cImage.height(); ++iY)
        for (int iX = 0; iX < cImage.width(); ++iX)
            if (qAlpha(cImage.pixel(iX, iY)) > 64)
                cBounds |= QRect(cDevice.x() + iX, cDevice.y() + iY, 1, 1);
    return QRectF(cBounds);
}

// The rectangles a user reads a text in: one a line, or the turned text's one.
std::vector<QRectF> vecGlyphsOf(const CPaintedText& cText)
{
    if (cText.bRotated)
    {
        const QRectF cTurned = cTurnedGlyphs(cText);
        return cTurned.isEmpty() ? std::vector<QRectF>{} : std::vector<QRectF>{cTurned};
    }
    std::vector<QRectF> vecGlyphs;
    for (const CShownTextLine& cLine : cText.vecLines)
        if (cLine.cGlyphs.dWidth > 0.0 && cLine.cGlyphs.dHeight > 0.0)
            vecGlyphs.emplace_back(cLine.cGlyphs.dX, cLine.cGlyphs.dY, cLine.cGlyphs.dWidth, cLine.cGlyphs.dHeight);
    return vecGlyphs;
}

// Two rectangles cross when their insides share any part, however thin: a glyph's outline that reaches a pixel into a
// control or another text is drawn over it.
bool bOverlaps(const QRectF& cFirst, const QRectF& cSecond)
{
    constexpr double kdHair = 1e-6;
    const QRectF cCommon = cFirst & cSecond;
    return cCommon.width() > kdHair && cCommon.height() > kdHair;
}

// What glyphs keep clear of a control's edge: a whole pixel around them, where the ground shows between the two.
QRectF cSpaced(const QRectF& cGlyphs)
{
    return cGlyphs.adjusted(-1.0, -1.0, 1.0, 1.0);
}

// The words of a text, whatever spaces and line breaks stand between them.
std::vector<std::string> vecWordsOf(const std::string& strText)
{
    std::vector<std::string> vecWords;
    std::istringstream cStream(strText);
    for (std::string strWord; cStream >> strWord;)
        vecWords.push_back(strWord);
    return vecWords;
}

QRectF cRectOf(const CXPRect& cRect)
{
    return QRectF(cRect.left, cRect.top, cRect.right - cRect.left, cRect.bottom - cRect.top);
}

std::string strDescribe(const QRectF& cRect)
{
    std::ostringstream cText;
    cText << "(" << cRect.left() << ", " << cRect.top() << ", " << cRect.right() << ", " << cRect.bottom() << ")";
    return cText.str();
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

// Whether the control is a field or shows a name a user or a unit gives: its text stays in its box, cut there where
// it fits at no size.
bool bShowsName(CBaseControl& cControl)
{
    auto* pcText = dynamic_cast<CTextControl*>(&cControl);
    return pcText != nullptr &&
           (pcText->m_pcImage != nullptr ||
            (pcText->m_ulStyle & (CTextControl::STYLE_FILLED | CTextControl::STYLE_OUTLINE)) != 0 ||
            pcText->ulGetValueKind() == VALUE_STRING);
}

// Whether the control's text is a caption, which may take the room beside it: a list's rows stay in the list, a
// field's or a name's text in its box.
bool bDrawsCaption(CBaseControl& cControl)
{
    return dynamic_cast<CButtonControl*>(&cControl) != nullptr ||
           dynamic_cast<CCheckBoxControl*>(&cControl) != nullptr ||
           (dynamic_cast<CTextControl*>(&cControl) != nullptr && !bShowsName(cControl));
}

// What of the control its own caption never covers unless the caption lies wholly on it: a button's face, a check
// box's box; a text that is all its control shows covers nothing of it.
std::optional<QRectF> oPictureOf(CBaseControl& cControl)
{
    if (dynamic_cast<CButtonControl*>(&cControl) != nullptr)
        return cRectOf(cControl.m_cRect);
    if (auto* pcCheckBox = dynamic_cast<CCheckBoxControl*>(&cControl))
        return cRectOf(pcCheckBox->cGetBoxRect());
    return std::nullopt;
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

class EditorScreensShellTest;

// One thing a user does, or the device does by code, on the way to a screen; false when it cannot be done on this
// editor (the button it presses is not shown).
using FStep = std::function<bool(EditorScreensShellTest&)>;

// A step: a press of the shown button of that caption, the ulNth of them (from 0) where several share it, unless
// made otherwise.
struct CStep
{
    CStep(const char* pchCaption, size_t ulNth = 0);
    explicit CStep(FStep fnStep) : fnTake(std::move(fnStep)) {}

    FStep fnTake;
};

// One screen of an editor: what is done, in order, to reach it from the screen before.
struct CScreen
{
    const char* pchName;
    std::vector<CStep> vecSteps;
};

// An editor in a view: the model a user adds from the menu (0 for the remote-file editor), the size of the view
// (none: the editor's own size, or the main window's for the remote-file editor; an empty size: the narrowest the
// main window gives its view), its screens, and the folder its screens are kept in.
struct CEditorView
{
    uint32_t ulType;
    std::optional<QSize> oView;
    std::vector<CScreen> vecScreens;
    std::string strFolder;
    // Set: the system monitor in the main window, with a rack of each name and a device of the type in each.
    std::vector<std::string> vecRackNames;
};

// Editors looked at one after another. A family's own editor is checked to reach all its screens, with the boxes a
// user ticks; every model's editor takes only the screens it can reach.
struct CEditorCase
{
    std::string strName;
    std::vector<CEditorView> vecViews;
    bool bEveryScreen = true;

    bool bRemoteFile() const
    {
        return std::any_of(vecViews.begin(), vecViews.end(),
                           [](const CEditorView& cView) { return cView.ulType == 0; });
    }
};

void PrintTo(const CEditorCase& cCase, std::ostream* pcStream)
{
    *pcStream << cCase.strName;
}

std::string strCaseName(const testing::TestParamInfo<CEditorCase>& cInfo)
{
    return cInfo.param.strName;
}

// The program with no unit, its editors opened on devices added from the menu, as a user designing a show offline.
class EditorScreensShellTest : public CUnitShellFixture, public testing::WithParamInterface<CEditorCase>
{
public:
    // The remote-file editor is edited while a storage device is online: a Jux unit. The device editors are shown
    // offline.
    EditorScreensShellTest()
        : CUnitShellFixture(GetParam().bRemoteFile() ? std::vector<CSimFleetGroup>{{1, JUX_TYPE}}
                                                     : std::vector<CSimFleetGroup>{})
    {
    }

    // Presses the shown button, as a user clicks it; with an entry, picks it from the menu the press opens.
    bool bPress(const char* pchCaption, size_t ulNth, const char* pchEntry = nullptr)
    {
        size_t ulSeen = 0;
        for (CBaseControl* pcControl : *m_pcPanel->pcGetControlList())
            if (auto* pcButton = dynamic_cast<CButtonControl*>(pcControl);
                pcButton != nullptr && pcButton->bIsVisible() && pcButton->m_strText.strGetString() == pchCaption &&
                ulSeen++ == ulNth)
            {
                const QPoint cPoint = cMiddle(pcButton->m_cRect);
                const auto fnClick = [&]
                {
                    vClick(*m_pcView, cPoint);
                    vSettle();
                };
                if (pchEntry != nullptr)
                {
                    cPickPopupEntry(fnClick, pchEntry);
                    vSettle();
                }
                else
                    fnClick();
                return true;
            }
        return false;
    }

    // Sends the device-level request the device's own controls send, as a hidden tab or the device itself would.
    bool bSendCode(int32_t lCode, int32_t lIndex = 0, int32_t lSubIndex = 0)
    {
        CControlMessage cMessage(CControlBinding(static_cast<int32_t>(m_pcDevice->m_ulDeviceID),
                                                 CControlBinding::CHANNEL_DEVICE, 0, lCode, lIndex, lSubIndex));
        cMessage.m_lValueKind = VALUE_FLAG;
        cMessage.m_lValue = 1;
        std::vector<CXPRect> vecRects;
        cCore().vHandleControlMessage(cMessage, vecRects, m_pcPanel, true, false, true);
        vSettle();
        return true;
    }

    // The FIR set-up is offered, as a Mok or Wux unit with firmware that takes FIR filters reports it to a user who
    // asked for the FIR button; the current settings run FIR filters on every output, or on none.
    // Names as long as they travel, of wide letters: the users of a Vyb panel, as the unit reports them, or of the
    // remote file a user added; the outputs of a preset-page Tarsk, which a user then locks.
    bool bLongUserNames()
    {
        static const std::string kstrUser = "WMQOH GUNAK RXVCE SWMYZ MQOHD UNAKB XVCEP WMYZWQ";
        if (auto* pcVyb = dynamic_cast<CVybDevice*>(m_pcDevice))
        {
            CDeviceLock cLock(pcVyb->m_cMutex);
            for (size_t ulUser = 0; ulUser < 3; ++ulUser)
                pcVyb->m_acUsers[ulUser] = CRemoteFileUser{.m_strName = kstrUser.substr(ulUser)};
            return true;
        }
        std::vector<CRemoteFileUser>& vecUsers = cCore().cGetRemoteFile().m_vUsers;
        if (m_pcDevice != nullptr || vecUsers.empty())
            return false;
        for (size_t ulUser = 0; ulUser < vecUsers.size(); ++ulUser)
            vecUsers[ulUser].m_strName = kstrUser.substr(ulUser);
        return true;
    }
    bool bLockedWithLongOutputNames()
    {
        auto* pcTarsk = dynamic_cast<CTarskDevice*>(m_pcDevice);
        if (pcTarsk == nullptr || pcTarsk->m_ulDeviceType != TARSK_PRESET_PAGE_TYPE)
            return false;
        {
            CDeviceLock cLock(pcTarsk->m_cMutex);
            for (auto& achName : pcTarsk->m_cMemoryInfo.ucChannelNames)
                std::fill(std::begin(achName), std::end(achName), 'W');
        }
        pcTarsk->vLockDevice(2468, 0);
        vSettle();
        return true;
    }

    bool bOfferFIR(bool bRunning)
    {
        auto* pcMok = dynamic_cast<CMokDevice*>(m_pcDevice);
        auto* pcWux = dynamic_cast<CWuxDevice*>(m_pcDevice);
        if (pcMok == nullptr && pcWux == nullptr)
            return false;
        CAppPreferences cPreferences = cCore().cGetAppPreferences();
        cPreferences.m_bShowFIRConfig = true;
        cCore().bSaveAppPreferences(cPreferences, L"");
        CDeviceLock cLock(m_pcDevice->m_cMutex);
        if (pcMok != nullptr)
        {
            pcMok->m_cDeviceInfo.ulFirmwareVersion = CMokDevice::FIRMWARE_FIR;
            pcMok->m_cMemoryInfo.ucFIRMode = bRunning ? 1 : 0;
            pcMok->m_cMemoryInfo.ucFIRUsedChannels = bRunning ? 0xFF : 0;
        }
        else
        {
            pcWux->m_cDeviceInfo.ulFirmwareVersion = CWuxDevice::FIRMWARE_FIR;
            pcWux->m_cMemoryInfo.ucFIRMode = bRunning ? 1 : 0;
            pcWux->m_cMemoryInfo.ucFIROutputMask = bRunning ? 0xFF : 0;
        }
        return true;
    }

    // The Wux's module slot left empty, as a unit reports a slot no module was loaded into.
    bool bEmptyModuleSlot(uint32_t ulSlot)
    {
        auto* pcWux = dynamic_cast<CWuxDevice*>(m_pcDevice);
        if (pcWux == nullptr)
            return false;
        CDeviceLock cLock(pcWux->m_cMutex);
        pcWux->m_acModules[ulSlot].m_cGUID.fill(0);
        return true;
    }

    // A double click on the first shown control of the class, as a user opens the graph's other view.
    template <typename T> bool bDoubleClick()
    {
        for (CBaseControl* pcControl : vecShown())
            if (dynamic_cast<T*>(pcControl) != nullptr)
            {
                vDoubleClick(*m_pcView, cMiddle(pcControl->m_cRect));
                vSettle();
                return true;
            }
        return false;
    }

    // Scrolls the editor's content, as the wheel or the bar's thumb does, so that the first shown control fnFind
    // picks stands lInto above the view's top edge; lInto is a share of the control's height in hundredths when
    // negative.
    bool bScrollAcross(const std::function<bool(CBaseControl&)>& fnFind, int32_t lInto)
    {
        auto* pcScrolled = dynamic_cast<CScrollableBaseControlPanel*>(m_pcPanel);
        if (pcScrolled == nullptr || !pcScrolled->bIsVScrollBarShown())
            return false;
        const std::vector<CBaseControl*> vecControls = vecShown();
        const auto itFound = std::find_if(vecControls.begin(), vecControls.end(),
                                          [&](CBaseControl* pcControl) { return fnFind(*pcControl); });
        if (itFound == vecControls.end())
            return false;
        const CXPRect& cRect = (*itFound)->m_cRect;
        const int32_t lPast = lInto >= 0 ? lInto : (cRect.bottom - cRect.top) * -lInto / 100;
        const int32_t lY = pcScrolled->lGetScrollPosY() + cRect.top + lPast;
        pcScrolled->vSetScrollPositions(pcScrolled->lGetScrollPosX(), lY);
        pcScrolled->vClampScrollPositions();
        vSettle();
        return pcScrolled->lGetScrollPosY() == lY;
    }

    // The main window as low as it goes, and its view with it.
    bool bLowestWindow()
    {
        const int iHeight = m_pcView->height();
        cWindow().resize(cWindow().width(), 1);
        return bProcessEventsUntil(
            [&] { return m_pcView->height() < iHeight && m_pcPanel->lGetHeight() == m_pcView->height(); });
    }

protected:
    // Opens the editor in a view of its size; false when it does not show.
    bool bOpen(const CEditorView& cEditor)
    {
        if (!cEditor.vecRackNames.empty())
        {
            for (const std::string& strName : cEditor.vecRackNames)
            {
                if (&strName != &cEditor.vecRackNames.front())
                    cCore().vAddRack();
                CRack& cRack = *cCore().cGetRacks().back();
                cRack.m_strName = strName;
                CDevice* pcDevice = cCore().pcCreateDeviceFromMenu(cEditor.ulType, "");
                if (pcDevice == nullptr)
                    return false;
                // Each rack holds its own device, as a user drags one into each.
                for (const std::unique_ptr<CRack>& pcRack : cCore().cGetRacks())
                    pcRack->bRemoveDevice(pcDevice);
                cRack.vAddDevice(pcDevice);
            }
            vClickToolbar(CORE_METHOD_SHOW_SYSTEM_MONITOR);
            m_pcPanel = cCore().pcGetSysMonPanel();
            m_pcView = cWindow().pcGetMainView();
            return m_pcPanel != nullptr && bProcessEventsUntil([this] { return m_pcPanel->lGetWidth() > 0; });
        }
        if (cEditor.ulType == 0)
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
                    }))
                return false;
            vClickToolbar(CORE_METHOD_SHOW_REMOTE_FILE_PANEL);
            m_pcPanel = cCore().pcGetRemoteFileConfigPanel();
            m_pcView = cWindow().pcGetMainView();
            if (m_pcPanel == nullptr || !bProcessEventsUntil([this] { return m_pcPanel->lGetWidth() > 0; }))
                return false;
            // The main window as narrow as it goes gives its view the narrowest width the editor is shown at.
            if (cEditor.oView && cEditor.oView->isEmpty())
            {
                cWindow().resize(1, cWindow().height());
                return bProcessEventsUntil([this] { return m_pcPanel->lGetWidth() == m_pcView->width(); });
            }
            return true;
        }
        m_pcDevice = cCore().pcCreateDeviceFromMenu(cEditor.ulType, "");
        if (m_pcDevice == nullptr)
            return false;
        m_pcPanel = m_pcDevice->pcGetControlPanel();
        const QSize cSize = cEditor.oView.value_or(QSize(m_pcPanel->lGetWidth(), m_pcPanel->lGetHeight()));
        m_pcView = &cShowEditor(*m_pcDevice);
        m_pcView->window()->resize(m_pcView->window()->size() + cSize - m_pcView->size());
        return bProcessEventsUntil(
            [&] { return m_pcPanel->lGetWidth() == cSize.width() && m_pcPanel->lGetHeight() == cSize.height(); });
    }

    // Closes a device's editor window, as a user does before opening the next.
    void vClose()
    {
        if (m_pcDevice == nullptr)
            return;
        m_pcView->window()->close();
        bProcessEventsUntil([this] { return m_cDelegate.cGetControlPanels().empty(); });
    }

    // The panel drawn as its view draws it, and the texts it painted, a graph's scale included, which it draws afresh.
    QImage cRender(std::vector<CPaintedText>* pvecTexts = nullptr)
    {
        if (pvecTexts != nullptr)
            for (CBaseControl* pcControl : vecShown())
                vRedrawScale(*pcControl);
        QImage cImage(m_pcPanel->lGetWidth(), m_pcPanel->lGetHeight(), QImage::Format_ARGB32_Premultiplied);
        cImage.fill(m_pcView->palette().window().color());
        QPainter cPainter(&cImage);
        CTextNotingContext cContext(cPainter);
        m_pcPanel->vDraw(cContext, CXPRect{0, 0, cImage.width(), cImage.height()});
        if (pvecTexts != nullptr)
            *pvecTexts = cContext.m_vecTexts;
        return cImage;
    }

    // A graph draws its scale once into a picture it shows until it changes; its next draw draws it again.
    static void vRedrawScale(CBaseControl& cControl)
    {
        if (auto* pcGraph = dynamic_cast<CEQGraphControl*>(&cControl))
            pcGraph->vInvalidateBackground();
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
            vRedrawScale(*pcControl);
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

    // Every text reads whole words, its first at least: the drawing shortens it only at a word end and never below
    // its first word, and the platform draws every word the drawing kept, none broken between two lines or lost. A
    // name too long for its box at any size is cut at a glyph there. A button's or a check box's caption names what
    // it does and loses no word.
    void vExpectWholeWords(const std::vector<CPaintedText>& vecTexts)
    {
        std::vector<CPaintedText> vecPanelTexts = vecTexts;
        std::vector<CPaintedText> vecNames;
        for (const CControlText& cControlText : vecTakeControlTexts(vecPanelTexts))
        {
            if (bShowsName(*cControlText.pcControl))
                vecNames.push_back(cControlText.cText);
            const CPaintedText& cCaption = cControlText.cText;
            if ((dynamic_cast<CButtonControl*>(cControlText.pcControl) != nullptr ||
                 dynamic_cast<CCheckBoxControl*>(cControlText.pcControl) != nullptr) &&
                !cCaption.strWhole.empty() && vecWordsOf(cCaption.strText) != vecWordsOf(cCaption.strWhole))
                ADD_FAILURE() << "short caption: \"" << cCaption.strWhole << "\" reads \"" << cCaption.strText << "\"";
        }
        for (const CPaintedText& cText : vecTexts)
        {
            if (cText.bRotated || std::find(vecNames.begin(), vecNames.end(), cText) != vecNames.end())
                continue;
            const std::string& strWhole = cText.strWhole.empty() ? cText.strText : cText.strWhole;
            std::string strShown;
            for (const CShownTextLine& cLine : cText.vecLines)
                strShown += (strShown.empty() ? "" : " / ") + cLine.strText;
            std::vector<std::string> vecShownWords;
            for (const CShownTextLine& cLine : cText.vecLines)
                for (std::string& strWord : vecWordsOf(cLine.strText))
                    vecShownWords.push_back(std::move(strWord));
            const std::optional<std::string> oKept =
                cText.strWhole.empty() ? std::optional<std::string>(cText.strText) : oWholeWordsOf(cText);
            if (!oKept || (oKept->empty() && !vecWordsOf(strWhole).empty()) ||
                vecShownWords != vecWordsOf(cText.strText))
                ADD_FAILURE() << "fragment: \"" << strWhole << "\" reads \"" << strShown << "\"";
        }
    }

    // No glyph of a caption, descenders included, reaches into a shown control, unless the control holds the
    // caption's whole box (the caption is drawn on it by design) or is the module library, a pop-up lying open over
    // the page and what is under it; nor into another caption or a text a control keeps inside itself (a graph's
    // marks, a list's rows, which the control itself lays out and clips), nor out of the room the panel shows captions
    // in. A control's own caption is held to that where it reaches past the control, and lies wholly on its control's
    // face or wholly off it. A graph's turned axis title is a caption of its graph, held clear of its scale. No text
    // painted into a picture reaches past the picture, which would cut it off. Each crossing is a failure.
    void vExpectCaptionsClear(std::vector<CPaintedText> vecTexts)
    {
        const std::vector<CControlText> vecControlTexts = vecTakeControlTexts(vecTexts);
        struct CPlaced
        {
            const CPaintedText* pcText;
            CBaseControl* pcOwner;
            // A caption: a panel's, a control's that may take the room beside it, or a turned title; else a text a
            // control keeps in itself, such as a graph's scale.
            bool bCaption;
            std::vector<QRectF> vecGlyphs;
        };
        std::vector<CPlaced> vecPlaced;
        for (const CPaintedText& cCaption : vecTexts)
            vecPlaced.push_back({&cCaption, nullptr, true, vecGlyphsOf(cCaption)});
        for (const CControlText& cControlText : vecControlTexts)
            vecPlaced.push_back({&cControlText.cText, cControlText.pcControl,
                                 bDrawsCaption(*cControlText.pcControl) || cControlText.cText.bRotated,
                                 vecGlyphsOf(cControlText.cText)});
        // The module library's rows lie over the captions under it, which are hidden there.
        const auto bUnderPopup = [](const CPlaced& cPlaced)
        { return dynamic_cast<CLibraryView*>(cPlaced.pcOwner) != nullptr; };
        // A button the layout lays over another control (the Hul's first input button over the DEQ tab) covers that
        // control's caption with its face; its own caption, wholly on that face, is drawn there whatever lies under it.
        const auto bOnFaceOver = [](const CPlaced& cOn, const CPlaced& cUnder)
        {
            if (dynamic_cast<CButtonControl*>(cOn.pcOwner) == nullptr || cUnder.pcOwner == nullptr ||
                cUnder.pcOwner == cOn.pcOwner || !bHolds(cUnder.pcOwner->m_cRect, cToDrawRect(cOn.pcOwner->m_cRect)))
                return false;
            const QRectF cFace = cRectOf(cOn.pcOwner->m_cRect);
            return std::all_of(cOn.vecGlyphs.begin(), cOn.vecGlyphs.end(),
                               [&](const QRectF& cGlyphs) { return cFace.contains(cGlyphs); });
        };
        const QRectF cRoom = cRectOf(m_pcPanel->cGetCaptionBounds());
        // A control's own caption keeps to its control's part of the room (its column, where the panel sets columns
        // apart).
        const auto cRoomOf = [&](const CPlaced& cPlaced)
        { return cPlaced.pcOwner != nullptr ? cRectOf(m_pcPanel->cGetControlCaptionBounds(*cPlaced.pcOwner)) : cRoom; };
        // Whether glyphs there run into another text, or, for a caption, into a control other than its own and its
        // ground or up to its edge.
        const auto bRunsIntoOthers = [&](const CPlaced& cPlaced, const QRectF& cGlyphs, const CDrawRect& cBox)
        {
            for (const CPlaced& cOther : vecPlaced)
                if (&cOther != &cPlaced && (cPlaced.bCaption || cOther.bCaption) && !bUnderPopup(cOther))
                    for (const QRectF& cOtherGlyphs : cOther.vecGlyphs)
                        if (bOverlaps(cGlyphs, cOtherGlyphs))
                            return true;
            if (!cPlaced.bCaption)
                return false;
            for (CBaseControl* pcControl : vecShown())
                if (pcControl != cPlaced.pcOwner && dynamic_cast<CLibraryView*>(pcControl) == nullptr &&
                    !(cPlaced.pcOwner != nullptr ? bHolds(pcControl->m_cRect, cToDrawRect(cPlaced.pcOwner->m_cRect))
                                                 : bHolds(pcControl->m_cRect, cBox)) &&
                    bOverlaps(cSpaced(cGlyphs), cRectOf(pcControl->m_cRect)))
                    return true;
            return false;
        };
        for (size_t ulPlaced = 0; ulPlaced < vecPlaced.size(); ++ulPlaced)
        {
            const CPlaced& cPlaced = vecPlaced[ulPlaced];
            const CPaintedText& cText = *cPlaced.pcText;
            const QRectF cOwner = cPlaced.pcOwner != nullptr ? cRectOf(cPlaced.pcOwner->m_cRect) : QRectF();
            const std::optional<QRectF> oPicture =
                cPlaced.pcOwner != nullptr && cPlaced.bCaption ? oPictureOf(*cPlaced.pcOwner) : std::nullopt;
            // Set smaller than it was given while at its size its glyphs lie in its box, whole, in its room and clear
            // of every other text and control: it lost its size for nothing.
            if (cText.oGiven)
            {
                const CGivenText& cGiven = *cText.oGiven;
                const std::string& strGiven = cText.strWhole.empty() ? cText.strText : cText.strWhole;
                const CTextGlyphs cInk =
                    cCachedTextGlyphs(cGiven.cBox, cText.strFace, cGiven.ulSize, strGiven, cGiven.lFlags);
                const CDrawRect& cAt = cInk.cBounds;
                const QRectF cGlyphs = cText.cTransform.mapRect(QRectF(cAt.dX, cAt.dY, cAt.dWidth, cAt.dHeight));
                const QRectF cBox = cText.cTransform.mapRect(
                    QRectF(cGiven.cBox.dX, cGiven.cBox.dY, cGiven.cBox.dWidth, cGiven.cBox.dHeight));
                if (cInk.bWhole && !cGlyphs.isEmpty() && cBox.contains(cGlyphs) &&
                    (!cPlaced.bCaption || cRoomOf(cPlaced).contains(cGlyphs)) &&
                    (!cText.oPicture || cText.oPicture->contains(cGlyphs)) &&
                    (!oPicture || !bOverlaps(cSpaced(cGlyphs), *oPicture) || oPicture->contains(cGlyphs)) &&
                    !bRunsIntoOthers(cPlaced, cGlyphs, cGiven.cBox))
                    ADD_FAILURE() << "smaller: \"" << strGiven << "\" drawn at " << cText.ulSize
                                  << " points fits its box " << strDescribe(cBox) << " at its " << cGiven.ulSize
                                  << " points, at " << strDescribe(cGlyphs);
            }
            // A button's caption stays on its face, set smaller there if it must, whatever lies over the face: only one
            // the face holds at no size stands beside it.
            if (cPlaced.bCaption && dynamic_cast<CButtonControl*>(cPlaced.pcOwner) != nullptr &&
                std::any_of(cPlaced.vecGlyphs.begin(), cPlaced.vecGlyphs.end(),
                            [&](const QRectF& cGlyphs) { return !cOwner.contains(cGlyphs); }))
            {
                const std::string& strWhole = cText.strWhole.empty() ? cText.strText : cText.strWhole;
                const uint32_t ulGiven = cText.oGiven ? cText.oGiven->ulSize : cText.ulSize;
                const CTextGlyphs cSmallest =
                    cCachedTextGlyphs(cToDrawRect(cPlaced.pcOwner->m_cRect), cText.strFace,
                                      ulSmallestFittingSize(ulGiven), strWhole, TEXT_CENTRE | TEXT_MIDDLE);
                const CDrawRect& cAt = cSmallest.cBounds;
                if (cSmallest.bWhole && cOwner.contains(QRectF(cAt.dX, cAt.dY, cAt.dWidth, cAt.dHeight)))
                    ADD_FAILURE() << "off its button: \"" << strWhole << "\" at "
                                  << strDescribe(cPlaced.vecGlyphs.front()) << " leaves its button at "
                                  << strDescribe(cOwner) << ", which holds it at " << ulSmallestFittingSize(ulGiven)
                                  << " points";
            }
            for (const QRectF& cGlyphs : cPlaced.vecGlyphs)
            {
                // A glyph's outline less than half a pixel past the picture loses only a smoothed fringe.
                if (cText.oPicture && !cText.oPicture->adjusted(-0.5, -0.5, 0.5, 0.5).contains(cGlyphs))
                    ADD_FAILURE() << "cut: \"" << cText.strText << "\" at " << strDescribe(cGlyphs)
                                  << " leaves the picture it is painted in at " << strDescribe(*cText.oPicture);
                // A caption scrolled wholly out of the room is not shown; one the edge cuts shows a part.
                if (cPlaced.bCaption && cRoom.intersects(cGlyphs) && !cRoomOf(cPlaced).contains(cGlyphs))
                    ADD_FAILURE() << "outside: \"" << cText.strText << "\" at " << strDescribe(cGlyphs)
                                  << " leaves its room " << strDescribe(cRoomOf(cPlaced));
                for (size_t ulOther = ulPlaced + 1; ulOther < vecPlaced.size(); ++ulOther)
                    for (const QRectF& cOtherGlyphs : vecPlaced[ulOther].vecGlyphs)
                        if ((cPlaced.bCaption || vecPlaced[ulOther].bCaption) && !bUnderPopup(cPlaced) &&
                            !bUnderPopup(vecPlaced[ulOther]) && !bOnFaceOver(cPlaced, vecPlaced[ulOther]) &&
                            !bOnFaceOver(vecPlaced[ulOther], cPlaced) && bOverlaps(cGlyphs, cOtherGlyphs))
                            ADD_FAILURE()
                                << "overlap: \"" << cText.strText << "\" at " << strDescribe(cGlyphs) << " runs into \""
                                << vecPlaced[ulOther].pcText->strText << "\" at " << strDescribe(cOtherGlyphs);
                if (oPicture && bOverlaps(cSpaced(cGlyphs), *oPicture) && !oPicture->contains(cGlyphs))
                    ADD_FAILURE() << "own control: \"" << cText.strText << "\" at " << strDescribe(cGlyphs)
                                  << " covers or touches its " << cPlaced.pcOwner->strGetClassName().strGetString()
                                  << " at " << strDescribe(*oPicture);
                // What lies on its own control is drawn there by design.
                if (!cPlaced.bCaption || (cPlaced.pcOwner != nullptr && cOwner.contains(cGlyphs)))
                    continue;
                for (CBaseControl* pcControl : vecShown())
                {
                    if (pcControl == cPlaced.pcOwner || dynamic_cast<CLibraryView*>(pcControl) != nullptr)
                        continue;
                    if (cPlaced.pcOwner != nullptr ? bHolds(pcControl->m_cRect, cToDrawRect(cPlaced.pcOwner->m_cRect))
                                                   : !cText.bRotated && bHolds(pcControl->m_cRect, cText.cBox))
                        continue;
                    const QRectF cControl = cRectOf(pcControl->m_cRect);
                    if (bOverlaps(cGlyphs, cControl) && !cOwner.contains(cGlyphs & cControl))
                        ADD_FAILURE() << "overlap: \"" << cText.strText << "\" at " << strDescribe(cGlyphs)
                                      << " runs into the " << pcControl->strGetClassName().strGetString() << " at "
                                      << strDescribe(pcControl->m_cRect);
                    else if (bOverlaps(cSpaced(cGlyphs), cControl) && !cOwner.contains(cSpaced(cGlyphs) & cControl))
                        ADD_FAILURE() << "touch: \"" << cText.strText << "\" at " << strDescribe(cGlyphs)
                                      << " meets the edge of the " << pcControl->strGetClassName().strGetString()
                                      << " at " << strDescribe(pcControl->m_cRect);
                }
            }
        }
    }

    // Controls are made at the panel's corner and placed by the layout: one still there was shown but never placed,
    // and lies over the logo.
    void vExpectPlaced()
    {
        for (CBaseControl* pcControl : vecShown())
            EXPECT_FALSE(pcControl->m_cRect.left == 0 && pcControl->m_cRect.top == 0)
                << "the " << pcControl->strGetClassName().strGetString() << " at " << strDescribe(pcControl->m_cRect)
                << " was never placed";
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
            const QRect cBox = cRectOf(*oBox).toRect();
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

    CDevice* m_pcDevice = nullptr;
    CBaseControlPanel* m_pcPanel = nullptr;
    QWidget* m_pcView = nullptr;
};

CStep::CStep(const char* pchCaption, size_t ulNth)
    : fnTake([pchCaption, ulNth](EditorScreensShellTest& cTest) { return cTest.bPress(pchCaption, ulNth); })
{
}

// The press of a button that opens a menu, and the entry picked there.
CStep cPick(const char* pchCaption, size_t ulNth, const char* pchEntry)
{
    return CStep([=](EditorScreensShellTest& cTest) { return cTest.bPress(pchCaption, ulNth, pchEntry); });
}

// A page or view opened by the device-level code that opens it.
CStep cCode(int32_t lCode, int32_t lIndex = 0, int32_t lSubIndex = 0)
{
    return CStep([=](EditorScreensShellTest& cTest) { return cTest.bSendCode(lCode, lIndex, lSubIndex); });
}

// Scrolled so that the first shown control of the class, or the button of that caption, stands lInto above the view's
// top edge (a share of its height in hundredths when negative).
template <typename T> CStep cScrollAcross(int32_t lInto)
{
    return CStep(
        [=](EditorScreensShellTest& cTest) {
            return cTest.bScrollAcross([](CBaseControl& cControl) { return dynamic_cast<T*>(&cControl) != nullptr; },
                                       lInto);
        });
}

CStep cScrollAcross(const char* pchCaption, int32_t lInto)
{
    return CStep(
        [=](EditorScreensShellTest& cTest)
        {
            return cTest.bScrollAcross(
                [=](CBaseControl& cControl)
                {
                    auto* pcButton = dynamic_cast<CButtonControl*>(&cControl);
                    return pcButton != nullptr && pcButton->m_strText.strGetString() == pchCaption;
                },
                lInto);
        });
}

const CStep kcFIRRunning(FStep([](EditorScreensShellTest& cTest) { return cTest.bOfferFIR(true); }));
const CStep kcFIROff(FStep([](EditorScreensShellTest& cTest) { return cTest.bOfferFIR(false); }));
const CStep kcSecondSlotEmpty(FStep([](EditorScreensShellTest& cTest) { return cTest.bEmptyModuleSlot(1); }));
const CStep kcLongUserNames(FStep([](EditorScreensShellTest& cTest) { return cTest.bLongUserNames(); }));
const CStep kcLocked(FStep([](EditorScreensShellTest& cTest) { return cTest.bLockedWithLongOutputNames(); }));
const CStep kcGraphTurned(FStep([](EditorScreensShellTest& cTest) { return cTest.bDoubleClick<CPEQControl>(); }));
} // namespace

TEST_P(EditorScreensShellTest, EveryScreenShowsItsCaptionsWholeAndClearItsPicturesAndItsTicks)
{
    const CEditorCase& cCase = GetParam();
    for (const CEditorView& cEditor : cCase.vecViews)
    {
        SCOPED_TRACE(cEditor.strFolder);
        ASSERT_TRUE(bOpen(cEditor));
        const QString strFolder = QString(QOV_SCREENS_DIR) + "/" + QString::fromStdString(cEditor.strFolder);
        // Only this run's screens are kept.
        QDir(strFolder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(strFolder));
        size_t ulShown = 0;
        for (const CScreen& cScreen : cEditor.vecScreens)
        {
            SCOPED_TRACE(cScreen.pchName);
            const bool bReached = std::all_of(cScreen.vecSteps.begin(), cScreen.vecSteps.end(),
                                              [&](const CStep& cStep) { return cStep.fnTake(*this); });
            if (!bReached)
            {
                EXPECT_FALSE(cCase.bEveryScreen) << "the screen cannot be reached";
                continue;
            }
            ++ulShown;
            std::vector<CPaintedText> vecTexts;
            const QImage cShown = cRender(&vecTexts);
            EXPECT_TRUE(cShown.save(strFolder + "/" + cScreen.pchName + ".png"));
            vExpectWholeWords(vecTexts);
            vExpectCaptionsClear(vecTexts);
            vExpectPlaced();
            vExpectPicturesShown();
            if (cCase.bEveryScreen)
                vExpectTicksShown(cShown);
        }
        EXPECT_GT(ulShown, 0u);
        vClose();
    }
}

namespace
{
// The DEQ tab shows at 48 kHz only.
std::vector<CScreen> vecRavScreens(bool b48k)
{
    std::vector<CScreen> vecScreens{{"Routing", {}}, {"Limiters", {"Limiters"}}, {"EQ", {"EQ"}}};
    if (b48k)
        vecScreens.push_back({"DEQ", {"DEQ"}});
    for (CScreen& cScreen :
         std::vector<CScreen>{{"Presets", {"Presets", "Store"}}, {"System", {"System"}}, {"Monitor", {"Monitor"}}})
        vecScreens.push_back(std::move(cScreen));
    return vecScreens;
}

std::vector<CScreen> vecTarskScreens()
{
    return {{"Outputs1-8", {}},
            {"ModuleLibrary", {"Module Library"}},
            {"Outputs9-16", {"Module Library", "Outputs 9-16"}},
            {"Matrix", {"Matrix"}},
            {"EQ", {"EQ"}},
            {"Presets", {"Presets", "Store"}},
            {"System", {"System"}}};
}

// The Mok's output EQ with the FIR button: the first output selected while its FIR filter runs, then with FIR off.
std::vector<CScreen> vecMokScreens()
{
    return {{"Routing", {}},
            {"Limiters", {"Limiters"}},
            {"EQ", {"EQ"}},
            {"FIR", {kcFIRRunning, "EQ", "1"}},
            {"FIROff", {kcFIROff, "Limiters", "EQ", "1"}},
            {"DEQ", {"DEQ"}},
            {"GEQ", {"GEQ"}},
            {"Presets", {"Presets", "Store"}},
            {"System", {"System"}},
            {"Monitor", {"Monitor"}},
            {"ModuleLibrary", {"Routing", "Module Library"}}};
}

// The eight-input models open on their inputs and reach their mixer page by code only, and load modules from their
// outputs page; the four-input ones open on their mixer page and have a monitor page.
std::vector<CScreen> vecJuxScreens(bool bEightInputs)
{
    std::vector<CScreen> vecScreens;
    if (bEightInputs)
        vecScreens = {{"Inputs", {}}, {"Outputs", {"Outputs"}}, {"Mixer", {cCode(37)}}};
    else
        vecScreens = {{"Mixer", {}}};
    for (CScreen& cScreen : std::vector<CScreen>{{"EQ", {"EQ"}},
                                                 {"DEQ", {"DEQ"}},
                                                 {"Matrix", {"Matrix"}},
                                                 {"NetworkIn", {"Network In"}},
                                                 {"NetworkOut", {"Network Out"}},
                                                 {"Presets", {"Presets", "Store"}},
                                                 {"System", {"System"}}})
        vecScreens.push_back(std::move(cScreen));
    if (bEightInputs)
        vecScreens.push_back({"ModuleLibrary", {"Outputs", "Module Library"}});
    else
        vecScreens.push_back({"Monitor", {"Monitor"}});
    return vecScreens;
}

// Then the modules page with a slot between two modules left empty, the output processing page with the FIR button
// while FIR filters run and while they do not, and its graph in the phase view.
std::vector<CScreen> vecWuxScreens()
{
    return {{"OutputRouting", {}},
            {"InputProc", {"Input Proc"}},
            {"Failover", {"Failover"}},
            {"OutputProc", {"Output Proc"}},
            {"Modules", {"Modules"}},
            {"Presets", {"Presets", "Store"}},
            {"System", {"System"}},
            {"ModuleLibrary", {"Modules", "Module Library"}},
            {"ModulesEmptySlot", {kcSecondSlotEmpty, "Module Library"}},
            {"OutputProcFIR", {kcFIRRunning, "Output Proc"}},
            {"OutputProcFIROff", {kcFIROff, "Failover", "Output Proc"}},
            {"PhaseView", {kcGraphTurned}}};
}

// The DEQ page shows at 48 kHz only, by its tab; its code opens it at any rate.
std::vector<CScreen> vecHulScreens()
{
    return {{"Mixer", {"Store"}}, {"EQ", {"EQ"}}, {"DEQ", {cCode(2)}}};
}

// At 48 kHz the DEQ tab shows, where the layout lays it over the first input's button: the rate is toggled by its
// device code and the DEQ page opened by its tab.
std::vector<CScreen> vecHul48kScreens()
{
    return {{"Mixer", {cCode(15), "Store"}}, {"EQ", {"EQ"}}, {"DEQ", {"DEQ"}}};
}

std::vector<CScreen> vecGirScreens()
{
    return {{"Pages", {}},
            {"PresetRecall", {cPick("+", 0, "Add Preset Recall Pane")}},
            {"GainChange", {cPick("+", 0, "Add Gain Change Pane")}},
            {"RoutingChange", {cPick("+", 0, "Add Routing Change Pane")}},
            {"SourceSelect", {cPick("+", 0, "Add Source Select Pane")}}};
}

std::vector<CScreen> vecVybScreens()
{
    return {{"Panes", {}},
            {"PresetRecall", {cPick("+", 0, "Add Preset Recall Pane")}},
            {"GainChange", {cPick("+", 0, "Add Gain Change Pane")}},
            {"RoutingChange", {cPick("+", 0, "Add Routing Change Pane")}},
            {"SourceSelect", {cPick("+", 0, "Add Source Select Pane")}},
            {"IPCommand", {cPick("+", 0, "Add IP Command Pane")}},
            {"TimedPresets", {"Timed Presets"}},
            {"Settings", {"Settings"}},
            {"PanesWithLongUserNames", {kcLongUserNames, "Panes"}}};
}

// The remote-file editor bare, with a page, and with a control of each kind selected on it: its "+" and "-" buttons
// are those of the users, the pages and the page's controls, in that order. Then in the lowest main window, scrolled
// so that the view's top edge cuts the rows of the first captions.
std::vector<CScreen> vecRemoteFileScreens()
{
    return {{"Configuration", {}},
            {"LongUserNames", {{"+", 0}, {"+", 0}, {"+", 0}, kcLongUserNames}},
            {"Page", {{"+", 1}}},
            {"PresetRecall", {cPick("+", 2, "Add Preset Recall Button")}},
            {"GainChange", {{"-", 2}, cPick("+", 2, "Add Gain Change Control")}},
            {"SourceSelect", {{"-", 2}, cPick("+", 2, "Add Source Select Control")}},
            {"Meters", {{"-", 2}, cPick("+", 2, "Add Meters Control")}},
            {"StorageDeviceScrolled2Out",
             {CStep([](EditorScreensShellTest& cTest) { return cTest.bLowestWindow(); }),
              cScrollAcross<CRemoteDeviceComboBoxControl>(2)}},
            {"StorageDeviceScrolledHalfOut", {cScrollAcross<CRemoteDeviceComboBoxControl>(-50)}},
            {"FileButtonsScrolled2Out", {cScrollAcross("Store Remote File", 2)}},
            {"FileButtonsScrolledHalfOut", {cScrollAcross("Store Remote File", -50)}},
            {"FileButtonsScrolledMostlyOut", {cScrollAcross("Store Remote File", -80)}}};
}

// Every screen an editor of the family may reach; a model reaches those its editor shows the buttons of.
std::vector<CScreen> vecScreensOf(uint32_t ulType)
{
    std::vector<CScreen> vecScreens;
    switch (eGetDeviceFamily(ulType))
    {
    case EDeviceFamily::Rav:
        return vecRavScreens(true);
    case EDeviceFamily::Tarsk:
        vecScreens = vecTarskScreens();
        // Only the preset-page model shows a page of its own when locked.
        if (ulType == TARSK_PRESET_PAGE_TYPE)
            vecScreens.push_back({"Locked", {kcLocked}});
        return vecScreens;
    case EDeviceFamily::Mok:
        return vecMokScreens();
    case EDeviceFamily::Jux:
        vecScreens = vecJuxScreens(ulType < 511);
        vecScreens.push_back(ulType < 511 ? CScreen{"Monitor", {"Monitor"}}
                                          : CScreen{"ModuleLibrary", {cCode(37), "Module Library"}});
        return vecScreens;
    case EDeviceFamily::Wux:
        return vecWuxScreens();
    case EDeviceFamily::Hul:
        return vecHulScreens();
    case EDeviceFamily::Gir:
        return vecGirScreens();
    case EDeviceFamily::Vyb:
        return vecVybScreens();
    case EDeviceFamily::None:
        break;
    }
    return vecScreens;
}

std::string strSize(const QSize& cSize)
{
    return std::to_string(cSize.width()) + "x" + std::to_string(cSize.height());
}

// Each family's editor on every screen it reaches, with its ticks; the 48 kHz Rav's limiter and DEQ pages; the
// remote-file editor at the main window's widths.
std::vector<CEditorCase> vecFamilyCases()
{
    const auto cCase = [](const char* pchName, uint32_t ulType, std::vector<CScreen> vecScreens,
                          std::optional<QSize> oView = std::nullopt) {
        return CEditorCase{pchName, {{ulType, oView, std::move(vecScreens), pchName, {}}}};
    };
    return {cCase("Rav", RAV_TYPE, vecRavScreens(false)),
            cCase("Rav48k", 202, vecRavScreens(true)),
            cCase("Tarsk", TARSK_TYPE, vecTarskScreens()),
            cCase("Mok", MOK_TYPE, vecMokScreens()),
            cCase("Jux", JUX_TYPE, vecJuxScreens(true)),
            cCase("Jux521", 521, vecJuxScreens(false)),
            cCase("Wux", CWuxDevice::WUX_TYPE, vecWuxScreens()),
            cCase("Hul", HUL_TYPE, vecHulScreens()),
            cCase("Hul203At48k", 203, vecHul48kScreens()),
            cCase("Gir", GIR_TYPE, vecGirScreens()),
            cCase("Vyb", 405, vecVybScreens()),
            cCase("RemoteFile", 0, vecRemoteFileScreens()),
            cCase("RemoteFileNarrowest", 0, vecRemoteFileScreens(), QSize()),
            CEditorCase{"SystemMonitor",
                        {{RAV_TYPE,
                          std::nullopt,
                          {{"LongRackNames", {}}},
                          "SystemMonitor",
                          {"Mainstageleftarrayflownfromthetrussabovethestage", "Front fills along the lip of the stage",
                           "Rack 3"}}}}};
}

// Every model of every family on every screen its editor reaches, at the editor's own size, a few models to a case;
// and the Rav's editor, the one whose window a user may make smaller than its design size, in the window it opens in
// (824 by 666) and at 700 by 600.
std::vector<CEditorCase> vecModelCases()
{
    constexpr size_t kulModelsACase = 6;
    std::vector<CEditorCase> vecCases;
    for (const EDeviceFamily eFamily :
         {EDeviceFamily::Rav, EDeviceFamily::Tarsk, EDeviceFamily::Mok, EDeviceFamily::Jux, EDeviceFamily::Wux,
          EDeviceFamily::Hul, EDeviceFamily::Gir, EDeviceFamily::Vyb})
    {
        const std::vector<uint32_t> vecTypes = vecGetFamilyTypeCodes(eFamily);
        for (size_t ulFirst = 0; ulFirst < vecTypes.size(); ulFirst += kulModelsACase)
        {
            const size_t ulEnd = std::min(vecTypes.size(), ulFirst + kulModelsACase);
            CEditorCase cCase{
                "Models" + std::to_string(vecTypes[ulFirst]) + "To" + std::to_string(vecTypes[ulEnd - 1]), {}, false};
            for (size_t ulType = ulFirst; ulType < ulEnd; ++ulType)
                cCase.vecViews.push_back({vecTypes[ulType],
                                          std::nullopt,
                                          vecScreensOf(vecTypes[ulType]),
                                          "Model" + std::to_string(vecTypes[ulType]),
                                          {}});
            vecCases.push_back(std::move(cCase));
        }
    }
    for (const uint32_t ulType : {RAV_TYPE})
    {
        CEditorCase cCase{"Model" + std::to_string(ulType) + "Narrower", {}, false};
        for (const QSize cSize : {QSize(824, 666), QSize(700, 600)})
            cCase.vecViews.push_back(
                {ulType, cSize, vecScreensOf(ulType), "Model" + std::to_string(ulType) + "At" + strSize(cSize), {}});
        vecCases.push_back(std::move(cCase));
    }
    return vecCases;
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Editors, EditorScreensShellTest, testing::ValuesIn(vecFamilyCases()), strCaseName);
INSTANTIATE_TEST_SUITE_P(Models, EditorScreensShellTest, testing::ValuesIn(vecModelCases()), strCaseName);
