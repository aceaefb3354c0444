#pragma once

#include "support/ByteBuilder.h"

#include <string>

// Pieces of the wall-panel file forms, laid out by hand.
inline CByteBuilder& cAddText(CByteBuilder& cBytes, const std::string& strText)
{
    return cBytes.cAddInt32(static_cast<int64_t>(strText.size())).cAddChars(strText);
}

inline CByteBuilder& cAddMAC(CByteBuilder& cBytes, uint8_t ucLast)
{
    return cBytes.cAddInt32(1).cAddBytes({0x00, 0x1B, 0x50, 0x00, 0x00, ucLast});
}

// MAC, then type code, object code, channel, index, state and device id.
inline CByteBuilder& cAddGain(CByteBuilder& cBytes, uint8_t ucLast, int32_t lChannel, int32_t lDeviceID)
{
    return cAddMAC(cBytes, ucLast)
        .cAddInt32(201)
        .cAddInt32(0)
        .cAddInt32(lChannel)
        .cAddInt32(0)
        .cAddInt32(0)
        .cAddInt32(lDeviceID);
}

// Version 1, name and colour 0xAARRGGBB as its four bytes.
inline CByteBuilder& cAddItemBase(CByteBuilder& cBytes, const std::string& strName)
{
    cAddText(cBytes.cAddInt32(1), strName);
    return cBytes.cAddInt32(1).cAddBytes({0xFF, 0x10, 0x20, 0x30});
}
