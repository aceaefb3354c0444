#pragma once

#include <cstdint>

// The common root of devices and controls.
class CObjectProperties
{
public:
    virtual void vPropertiesHook() {}
    virtual uint32_t ulPropertiesQuery() { return 0; }
    virtual ~CObjectProperties() = default;
};
