#pragma once

#include "platform/CDrawTypes.h"

#include <cstddef>
#include <vector>

// What a graphics context keeps between calls until it is changed or restored.
struct CGraphicsState
{
    CDrawColour cFillColour;
    CDrawColour cStrokeColour;
    double dLineWidth = 1.0;
    ELineCap eLineCap = ELineCap::Flat;
    ELineJoin eLineJoin = ELineJoin::Miter;
    double dDashPhase = 0.0;
    std::vector<double> vecDashLengths; // empty: solid lines

    bool operator==(const CGraphicsState&) const = default;
};

// The current state and the states saved under it.
class CGraphicsStateStack
{
public:
    CGraphicsState& cCurrent() { return m_cCurrent; }
    const CGraphicsState& cCurrent() const { return m_cCurrent; }

    void vSave() { m_vecSaved.push_back(m_cCurrent); }
    // Returns false, changing nothing, when no state is saved.
    bool bRestore();
    size_t ulSavedCount() const { return m_vecSaved.size(); }

private:
    CGraphicsState m_cCurrent;
    std::vector<CGraphicsState> m_vecSaved;
};
