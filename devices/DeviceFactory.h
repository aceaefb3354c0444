#pragma once

#include "core/CXPString.h"
#include "core/Identifiers.h"

#include <cstdint>
#include <functional>
#include <memory>

class CCore;
class CDevice;

// Builds the object of the family that takes a type code: (core, type code, device id, name, MAC).
using FDeviceBuilder =
    std::function<std::unique_ptr<CDevice>(CCore*, uint32_t, uint32_t, const CXPString&, const MACAddress&)>;

// The device of the family that takes the type code, or null for a code that no family takes. The families'
// table answers unless a builder is installed, which tests do to stand small devices in for the families.
std::unique_ptr<CDevice> pcBuildFamilyDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID,
                                             const CXPString& strName, const MACAddress& cMACAddress);
// An empty builder goes back to the families' table. Main thread only, never while a core reads a document.
void vInstallDeviceBuilder(FDeviceBuilder fnBuilder);
