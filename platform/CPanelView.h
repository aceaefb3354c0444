#pragma once

// The window-system view that hosts a panel.
class CPanelView
{
public:
    virtual ~CPanelView() = default;

    // Closes the window of its own in which the view shows its panel.
    virtual void vCloseWindow() = 0;
};
