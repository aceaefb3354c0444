#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <sstream>
#include <string>

// Where two images differ inside the area: how many pixels, and the first of them; empty when none does.
inline std::string strImageDifference(const QImage& cShown, const QImage& cExpected, const QRect& cArea)
{
    int iCount = 0;
    std::ostringstream cFirst;
    for (int iY = cArea.top(); iY <= cArea.bottom(); ++iY)
        for (int iX = cArea.left(); iX <= cArea.right(); ++iX)
            if (cShown.pixel(iX, iY) != cExpected.pixel(iX, iY) && iCount++ == 0)
                cFirst << " first at (" << iX << ", " << iY << "): " << cShown.pixelColor(iX, iY).name().toStdString()
                       << " instead of " << cExpected.pixelColor(iX, iY).name().toStdString();
    return iCount == 0 ? std::string() : std::to_string(iCount) + " pixels differ," + cFirst.str();
}
