#pragma once

#include <array>
#include <cstdint>
#include <numbers>

// One section of a crossover chain: second order with the damping a1, or first order when a1 is 0; its
// frequency is the filter's divided (high-pass) or multiplied (low-pass) by k.
struct CCrossoverSection
{
    double dA1;
    double dK;
};

struct CCrossoverChain
{
    uint32_t ulCount;
    std::array<CCrossoverSection, 4> acSections;
};

// The chains of the crossover types 100..111 (high-pass) and 200..211 (low-pass), in code order.
inline constexpr std::array<CCrossoverChain, 12> CROSSOVER_CHAINS = {{
    {1, {{{0.0, 1.0}}}},
    {1, {{{std::numbers::sqrt3, 1.2736}}}},
    {1, {{{std::numbers::sqrt2, 1.0}}}},
    {2, {{{0.0, 1.0}, {0.0, 1.0}}}},
    {2, {{{1.447, 1.4524}, {0.0, 1.327}}}},
    {2, {{{1.0, 1.0}, {0.0, 1.0}}}},
    {2, {{{1.916, 1.4192}, {1.241, 1.5912}}}},
    {2, {{{1.8477590650225735, 1.0}, {0.7653668647301795, 1.0}}}},
    {2, {{{std::numbers::sqrt2, 1.0}, {std::numbers::sqrt2, 1.0}}}},
    {4, {{{1.9763, 1.7837}, {1.787, 1.8376}, {1.4067, 1.9591}, {0.8158, 2.1953}}}},
    {4, {{{1.9615705608064609, 1.0}, {1.6629392246050905, 1.0}, {1.1111404660392046, 1.0}, {0.3901806440322566, 1.0}}}},
    {4, {{{1.8477590650225735, 1.0}, {1.8477590650225735, 1.0}, {0.7653668647301795, 1.0}, {0.7653668647301795, 1.0}}}},
}};
