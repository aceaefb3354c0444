#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

// A table that many devices read alike (a model's defaults) until one of them edits its own: the first write access
// gives the owner a copy of its own, made from what it read, and the own hook ties that copy to what is kept beside
// it. Reads never copy.
template <typename T> class CCopyOnWrite
{
public:
    // Reads as the shared table again, dropping any copy of its own.
    void vReset(std::shared_ptr<const T> pcShared)
    {
        m_pcShared = std::move(pcShared);
        m_pcOwn.reset();
    }

    void vSetOwnHook(std::function<void(T&)> fnHook) { m_fnOwnHook = std::move(fnHook); }

    const T& cGet() const { return m_pcOwn ? *m_pcOwn : *m_pcShared; }

    T& cOwn()
    {
        if (!m_pcOwn)
        {
            m_pcOwn = std::make_unique<T>(*m_pcShared);
            if (m_fnOwnHook)
                m_fnOwnHook(*m_pcOwn);
        }
        return *m_pcOwn;
    }

    CCopyOnWrite& operator=(const CCopyOnWrite& cOther)
    {
        if (this != &cOther)
            cOwn() = cOther.cGet();
        return *this;
    }

    CCopyOnWrite& operator=(const T& cValue)
    {
        cOwn() = cValue;
        return *this;
    }

    operator const T&() const { return cGet(); }

    decltype(auto) operator[](size_t ulIndex) const { return cGet()[ulIndex]; }
    decltype(auto) operator[](size_t ulIndex) { return cOwn()[ulIndex]; }
    auto begin() const { return cGet().begin(); }
    auto end() const { return cGet().end(); }
    auto begin() { return cOwn().begin(); }
    auto end() { return cOwn().end(); }
    auto data() { return cOwn().data(); }
    static constexpr size_t size() { return std::tuple_size<T>::value; }

private:
    std::shared_ptr<const T> m_pcShared;
    std::unique_ptr<T> m_pcOwn;
    std::function<void(T&)> m_fnOwnHook;
};
