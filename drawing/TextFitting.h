#pragma once

#include "core/CXPRect.h"
#include "platform/CDrawTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CGraphicsContext;

// Every text is drawn so that its glyphs stay inside its box. Boxes are sized for the face the program was designed
// with, and the face at hand fills them differently: a caption may stand out of its box, wrap into the control below
// it or not fit at all. So a text is measured where it would go, with the context's own font, and placed as its flags
// ask inside what of the box is clear of the controls and of the texts drawn before it; when it does not fit there
// whole it takes the free room of its line, a text whose first word finds no room there also the free room a little
// higher or lower, and then it is set smaller; when it still does not fit it takes that room at any size, a control's
// own caption then room past its box whole, and at last it loses its last words to an ellipsis. A word is never
// broken: a text whose first word fits nowhere near its box is drawn whole past it, in the nearest free room of the
// panel, and only a text with no such room anywhere is cut, between two of its glyphs.

// A text as it is drawn: its box, size, text and flags after fitting, and where its glyphs lie.
struct CFittedText
{
    CDrawRect cBox;
    uint32_t ulSize = 0;
    std::string strText;
    int32_t lFlags = 0;
    // The box around the glyphs; empty when the context tells no outline.
    CDrawRect cGlyphs;
    // It fits nowhere near its box: drawn past its room (a control's own caption whole, on one line or on lines of
    // whole words, else its first word on one line), or cut where there is no room at all.
    bool bCrowded = false;

    bool operator==(const CFittedText&) const = default;
};

// The smallest size a text of ulSize points is set at to make it fit.
uint32_t ulSmallestFittingSize(uint32_t ulSize);

// How the text is drawn so that its glyphs lie inside the box, clear of the keep-out rectangles and texts in force and
// a pixel off the rectangles' edges: unchanged when they already do (moved by what they stood out of the box when they
// only stood out). A control's own caption on its face that a control or text crosses there takes the face's largest
// part clear of them, from its size down; it is then laid out in its box as the control has it, set smaller there
// before it goes past it, and one on its face never leaves the face, drawn there at last whatever crosses it. Else,
// from its size down to ulSmallestFittingSize, as given or wrapped between words: in the box cut back to its largest
// part clear of those rectangles and moved away from them by what it lost (half the box at most), or spread along its
// line into the free room of the keep-out in force (CTextKeepOut); and where not even its first word finds room on its
// line, in the same room of the line a point higher or lower at a time, as far as its box is high. Then in that room at
// any size; a control's own caption then whole past its box (below), on one line at the smallest size, else on lines of
// whole words no wider than its widest word, from its size down. Then shortened to one line of its first words and an
// ellipsis, or its first word alone. When not even its first word fits, that word is drawn whole on one line in the
// nearest free room of the panel, no further along its line than its box is wide and at most twice its box's height
// above or below it (lines of a caption together reach as far as one line of it); with no such room it is cut between
// two glyphs, to what of it fits its box. A fit the context's measure tells others alike by (CGraphicsContext::
// ullTextMeasure) is kept for the same text, box, size and flags under a keep-out that holds the same, and drawn so
// again without a search.
CFittedText cFitText(CGraphicsContext& cContext, const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                     const std::string& strText, int32_t lFlags);

// A text a user or a unit names (a rack, device, channel, module, preset or storage device) has no room but its box:
// fitted there as cFitText fits a text in its box, set smaller, wrapped or shortened to its first words and an
// ellipsis, and where even that does not fit, cut after the last of its glyphs that ends inside the box. It is never
// drawn past its box, however long the name.
CFittedText cFitName(CGraphicsContext& cContext, const CDrawRect& cBox, const std::string& strFace, uint32_t ulSize,
                     const std::string& strText, int32_t lFlags);

// A name a user or a unit gives, written upwards (turned 270 degrees) from the anchor, as names stand over the columns
// of a list. Its room is its column, from the column's bottom up to the first control or text drawn before it under
// the keep-out in force that stands in the column above the anchor (and inside the keep-out's bounds), else to the
// column's top. It keeps its size where its glyphs lie in that room; else it is set smaller, down to
// ulSmallestFittingSize, and at last cut after its last character whose glyphs end inside the room (crowded). The fit
// answers the room as its box, no flags, and the turned glyphs (empty when the context tells no outline); it is kept
// as cFitText keeps a fit, and its glyphs are added to the keep-out's texts.
CFittedText cFitNameUpwards(CGraphicsContext& cContext, const CDrawPoint& cAnchor, const CDrawRect& cColumn,
                            const std::string& strFace, uint32_t ulSize, const std::string& strName);

// While one lives, the texts drawn on this thread keep clear of its rectangles (the controls a panel's captions must
// not run into), a pixel off their edges, and of each other: no glyph of a text meets one drawn before it. A rectangle
// that holds a text's whole box is the text's own ground and does not count. The latest one counts; it must end before
// the one it follows.
//
// With bounds (the panel's), texts stay inside them, and a text that does not fit its box may spread along its line
// into the room inside the bounds that neither a rectangle nor a text drawn before it under this keep-out takes: as its
// flags place it (a left-aligned text to the right, a right-aligned one to the left, a centred one to both sides) and
// moved back along the line as far as it must. A text whose box lies wholly outside the bounds (scrolled out of the
// view) is drawn as given. With an owner as well (the control whose own caption is drawn), the caption is laid out in
// its box as the control has it while it stays inside the bounds, and the rectangles only bound where it goes
// otherwise: a centred one on the owner's line goes beside the owner rather than across it (above or below it, where
// neither side has room, it spreads as any text), a left- or right-aligned one only grows away from it. With a face
// as well (what of the owner its caption may lie on but never covers: a button's face, a check box's box), the caption
// lies wholly on the face or wholly off it.
class CTextKeepOut
{
public:
    explicit CTextKeepOut(const std::vector<CXPRect>& vecRects);
    CTextKeepOut(const std::vector<CXPRect>& vecRects, const CXPRect& cBounds);
    CTextKeepOut(const std::vector<CXPRect>& vecRects, const CXPRect& cBounds, const CXPRect& cOwner,
                 const std::optional<CXPRect>& oFace = std::nullopt);
    ~CTextKeepOut();
    CTextKeepOut(const CTextKeepOut&) = delete;
    CTextKeepOut& operator=(const CTextKeepOut&) = delete;

    // The one in force on this thread; null outside every keep-out.
    static const CTextKeepOut* pcInForce();

    const std::vector<CDrawRect>& vecRects() const { return m_vecRects; }
    const std::optional<CDrawRect>& oBounds() const { return m_oBounds; }
    const std::optional<CDrawRect>& oOwner() const { return m_oOwner; }
    const std::optional<CDrawRect>& oFace() const { return m_oFace; }
    // The glyphs of the texts drawn under it so far.
    const std::vector<CDrawRect>& vecTexts() const { return m_vecTexts; }
    void vAddText(const CDrawRect& cGlyphs) const;
    // All it holds, its texts so far included, in one number: a text fits alike under two that give the same.
    uint64_t ullDigest() const { return m_ullDigest; }

private:
    void vDigest(const CDrawRect& cRect) const;

    std::vector<CDrawRect> m_vecRects;
    mutable std::vector<CDrawRect> m_vecTexts;
    mutable uint64_t m_ullDigest = 0;
    std::optional<CDrawRect> m_oBounds;
    std::optional<CDrawRect> m_oOwner;
    std::optional<CDrawRect> m_oFace;
    const CTextKeepOut* m_pcPrevious;
};
