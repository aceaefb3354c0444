#pragma once

#include "devices/CDevice.h"

// The direct base of every device family.
class CDSPDevice : public CDevice
{
public:
    using CDevice::CDevice;
};
