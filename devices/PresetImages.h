#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

// The stored-preset images (or other per-preset records) of a device. A fresh device's presets all hold one default
// image (the first ulDefaultSlots) or a blank one (the rest), or each its own default of a table, and most of them
// are never touched: a slot keeps an image of its own only from its first write access on, and reads as its
// default until then. The defaults are shared, by every device of a model.
template <typename T, size_t N> class CPresetImages
{
public:
    // Every slot reads as blank until a default is given.
    CPresetImages() = default;

    // Every slot drops its own image and reads as the default (the first ulDefaultSlots) or blank again.
    void vReset(std::shared_ptr<const T> pcDefault, size_t ulDefaultSlots)
    {
        m_pcDefault = std::move(pcDefault);
        m_ulDefaultSlots = m_pcDefault ? ulDefaultSlots : 0;
        m_bDefaultPerSlot = false;
        vDropOwn();
    }

    // Every slot drops its own image and reads as its entry of the table.
    void vReset(const std::shared_ptr<const std::array<T, N>>& pcDefaults)
    {
        m_pcDefault = std::shared_ptr<const T>(pcDefaults, pcDefaults->data());
        m_ulDefaultSlots = N;
        m_bDefaultPerSlot = true;
        vDropOwn();
    }

    // Called on a slot's image when the slot first gets one of its own, to tie it to what is kept beside it.
    void vSetOwnHook(std::function<void(size_t, T&)> fnHook) { m_fnOwnHook = std::move(fnHook); }

    static constexpr size_t size() { return N; }

    const T& operator[](size_t ulSlot) const
    {
        if (m_apcImages[ulSlot])
            return *m_apcImages[ulSlot];
        static const T s_cBlank = T();
        if (ulSlot >= m_ulDefaultSlots)
            return s_cBlank;
        return m_bDefaultPerSlot ? m_pcDefault.get()[ulSlot] : *m_pcDefault;
    }

    T& operator[](size_t ulSlot) { return cOwn(ulSlot); }

    // The slot's own image, made from what it reads as when it has none yet.
    T& cOwn(size_t ulSlot)
    {
        std::unique_ptr<T>& pcImage = m_apcImages[ulSlot];
        if (!pcImage)
        {
            pcImage = std::make_unique<T>(std::as_const(*this)[ulSlot]);
            if (m_fnOwnHook)
                m_fnOwnHook(ulSlot, *pcImage);
        }
        return *pcImage;
    }

    // Each slot that has an image of its own, with its index.
    template <typename F> void vForEachOwn(F fnVisit)
    {
        for (size_t ulSlot = 0; ulSlot < N; ++ulSlot)
            if (m_apcImages[ulSlot])
                fnVisit(ulSlot, *m_apcImages[ulSlot]);
    }

    const T& at(size_t ulSlot) const
    {
        if (ulSlot >= N)
            throw std::out_of_range("preset slot");
        return (*this)[ulSlot];
    }

    T& at(size_t ulSlot)
    {
        if (ulSlot >= N)
            throw std::out_of_range("preset slot");
        return (*this)[ulSlot];
    }

private:
    void vDropOwn()
    {
        for (std::unique_ptr<T>& pcImage : m_apcImages)
            pcImage.reset();
    }

    std::shared_ptr<const T> m_pcDefault;
    size_t m_ulDefaultSlots = 0;
    bool m_bDefaultPerSlot = false;
    std::array<std::unique_ptr<T>, N> m_apcImages;
    std::function<void(size_t, T&)> m_fnOwnHook;
};

// Every slot reads as one image that fnDefault sets, and every memory information is the one it sets beside it.
template <typename T, size_t N, typename TInfo, size_t M, typename F>
void vDefaultAll(CPresetImages<T, N>& cImages, std::array<TInfo, M>& acInfo, F fnDefault)
{
    auto pcDefault = std::make_unique<T>();
    fnDefault(*pcDefault, acInfo[0]);
    acInfo.fill(acInfo[0]);
    cImages.vReset(std::move(pcDefault), N);
}
