#include "controls/SharedImages.h"

#include "panels/CXPImage.h"

#include <map>
#include <string>

std::shared_ptr<CXPImage> pcSharedImage(const char* pchName)
{
    static std::map<std::string, std::weak_ptr<CXPImage>> s_cImages;
    std::weak_ptr<CXPImage>& pcCached = s_cImages[pchName];
    std::shared_ptr<CXPImage> pcImage = pcCached.lock();
    if (!pcImage)
    {
        pcImage = std::make_shared<CXPImage>(pchName);
        pcCached = pcImage;
    }
    return pcImage;
}
