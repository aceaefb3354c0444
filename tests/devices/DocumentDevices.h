#pragma once

#include "core/CCore.h"
#include "devices/CDevice.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

// A device of the type code, made by the core's factory as a menu entry makes it and added to the core's document.
inline CDevice& cAddToDocument(CCore& cCore, uint32_t ulType)
{
    std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDevice(ulType, 0, "", "");
    EXPECT_NE(pcDevice, nullptr) << ulType;
    CDevice& cDevice = *pcDevice;
    cCore.vAddDevice(std::move(pcDevice), 0, false);
    return cDevice;
}
