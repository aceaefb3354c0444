#pragma once

#include "core/CXPRect.h"
#include "platform/CDrawTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class CGraphicsContext;

// Every text is drawn so that its glyphs stay inside its box. Boxes are sized for the face the program was designed
// with, and the face at hand fills them differently: a caption may stand out of its box, wrap into the control below
// it or break inside a word. So a text is measured where it would go, with the context's own font, and placed as its
// flags ask inside what of the box is clear of the controls; when it does not fit there whole it is set smaller, and
// when it still does not it loses its end to an ellipsis.

// A text as it is drawn: its box, size, text and flags after fitting.
struct CFittedText
{
    CDrawRect cBox;
    uint32_t ulSize = 0;
    std::string strText;
    int32_t lFlags = 0;

    bool operator==(const CFittedText&) const = default;
};

// The smallest size a text of ulSize points is set at to make it fit.
uint32_t ulSmallestFittingSize(uint32_t ulSize);

// How the text is drawn so that its glyphs lie inside the box, clear of the keep-out rectangles in force: unchanged
// when they already do (moved by what they stood out of the box when they only stood out); else the box is cut back to
// its largest part clear of those rectangles and moved away from them by what it lost (half the box at most), the text
// moved inside it, wrapped between words, set smaller down to ulSmallestFittingSize, and at last shortened to one line
// ending in an ellipsis.
CFittedText cFitText(CGraphicsContext& cContext, const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                     const std::string& strText, int32_t lFlags);

// While one lives, the texts drawn on this thread keep clear of its rectangles (the controls a panel's captions must
// not run into). A rectangle that holds a text's whole box is the text's own ground and does not count. The latest
// one counts; it must end before the one it follows.
class CTextKeepOut
{
public:
    explicit CTextKeepOut(const std::vector<CXPRect>& vecRects);
    ~CTextKeepOut();
    CTextKeepOut(const CTextKeepOut&) = delete;
    CTextKeepOut& operator=(const CTextKeepOut&) = delete;

    // The rectangles in force on this thread; none outside every keep-out.
    static const std::vector<CDrawRect>& vecInForce();

private:
    std::vector<CDrawRect> m_vecRects;
    const CTextKeepOut* m_pcPrevious;
};
