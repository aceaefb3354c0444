#pragma once

#include "panels/CEditorBuilder.h"

#include <cstdint>

class CButtonControl;
class CCheckBoxControl;
class CGraphicsContext;
class CTextControl;

// The system page of a family editor: "Upgrade Firmware" and the lock button, made first, and the network block
// ("Advanced", DHCP, IPv4 address, subnet prefix, "Apply"), made after the family's own controls; how they show
// (the lock caption follows the lock, the firmware button an available update on an online unit, the DHCP box,
// prefix and "Apply" the network editing), where the network block lies, and its painted labels.

struct CSystemPage
{
    CButtonControl* pcUpgradeFirmware = nullptr;
    CButtonControl* pcLock = nullptr;
    CButtonControl* pcAdvanced = nullptr;
    CCheckBoxControl* pcDHCP = nullptr;
    CTextControl* pcIPAddress = nullptr;
    CTextControl* pcSubnet = nullptr;
    CButtonControl* pcApply = nullptr;
};

struct CSystemPageTable
{
    int32_t lUpgradeFirmware;
    int32_t lLock;
    int32_t lAdvanced;
    int32_t lDHCP;
    int32_t lIPAddress;
    int32_t lSubnet;
    int32_t lApply;
    uint32_t ulPages;
};

void vMakeFirmwareAndLock(CEditorBuilder& cBuilder, const CSystemPageTable& cTable, CSystemPage& cPage);
void vMakeNetworkBlock(CEditorBuilder& cBuilder, const CSystemPageTable& cTable, CSystemPage& cPage);

// What the page's state-dependent members show.
struct CSystemPageState
{
    bool bLocked;
    bool bFirmwareOffered;
    bool bNetworkEdit;
};
void vShowSystemPage(const CSystemPage& cPage, bool bShow, const CSystemPageState& cState);
// The IP field at the point, "Advanced" 50 right of it, DHCP and the prefix below, "Apply" under "Advanced".
void vLayoutNetworkBlock(const CSystemPage& cPage, int32_t lLeft, int32_t lTop);
// "IP : ", "DHCP" and "Subnet Mask : " left of their visible controls in white, and the dark boxes behind the
// visible address fields while network editing is on.
void vDrawNetworkLabels(CGraphicsContext& cContext, const CSystemPage& cPage, const CXPRect& cDirty, bool bNetworkEdit);
