#pragma once

#include "platform/CTextEditor.h"

#include <memory>

// What a panel needs of the window-system view that hosts it. Main thread only.
class CPanelView
{
public:
    virtual ~CPanelView() = default;

    // Closes the window of its own in which the view shows its panel.
    virtual void vCloseWindow() = 0;
    // Brings the window of its own in which the view shows its panel to the front.
    virtual void vRaiseWindow() = 0;
    // Asks the panel again for the rectangles that meter refreshes redraw on their own.
    virtual void vUpdateMeterLayers() = 0;
    // Opens an in-place text field over the view. Ending the edit (Return, Tab, Escape, a press in the view,
    // the field losing the focus) removes the field and hands the text to the delegate through the
    // main-thread queue.
    virtual void vOpenTextEditor(const CTextEditorRequest& cRequest,
                                 std::shared_ptr<CTextEditorDelegate> pcDelegate) = 0;
};
