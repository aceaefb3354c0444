#pragma once

#include <cstdint>
#include <map>
#include <memory>

// What every device of a model starts from (its default settings image, its presets' memory information), worked
// out by the first device of the model and shared read-only by all of them until the last one goes. A device
// edits a copy of its own. Devices are made and destroyed on the main thread only.
template <typename T, typename F> std::shared_ptr<const T> pcModelDefaults(uint32_t ulModel, F fnMake)
{
    static std::map<uint32_t, std::weak_ptr<const T>> s_mapDefaults;
    std::weak_ptr<const T>& pcKept = s_mapDefaults[ulModel];
    std::shared_ptr<const T> pcDefaults = pcKept.lock();
    if (!pcDefaults)
    {
        auto pcMade = std::make_shared<T>();
        fnMake(*pcMade);
        pcDefaults = std::move(pcMade);
        pcKept = pcDefaults;
    }
    return pcDefaults;
}

// A part of the model's defaults, keeping all of them alive.
template <typename TPart, typename T>
std::shared_ptr<const TPart> pcDefaultsPart(const std::shared_ptr<const T>& pcDefaults, const TPart& cPart)
{
    return std::shared_ptr<const TPart>(pcDefaults, &cPart);
}
