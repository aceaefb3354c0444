#include "controls/SharedImages.h"

#include "drawing/CXPImage.h"

#include <map>
#include <string>
#include <string_view>

std::shared_ptr<CXPImage> pcSharedImage(const char* pchName)
{
    static std::map<std::string, std::weak_ptr<CXPImage>, std::less<>> s_cImages;
    auto cFound = s_cImages.find(std::string_view(pchName));
    if (cFound == s_cImages.end())
        cFound = s_cImages.emplace(pchName, std::weak_ptr<CXPImage>()).first;
    std::shared_ptr<CXPImage> pcImage = cFound->second.lock();
    // A load that failed is not handed on: the next holder asks the platform again.
    if (!pcImage || !pcImage->bIsLoaded())
    {
        pcImage = std::make_shared<CXPImage>(pchName);
        cFound->second = pcImage;
    }
    return pcImage;
}
