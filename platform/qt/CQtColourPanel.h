#pragma once

#include <QColor>
#include <QPoint>
#include <cstdint>
#include <functional>

class QColorDialog;

// The application's one colour panel: a chooser that floats beside the windows, opens where it is asked to, and hands
// the colour picked to whoever opened it last as an 0xAARRGGBB word, closing as it does. A click into any
// panel view closes it unanswered. Main thread only.
class CQtColourPanel
{
public:
    using Taker = std::function<void(uint32_t ulARGB)>;

    // Opens the panel with its top left at the screen point, or brings it to the front where it stands; the colour
    // picked goes to fnTake instead of any earlier taker.
    static void vShow(Taker fnTake, const QPoint& cAt);
    // Closes the panel without a colour.
    static void vClose();
    // The panel while it is open, else null.
    static QColorDialog* pcGetOpenPanel();
    // Each component clamped to 0..1 and truncated to a byte, alpha in the top byte.
    static uint32_t ulToARGB(const QColor& cColour);
};
