#pragma once

#include "controls/CComboBoxControl.h"

// The remote-file editor's choice of storage device: the item values are device ids, and beside each name a
// dot shows that the device holds a remote file with users or pages, a padlock that the file is locked.
class CRemoteDeviceComboBoxControl : public CComboBoxControl
{
public:
    using CComboBoxControl::CComboBoxControl;

    void vDrawItemText(CGraphicsContext& cContext, uint32_t ulItem, const CXPRect& cRect,
                       const CXPColour& cColour) override;
};
