#pragma once

#include "core/CXPArchive.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

// An output's FIR coefficients, read and written like the array they are. Most outputs run no FIR filter, and a
// table of zeros is 4 kB in every image of every device, so a table that is all zero holds no memory: its first
// write access makes it one of its own, filling it with zeros or loading a non-zero table gives it back.
template <size_t N> class CFIRTaps
{
public:
    using Taps = std::array<int32_t, N>;
    static constexpr size_t BYTES = sizeof(Taps);

    CFIRTaps() = default;
    CFIRTaps(const CFIRTaps& cOther) : m_pcTaps(cOther.m_pcTaps ? std::make_unique<Taps>(*cOther.m_pcTaps) : nullptr) {}
    CFIRTaps(CFIRTaps&&) noexcept = default;
    ~CFIRTaps() = default;

    CFIRTaps& operator=(const CFIRTaps& cOther)
    {
        if (!cOther.m_pcTaps)
            m_pcTaps.reset();
        else if (this != &cOther)
            cOwn() = *cOther.m_pcTaps;
        return *this;
    }
    CFIRTaps& operator=(CFIRTaps&&) noexcept = default;
    CFIRTaps& operator=(const Taps& alTaps)
    {
        cOwn() = alTaps;
        return *this;
    }

    const Taps& cGet() const { return m_pcTaps ? *m_pcTaps : ZERO; }
    operator const Taps&() const { return cGet(); }

    int32_t operator[](size_t ulIndex) const { return cGet()[ulIndex]; }
    int32_t& operator[](size_t ulIndex) { return cOwn()[ulIndex]; }
    const int32_t* data() const { return cGet().data(); }
    int32_t* data() { return cOwn().data(); }
    auto begin() const { return cGet().begin(); }
    auto end() const { return cGet().end(); }
    auto begin() { return cOwn().begin(); }
    auto end() { return cOwn().end(); }
    static constexpr size_t size() { return N; }

    void fill(int32_t lValue)
    {
        if (lValue == 0)
            m_pcTaps.reset();
        else
            cOwn().fill(lValue);
    }

    bool operator==(const CFIRTaps& cOther) const { return cGet() == cOther.cGet(); }

    // The N coefficients as int32, as the array would be.
    bool bSerialise(CXPArchive& cArchive)
    {
        if (cArchive.bIsStoring())
            return cArchive.bWriteBytes(cGet().data(), BYTES);
        if (!cArchive.bIsLoading())
            return false;
        const bool bRead = cArchive.bReadBytes(cOwn().data(), BYTES);
        if (std::all_of(m_pcTaps->begin(), m_pcTaps->end(), [](int32_t lTap) { return lTap == 0; }))
            m_pcTaps.reset();
        return bRead;
    }

private:
    Taps& cOwn()
    {
        if (!m_pcTaps)
            m_pcTaps = std::make_unique<Taps>();
        return *m_pcTaps;
    }

    static inline const Taps ZERO = {};
    std::unique_ptr<Taps> m_pcTaps;
};
