/*
 * Builds the bytes of one channel of a Mok unit by reading each value through the device's
 * parameter interface and appending it in the unit's field order. Channels 0 to 3 take the input
 * layout and return early; higher numbers take the output layout. Small lambdas write the records
 * that both layouts share, so a change to one of them shifts the bytes of both. Either layout
 * comes to 464 bytes, filler zeros included.
 */
#pragma once

#include "devices/mok/CMokDevice.h"
#include "support/ByteBuilder.h"

// A whole channel in the unit's layout, written from a device's settings: thresholds 2200 lower, as the unit
// keeps them.
inline ByteVector vecMokWholeChannel(CMokDevice& cDevice, int32_t lChannel)
{
    auto v = [&](int32_t lObject, int32_t lParameter, int32_t lIndex = 0, int32_t lSubIndex = 0)
    {
        const CControlMessage cValue = cDevice.cGetParameter(CControlMessage(CControlBinding(
            static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel, lObject, lParameter, lIndex, lSubIndex)));
        // A gain message carries its number in m_lValue2 and the other kinds in m_lValue, so the
        // callers below need not know the kind.
        return cValue.m_lValueKind == VALUE_GAIN ? cValue.m_lValue2 : cValue.m_lValue;
    };
    auto fnByte = [&](int32_t lObject, int32_t lParameter, int32_t lIndex = 0)
    { return static_cast<uint8_t>(v(lObject, lParameter, lIndex)); };
    CByteBuilder cBytes;
    auto fnGain = [&](uint8_t ucLock)
    {
        // The shift binds tighter than the OR: parameter 1 lands in bit 0 and parameter 2 in bit
        // 1, so both at 1 give 3.
        cBytes.cAddInt32(v(0, 0)).cAddRepeated(8, 0).cAddByte(static_cast<uint8_t>(v(0, 1) | v(0, 2) << 1));
        cBytes.cAddByte(ucLock).cAddBytes({0, 0});
    };
    auto fnEQ = [&](int32_t lFilter, uint8_t ucLock)
    {
        cBytes.cAddInt32(v(3, 4, lFilter)).cAddInt32(v(3, 2, lFilter)).cAddInt32(v(3, 1, lFilter));
        cBytes.cAddInt32(v(3, 3, lFilter)).cAddByte(fnByte(3, 5, lFilter)).cAddByte(ucLock).cAddBytes({0, 0});
    };
    auto fnCrossover = [&](int32_t lFilter, uint8_t ucLock)
    {
        cBytes.cAddInt32(v(3, 4, lFilter)).cAddInt32(v(3, 2, lFilter));
        cBytes.cAddByte(fnByte(3, 5, lFilter)).cAddByte(ucLock).cAddBytes({0, 0});
    };
    if (lChannel < 4)
    {
        fnGain(0);
        cBytes.cAddInt32(v(5, 0) - 2200).cAddInt32(v(5, 2)).cAddInt32(v(5, 3)).cAddInt32(v(5, 4));
        cBytes.cAddInt32(v(5, 1)).cAddInt32(0);
        for (int32_t lBand = 0; lBand < 3; ++lBand)
        {
            cBytes.cAddInt32(v(6, 4, lBand)).cAddInt32(v(6, 2, lBand)).cAddInt32(v(6, 1, lBand));
            cBytes.cAddInt32(v(6, 3, lBand)).cAddByte(fnByte(6, 11, lBand)).cAddBytes({0, 0, 0});
            cBytes.cAddInt32(v(6, 5, lBand) - 2200).cAddInt32(v(6, 7, lBand)).cAddInt32(v(6, 8, lBand));
            // Parameters 10 and 12 share the last 32-bit word of the band, so their values must
            // use different bits.
            cBytes.cAddInt32(v(6, 9, lBand)).cAddInt32(v(6, 6, lBand)).cAddInt32(v(6, 10, lBand) | v(6, 12, lBand));
        }
        for (int32_t lFilter = 0; lFilter < 8; ++lFilter)
            fnEQ(lFilter, 0);
        fnCrossover(8, 0);
        for (int32_t lBand = 0; lBand < 28; ++lBand)
            cBytes.cAddInt32(v(11, 0, lBand));
        cBytes.cAddByte(fnByte(11, 1)).cAddBytes({0, 0, 0}).cAddInt32(v(2, 0));
        return cBytes;
    }
    // Outputs take their lock bytes from parameter 6 of each object, where the input layout writes
    // 0.
    for (int32_t lFilter = 0; lFilter < 16; ++lFilter)
        fnEQ(lFilter, fnByte(3, 6, lFilter));
    fnCrossover(16, fnByte(3, 6, 16));
    fnCrossover(17, fnByte(3, 6, 17));
    fnGain(fnByte(0, 6));
    cBytes.cAddInt32(v(4, 0) - 2200).cAddInt32(v(4, 1)).cAddInt32(v(4, 2)).cAddInt32(v(4, 3)).cAddInt32(v(4, 4));
    cBytes.cAddInt32(v(4, 5)).cAddByte(fnByte(4, 7)).cAddBytes({0, 0, 0});
    for (int32_t lInput = 0; lInput < 4; ++lInput)
        cBytes.cAddInt32(v(1, 0, 0, lInput))
            .cAddRepeated(8, 0)
            .cAddByte(static_cast<uint8_t>(v(1, 1, 0, lInput)))
            .cAddBytes({0, 0, 0});
    cBytes.cAddInt32(v(2, 0)).cAddInt32(0).cAddByte(fnByte(2, 2)).cAddBytes({0, 0, 0});
    return cBytes;
}
