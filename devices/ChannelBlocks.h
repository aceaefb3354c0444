#pragma once

#include "core/CControlMessage.h"
#include "devices/CProcObj.h"

#include <cstdint>

// Where a channel binding points in a settings image of inputs, then outputs.
struct ChannelBlockAt
{
    uint32_t ulChannel;
    bool bInput;
    // Counted from the first output; meaningless for an input.
    uint32_t ulOutput;
    uint32_t ulIndex;
    uint32_t ulSubIndex;
};

// The block a channel binding addresses in a family's current image (a ChannelProcObjs): none for a channel outside
// the first ulChannels; under the family's object codes a channel's gain, delay, filter by its band (the family's
// pcGetFilterObj) and level meter, an input's compressor, an output's limiter and its crosspoint from input
// m_lSubIndex, null where the channel has none; for any other object code the family's fnOwn(object, where).
template <class TDevice, class TOwn>
CProcObj* pcChannelBlock(TDevice& cDevice, const CControlBinding& cBinding, uint32_t ulChannels, TOwn fnOwn)
{
    using TImage = decltype(cDevice.m_cProcObjs);
    auto& cImage = cDevice.m_cProcObjs;
    if (cBinding.m_lChannel < 0 || cBinding.m_lChannel >= static_cast<int32_t>(ulChannels))
        return nullptr;
    const auto ulChannel = static_cast<uint32_t>(cBinding.m_lChannel);
    const ChannelBlockAt cAt{ulChannel, ulChannel < TImage::NUM_INPUTS, ulChannel - TImage::NUM_INPUTS,
                             static_cast<uint32_t>(cBinding.m_lIndex), static_cast<uint32_t>(cBinding.m_lSubIndex)};
    switch (cBinding.m_lObject)
    {
    case TDevice::OBJECT_GAIN:
        return &cImage.m_acChannelGain[ulChannel];
    case TDevice::OBJECT_MATRIX:
        return !cAt.bInput && cAt.ulSubIndex < TImage::NUM_INPUTS ? &cImage.m_acMatrixGain[cAt.ulSubIndex][cAt.ulOutput]
                                                                  : nullptr;
    case TDevice::OBJECT_DELAY:
        return &cImage.m_acDelay[ulChannel];
    case TDevice::OBJECT_FILTER:
        return cDevice.pcGetFilterObj(ulChannel, cAt.ulIndex);
    case TDevice::OBJECT_LIMITER:
        return cAt.bInput ? nullptr : &cImage.m_acLimiter[cAt.ulOutput];
    case TDevice::OBJECT_COMPRESSOR:
        return cAt.bInput ? &cImage.m_acCompressor[ulChannel] : nullptr;
    case TDevice::OBJECT_LEVEL_METER:
        return &cImage.m_acLevelMeter[ulChannel];
    default:
        return fnOwn(cBinding.m_lObject, cAt);
    }
}
