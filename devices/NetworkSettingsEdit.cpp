/*
 * Decides whether a device may take a static address, telling the user when it is taken.
 */
#include "devices/NetworkSettingsEdit.h"

#include "core/CCore.h"
#include "core/UserInterfaceBridge.h"

bool bStaticAddressFree(CCore& cCore, const IPv4Address& cAddress, const std::string& strOwnAddress)
{
    const std::string strAddress = std::to_string(cAddress[0]) + "." + std::to_string(cAddress[1]) + "." +
                                   std::to_string(cAddress[2]) + "." + std::to_string(cAddress[3]);
    // The device's own present address passes even when the core counts it as taken, so unchanged
    // settings can be applied.
    if (cCore.bIsAddressAvailable(strAddress) || strAddress == strOwnAddress)
        return true;
    bShowMessageBox("This IP is already taken by a connected device. \nPlease Enter a Unique IP", 0);
    return false;
}
