#pragma once

#include "devices/CDevice.h"

#include <functional>
#include <type_traits>
#include <utility>

// CDevice::vRunAfterRelease for work on a device of one kind; dropped when the id names another kind by then.
template <typename TDevice>
void vRunAfterReleaseAs(TDevice& cDevice, std::type_identity_t<std::function<void(TDevice&)>> fnWork)
{
    static_cast<CDevice&>(cDevice).vRunAfterRelease(
        [fnWork = std::move(fnWork)](CDevice& cFound)
        {
            if (auto* pcFound = dynamic_cast<TDevice*>(&cFound))
                fnWork(*pcFound);
        });
}
