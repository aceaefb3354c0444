/*
 * Serves images and text metrics to tests without drawing anything. A test adds images under a
 * name or a path, each kind in its own map, and the load calls look them up there, answering null
 * for one that was never added. The map and the test share one image object, so pixels set after
 * the adding still show. One mutex guards both maps, but not the pixels. Text height is worked out
 * from the arguments alone.
 */
#include "support/CScriptedGraphics.h"

#include "core/NumericHelpers.h"
#include "platform/CDrawTypes.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

CScriptedImage::CScriptedImage(std::string strName, uint32_t ulWidth, uint32_t ulHeight)
    : m_strName(std::move(strName)), m_ulWidth(ulWidth), m_ulHeight(ulHeight),
      m_vecPixels(static_cast<size_t>(ulWidth) * ulHeight, 0)
{
}

uint32_t CScriptedImage::ulGetPixel(uint32_t ulX, uint32_t ulY) const
{
    // A point outside answers 0, the same as a pixel never set.
    if (ulX >= m_ulWidth || ulY >= m_ulHeight)
        return 0;
    // Rows lie one after the other: in an image 4 wide, pixel (1, 2) is at 2 * 4 + 1 = 9.
    return m_vecPixels[static_cast<size_t>(ulY) * m_ulWidth + ulX];
}

void CScriptedImage::vSetPixel(uint32_t ulX, uint32_t ulY, uint32_t ulARGB)
{
    if (ulX < m_ulWidth && ulY < m_ulHeight)
        m_vecPixels[static_cast<size_t>(ulY) * m_ulWidth + ulX] = ulARGB;
}

std::shared_ptr<CScriptedImage> CScriptedGraphics::pcAddNamedImage(const std::string& strName, uint32_t ulWidth,
                                                                   uint32_t ulHeight)
{
    auto pcImage = std::make_shared<CScriptedImage>(strName, ulWidth, ulHeight);
    std::lock_guard<std::mutex> cLock(m_cMutex);
    // Adding a name again replaces the entry; whoever holds the earlier image keeps it.
    m_cNamedImages[strName] = pcImage;
    return pcImage;
}

std::shared_ptr<CScriptedImage> CScriptedGraphics::pcAddImageFile(const std::string& strPath, uint32_t ulWidth,
                                                                  uint32_t ulHeight)
{
    auto pcImage = std::make_shared<CScriptedImage>(strPath, ulWidth, ulHeight);
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cImageFiles[strPath] = pcImage;
    return pcImage;
}

std::shared_ptr<CScriptedImage> CScriptedGraphics::pcAddShippedImage(const std::string& strName)
{
    std::ifstream cFile(std::string(QOV_RESOURCES_DIR) + "/images/" + strName + ".svg");
    // A file that does not open reads as empty text, which the search below turns into null.
    const std::string strText{std::istreambuf_iterator<char>(cFile), std::istreambuf_iterator<char>()};
    // The opening tag's own width and height, the size the program renders the picture at.
    static const std::regex cSize(R"re(<svg\b[^>]*?\swidth="(\d+)"\s+height="(\d+)")re");
    std::smatch cMatch;
    // Only whole numbers without a unit match, with height directly after width, so width="24px"
    // gives null too.
    if (!std::regex_search(strText, cMatch, cSize))
        return nullptr;
    return pcAddNamedImage(strName, static_cast<uint32_t>(std::stoul(cMatch[1].str())),
                           static_cast<uint32_t>(std::stoul(cMatch[2].str())));
}

CImageHandle CScriptedGraphics::pcLoadNamedImage(const std::string& strName)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    const auto cFound = m_cNamedImages.find(strName);
    return cFound != m_cNamedImages.end() ? cFound->second : nullptr;
}

CImageHandle CScriptedGraphics::pcLoadImageFile(const std::string& strPath)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    const auto cFound = m_cImageFiles.find(strPath);
    return cFound != m_cImageFiles.end() ? cFound->second : nullptr;
}

int32_t CScriptedGraphics::lMeasureTextHeight(double dBoxWidth, const std::string&, uint32_t ulSize,
                                              const std::string& strText, int32_t lFlags)
{
    if (strText.empty())
        return 0;
    const bool bSingleLine = (lFlags & TEXT_SINGLE_LINE) != 0;
    // Written as a negation so that NaN is caught along with zero and below; the division further
    // down needs a positive width.
    if (!bSingleLine && !(dBoxWidth > 0.0))
        return 0;
    const double dAdvance = ulSize / 2.0;
    double dLines = 0.0;
    std::istringstream cParagraphs(strText);
    // An empty paragraph still counts as one line, while a line break at the very end adds none.
    for (std::string strParagraph; std::getline(cParagraphs, strParagraph);)
        dLines += bSingleLine ? 1.0 : std::max(1.0, std::ceil(strParagraph.size() * dAdvance / dBoxWidth));
    // Ten bytes at size 12 in a box 30 wide: 10 * 6 / 30 = 2 lines of 13, so 26.
    return lSaturatingTrunc<int32_t>(std::ceil(dLines * (static_cast<double>(ulSize) + 1.0)));
}
