#pragma once

#include "devices/ChannelProcObjs.h"

#include <algorithm>
#include <array>
#include <cstdint>

class CXPArchive;

// Every block of a Jux device's settings: 8 inputs and 8 outputs, channels numbered inputs first, with a local
// matrix from the inputs and a network matrix from 8 network inputs. A device keeps one for its current
// settings and one per preset; files, presets and the clipboard copy it by value.
class JuxProcObjs : public ChannelProcObjs<8, 8, 8, 16, 2, false>
{
public:
    static constexpr uint32_t NUM_NETWORK_INPUTS = 8;

    // Archive form: uint32 version 1; per channel its gain and delay; per input its EQ bands, input filter,
    // dynamic EQ bands and compressor; per output its EQ bands, high-pass, low-pass, second gain, limiter, the
    // local matrix gains from each input and the network matrix gains from each network input. Meters are not
    // written. Loading any other version reads nothing more.
    void vSerialise(CXPArchive& cArchive);
    // The locks of the second output gains and the network matrix go too.
    void vClearLocks();
    // Any block of the outputs carries a lock, their second gains included.
    bool bHasLockedParameters() const
    {
        return ChannelProcObjs::bHasLockedParameters() ||
               std::any_of(m_acOutputGain2.begin(), m_acOutputGain2.end(),
                           [](const CGainObj& cGain) { return cGain.ucGetLockByte() != 0; });
    }
    // Every block of the inputs and outputs holds values in its ranges; the matrices are not checked.
    bool bIsValid() const { return ChannelProcObjs::bIsValid() && bAllValid(m_acOutputGain2); }
    void vHoldToRanges()
    {
        ChannelProcObjs::vHoldToRanges();
        bHoldBlocksToRanges(m_acOutputGain2, m_acNetworkMatrixGain);
    }

    std::array<CGainObj, NUM_OUTPUTS> m_acOutputGain2;
    std::array<CMeterObj, NUM_INPUTS> m_acCompressorMeter;
    std::array<CMeterObj, NUM_OUTPUTS> m_acLimiterMeter;
    // [network input][output].
    std::array<std::array<CGainObj, NUM_OUTPUTS>, NUM_NETWORK_INPUTS> m_acNetworkMatrixGain;
};
