#pragma once

#include <cstdint>
#include <memory>

// A decoded image of the window system. Immutable, so one image may be shared by several owners and threads.
class CPlatformImage
{
public:
    virtual ~CPlatformImage() = default;

    virtual uint32_t ulGetWidth() const = 0; // pixels
    virtual uint32_t ulGetHeight() const = 0;
    // The pixel at column ulX, row ulY counted from the top, as 0xAARRGGBB; 0 outside the image.
    virtual uint32_t ulGetPixel(uint32_t ulX, uint32_t ulY) const = 0;
};

using CImageHandle = std::shared_ptr<const CPlatformImage>;
