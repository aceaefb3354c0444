/*
 * Turns image names and file paths into decoded images, and reports the primary screen's pixel
 * ratio and the height of a laid-out text. A named image goes from name to path, then to the map,
 * and is decoded only on a miss; one loaded by path is decoded at each call and never enters the
 * map. Both ways share one decoder, which gives premultiplied ARGB pixels or a null image, and a
 * null image becomes a null handle. The mutex guards the map alone, so a slow decode does not hold
 * up other lookups.
 */
#include "platform/qt/CQtGraphicsServices.h"

#include "core/NumericHelpers.h"
#include "platform/CPlatformServices.h"
#include "platform/qt/CQtImage.h"
#include "platform/qt/QtTextCache.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <array>
#include <cmath>

namespace
{
// No image the program draws comes near this; a larger one is refused rather than allocated.
constexpr int kiLargestSide = 16384;

// The order is the order of preference: with dial.svg and dial.png both in the folder, the name
// dial gives the SVG.
const std::array<const char*, 5> kapchExtensions = {".svg", ".png", ".jpg", ".jpeg", ".bmp"};

bool bUsableSize(const QSize& cSize)
{
    return cSize.width() > 0 && cSize.height() > 0 && cSize.width() <= kiLargestSide && cSize.height() <= kiLargestSide;
}

QImage cRenderSvg(const QString& strPath)
{
    QSvgRenderer cRenderer(strPath);
    if (!cRenderer.isValid() || !bUsableSize(cRenderer.defaultSize()))
        return QImage();
    QImage cImage(cRenderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the renderer paints only where the picture has
    // shapes.
    cImage.fill(Qt::transparent);
    QPainter cPainter(&cImage);
    cRenderer.render(&cPainter);
    return cImage;
}

QImage cReadBitmap(const QString& strPath)
{
    QImageReader cReader(strPath);
    // The size is asked for before the pixels are decoded. A format that cannot tell it gives an
    // invalid QSize of -1 x -1, which is refused too.
    if (!bUsableSize(cReader.size()))
        return QImage();
    const QImage cImage = cReader.read();
    if (cImage.isNull())
        return QImage();
    return cImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage cReadImage(const QString& strPath)
{
    if (strPath.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return cRenderSvg(strPath);
    return cReadBitmap(strPath);
}

// The file a resource name stands for: the name itself when it carries an image extension, else the name
// with the first extension that exists.
QString strFindNamedImage(const std::string& strName)
{
    // A name is one file name in the images folder, never a path out of it.
    if (strName.empty() || strName.find('/') != std::string::npos || strName.find('\0') != std::string::npos ||
        strName.front() == '.')
        return QString();
    const QString strBase = QString::fromStdString(cFolders().strGetResourcesFolder() + "/images/" + strName);
    for (const char* pchExtension : kapchExtensions)
    {
        // If that very file does not exist, the name still serves as a base below, so a.png can
        // find a.png.svg.
        if (strBase.endsWith(QLatin1String(pchExtension), Qt::CaseInsensitive) && QFileInfo(strBase).isFile())
            return strBase;
    }
    for (const char* pchExtension : kapchExtensions)
    {
        const QString strCandidate = strBase + QLatin1String(pchExtension);
        if (QFileInfo(strCandidate).isFile())
            return strCandidate;
    }
    return QString();
}
} // namespace

CImageHandle CQtGraphicsServices::pcLoadNamedImage(const std::string& strName)
{
    const QString strPath = strFindNamedImage(strName);
    if (strPath.isEmpty())
        return nullptr;
    // The key is the path found, so dial and dial.svg share one entry when they lead to the same
    // file.
    const std::string strKey = strPath.toStdString();
    {
        std::lock_guard<std::mutex> cLock(m_cMutex);
        const auto cFound = m_cNamedImages.find(strKey);
        if (cFound != m_cNamedImages.end())
            return cFound->second;
    }
    QImage cImage = cReadImage(strPath);
    if (cImage.isNull())
        return nullptr;
    CImageHandle pcImage = std::make_shared<CQtImage>(std::move(cImage));
    std::lock_guard<std::mutex> cLock(m_cMutex);
    // Two threads may miss together and both decode the file. emplace keeps the entry already
    // there, so the later thread drops its own image and returns the shared one.
    return m_cNamedImages.emplace(strKey, pcImage).first->second;
}

CImageHandle CQtGraphicsServices::pcLoadImageFile(const std::string& strPath)
{
    if (strPath.empty())
        return nullptr;
    QImage cImage = cReadImage(QString::fromStdString(strPath));
    if (cImage.isNull())
        return nullptr;
    return std::make_shared<CQtImage>(std::move(cImage));
}

float CQtGraphicsServices::fGetBackingScaleFactor()
{
    const QScreen* pcScreen = QGuiApplication::primaryScreen();
    return pcScreen != nullptr ? static_cast<float>(pcScreen->devicePixelRatio()) : 1.0f;
}

int32_t CQtGraphicsServices::lMeasureTextHeight(double dBoxWidth, const std::string& strFace, uint32_t ulSize,
                                                const std::string& strText, int32_t lFlags)
{
    // Rounded up before the conversion: a height of 20.2 gives 21, where cutting the fraction
    // would fall short of the text.
    return lSaturatingTrunc<int32_t>(
        std::ceil(dCachedTextFrameHeight(strFace, ulSize, strText, lFlags, dBoxWidth)));
}
