#pragma once

#include "devices/CDEQObj.h"
#include "devices/CDeviceMutex.h"
#include "devices/CFilterObj.h"
#include "devices/LinkCopyCategories.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

class CDevice;

// What a device or channel link copies from another device of the same family (TDevice): its current settings
// image and memory information, and each channel's Bypass All EQ state, the family's members pOn (whether on) and
// pBands (the bands it bypassed). The other device fills it under its own mutex, so that no two device mutexes are
// ever held at once.
template <typename TDevice, auto pOn, auto pBands> struct CLinkCopySource
{
    template <auto pMember> using Member = std::remove_cvref_t<decltype(std::declval<TDevice&>().*pMember)>;
    using Image = std::remove_cvref_t<decltype(std::declval<TDevice&>().m_cProcObjs)>;

    std::unique_ptr<Image> pcImage = std::make_unique<Image>();
    std::remove_cvref_t<decltype(std::declval<TDevice&>().m_cMemoryInfo)> cInfo{};
    Member<pOn> aucBypassAll{};
    Member<pBands> aulBypassedBands{};

    // The device's current settings, read under its mutex (the unit's reports change them on the communications
    // thread).
    static CLinkCopySource cRead(TDevice& cDevice)
    {
        CLinkCopySource cSource;
        CDeviceLock cLock(cDevice.m_cMutex);
        *cSource.pcImage = cDevice.m_cProcObjs;
        cSource.cInfo = cDevice.m_cMemoryInfo;
        cSource.aucBypassAll = cDevice.*pOn;
        cSource.aulBypassedBands = cDevice.*pBands;
        return cSource;
    }
    // The copying device's Bypass All EQ states become the source's, every channel's or channel ulTo's that of
    // ulFrom.
    void vTakeBypassInto(TDevice& cDevice) const
    {
        cDevice.*pOn = aucBypassAll;
        cDevice.*pBands = aulBypassedBands;
    }
    void vTakeBypassInto(TDevice& cDevice, uint32_t ulFrom, uint32_t ulTo) const
    {
        (cDevice.*pOn)[ulTo] = aucBypassAll[ulFrom];
        (cDevice.*pBands)[ulTo] = aulBypassedBands[ulFrom];
    }
};

// A device link copy from another device of the same family, never from the device itself: the other device reads
// its TSource under its own mutex, then, under this device's, its Bypass All EQ states become this one's and fnTake
// takes the rest. False, doing nothing, for a device of another family, whose settings do not fit this one's blocks.
template <typename TSource, typename TDevice, typename FTake>
bool bCopyFromSameFamily(TDevice& cDevice, CDevice* pcOther, const FTake& fnTake)
{
    auto* pcSame = dynamic_cast<TDevice*>(pcOther);
    if (pcSame == nullptr || pcSame == &cDevice)
        return false;
    const TSource cSource = TSource::cRead(*pcSame);
    CDeviceLock cLock(cDevice.m_cMutex);
    cSource.vTakeBypassInto(cDevice);
    fnTake(cSource);
    return true;
}

// The whole record from cFrom but the fields named, which keep cTo's values: what a pasted or linked device
// leaves of its own memory information.
template <typename Record, typename... Fields>
void vTakeAllBut(Record& cTo, const Record& cFrom, Fields Record::*... pKept)
{
    static_assert(std::is_trivially_copyable_v<Record>);
    const Record cOwn = cTo;
    cTo = cFrom;
    (std::memcpy(&(cTo.*pKept), &(cOwn.*pKept), sizeof(cTo.*pKept)), ...);
}

// A block, or an array of blocks, from another image, maybe another device's: a block whose thresholds carry the
// level offset keeps its own offset and takes the other's levels re-based onto it, any other takes the values as
// they stand.
template <typename Block> void vCopyBlock(Block& cTo, const Block& cFrom)
{
    if constexpr (requires { cTo.vTakeRebased(cFrom); })
        cTo.vTakeRebased(cFrom);
    else
        cTo = cFrom;
}
template <typename Block, std::size_t N> void vCopyBlock(std::array<Block, N>& acTo, const std::array<Block, N>& acFrom)
{
    for (std::size_t ulBlock = 0; ulBlock < N; ++ulBlock)
        vCopyBlock(acTo[ulBlock], acFrom[ulBlock]);
}

// fn(block, like) for each block of an image whose thresholds carry the level offset (compressors, dynamic EQ bands,
// limiters), with the block at the same place in another image of the same kind.
template <typename Image, typename F> void vForEachOffsetBlock(Image& cImage, Image& cLike, const F& fn)
{
    const auto fnEach = [&fn](auto& acBlocks, auto& acLike)
    {
        for (std::size_t ulBlock = 0; ulBlock < acBlocks.size(); ++ulBlock)
            fn(acBlocks[ulBlock], acLike[ulBlock]);
    };
    if constexpr (requires { cImage.m_acInputs; })
    {
        for (std::size_t ulInput = 0; ulInput < cImage.m_acInputs.size(); ++ulInput)
        {
            fn(cImage.m_acInputs[ulInput].m_cCompressor, cLike.m_acInputs[ulInput].m_cCompressor);
            fnEach(cImage.m_acInputs[ulInput].m_acDEQ, cLike.m_acInputs[ulInput].m_acDEQ);
        }
        for (std::size_t ulOutput = 0; ulOutput < cImage.m_acOutputs.size(); ++ulOutput)
            fn(cImage.m_acOutputs[ulOutput].m_cLimiter, cLike.m_acOutputs[ulOutput].m_cLimiter);
    }
    else
    {
        if constexpr (requires { cImage.m_acCompressor; })
            fnEach(cImage.m_acCompressor, cLike.m_acCompressor);
        if constexpr (requires { cImage.m_acDEQ; })
            for (std::size_t ulRow = 0; ulRow < cImage.m_acDEQ.size(); ++ulRow)
                fnEach(cImage.m_acDEQ[ulRow], cLike.m_acDEQ[ulRow]);
        fnEach(cImage.m_acLimiter, cLike.m_acLimiter);
    }
}

// fn(block) for each block of an image whose thresholds carry the level offset.
template <typename Image, typename F> void vForEachOffsetBlock(Image& cImage, const F& fn)
{
    vForEachOffsetBlock(cImage, cImage, [&fn](auto& cBlock, auto&) { fn(cBlock); });
}

// A whole image from another device of the family, whose model may hold its thresholds under other level offsets:
// every block as it stands but those with thresholds, which keep this image's offsets and take the other's levels
// re-based onto them.
template <typename Image> void vTakeImage(Image& cTo, const Image& cFrom)
{
    const auto pcOwn = std::make_unique<Image>(cTo);
    cTo = cFrom;
    vForEachOffsetBlock(cTo, *pcOwn,
                        [](auto& cBlock, auto& cOwn)
                        {
                            cOwn.vTakeRebased(cBlock);
                            cBlock = cOwn;
                        });
}

// What a copy from an image with fewer bands puts in the bands it lacks; a copy within a family never asks.
struct CNoBandDefaults
{
    void operator()(CFilterObj&, uint32_t, bool) const {}
    void operator()(CDEQObj&, uint32_t) const {}
};

// Band defaults made of two callables: (CFilterObj&, uint32_t ulBand, bool bInput) and (CDEQObj&, uint32_t ulBand).
template <typename... F> struct CBandDefaults : F...
{
    using F::operator()...;
};
template <typename... F> CBandDefaults(F...) -> CBandDefaults<F...>;

// Band by band as far as the source has them; the rest take the defaults (fnDefault(band, index, args...)).
template <typename Band, std::size_t To, std::size_t From, typename FDefault, typename... Args>
void vCopyBands(std::array<Band, To>& acTo, const std::array<Band, From>& acFrom, const FDefault& fnDefault,
                Args... args)
{
    for (std::size_t ulBand = 0; ulBand < To; ++ulBand)
        if (ulBand < From)
            vCopyBlock(acTo[ulBand], acFrom[ulBand]);
        else
            fnDefault(acTo[ulBand], static_cast<uint32_t>(ulBand), args...);
}

// One input's blocks of the categories given (LinkCopyCategories), from an image of the same family or of one
// whose blocks fit: the graphic EQ only between images that both have one.
template <typename ToImage, typename FromImage, typename FDefaults = CNoBandDefaults>
void vCopyInputBlocks(ToImage& cTo, uint32_t ulTo, const FromImage& cFrom, uint32_t ulFrom, uint32_t ulCategories,
                      FDefaults fnDefaults = {})
{
    using namespace LinkCopyCategories;
    if ((ulCategories & INPUT_GAIN) != 0)
        cTo.m_acChannelGain[ulTo] = cFrom.m_acChannelGain[ulFrom];
    if ((ulCategories & INPUT_DELAY) != 0)
        cTo.m_acDelay[ulTo] = cFrom.m_acDelay[ulFrom];
    if ((ulCategories & INPUT_COMPRESSOR) != 0)
        vCopyBlock(cTo.m_acCompressor[ulTo], cFrom.m_acCompressor[ulFrom]);
    if constexpr (requires { cTo.m_acGEQ[ulTo] = cFrom.m_acGEQ[ulFrom]; })
        if ((ulCategories & INPUT_GEQ) != 0)
            cTo.m_acGEQ[ulTo] = cFrom.m_acGEQ[ulFrom];
    if ((ulCategories & INPUT_EQ) != 0)
    {
        vCopyBands(cTo.m_acInputEQ[ulTo], cFrom.m_acInputEQ[ulFrom], fnDefaults, true);
        cTo.m_acInputFilter[ulTo] = cFrom.m_acInputFilter[ulFrom];
    }
    if ((ulCategories & INPUT_DEQ) != 0)
        vCopyBands(cTo.m_acDEQ[ulTo], cFrom.m_acDEQ[ulFrom], fnDefaults);
}

// One output's blocks (outputs by index, 0 for output 1) of the categories given: the crosspoints into it (and
// the network matrix's, where the images have one), its gains, delay, limiter, EQ with crossover, and its dynamic
// EQ where the images keep one for outputs.
template <typename ToImage, typename FromImage, typename FDefaults = CNoBandDefaults>
void vCopyOutputBlocks(ToImage& cTo, uint32_t ulTo, const FromImage& cFrom, uint32_t ulFrom, uint32_t ulCategories,
                       FDefaults fnDefaults = {})
{
    using namespace LinkCopyCategories;
    const uint32_t ulToChannel = ToImage::NUM_INPUTS + ulTo;
    const uint32_t ulFromChannel = FromImage::NUM_INPUTS + ulFrom;
    if ((ulCategories & OUTPUT_CROSSPOINTS) != 0)
    {
        for (uint32_t ulInput = 0; ulInput < ToImage::NUM_INPUTS; ++ulInput)
            cTo.m_acMatrixGain[ulInput][ulTo] = cFrom.m_acMatrixGain[ulInput][ulFrom];
        if constexpr (requires { cTo.m_acNetworkMatrixGain = cFrom.m_acNetworkMatrixGain; })
            for (std::size_t ulInput = 0; ulInput < cTo.m_acNetworkMatrixGain.size(); ++ulInput)
                cTo.m_acNetworkMatrixGain[ulInput][ulTo] = cFrom.m_acNetworkMatrixGain[ulInput][ulFrom];
    }
    if ((ulCategories & OUTPUT_GAIN) != 0)
    {
        cTo.m_acChannelGain[ulToChannel] = cFrom.m_acChannelGain[ulFromChannel];
        if constexpr (requires { cTo.m_acOutputGain2 = cFrom.m_acOutputGain2; })
            cTo.m_acOutputGain2[ulTo] = cFrom.m_acOutputGain2[ulFrom];
    }
    if ((ulCategories & OUTPUT_DELAY) != 0)
        cTo.m_acDelay[ulToChannel] = cFrom.m_acDelay[ulFromChannel];
    if ((ulCategories & OUTPUT_LIMITER) != 0)
        vCopyBlock(cTo.m_acLimiter[ulTo], cFrom.m_acLimiter[ulFrom]);
    if ((ulCategories & OUTPUT_EQ) != 0)
    {
        vCopyBands(cTo.m_acOutputEQ[ulTo], cFrom.m_acOutputEQ[ulFrom], fnDefaults, false);
        cTo.m_acHighPass[ulTo] = cFrom.m_acHighPass[ulFrom];
        cTo.m_acLowPass[ulTo] = cFrom.m_acLowPass[ulFrom];
    }
    constexpr std::size_t ulDEQChannels = std::tuple_size_v<decltype(ToImage::m_acDEQ)>;
    if constexpr (ulDEQChannels > ToImage::NUM_INPUTS)
        if ((ulCategories & OUTPUT_DEQ) != 0)
            vCopyBlock(cTo.m_acDEQ[ulToChannel], cFrom.m_acDEQ[ulFromChannel]);
}
