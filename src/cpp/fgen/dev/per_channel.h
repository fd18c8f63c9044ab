// Values that exist once for each board or channel. No card or channel number can index outside them.
#pragma once

#include "fgen/dev/dev_enum.h"

#include <array>
#include <type_traits>

template <class T>
constexpr T ofChannel(int chan, T first, std::type_identity_t<T> second) {
    return chan == DEV_CH1 ? first : second;
}

template <class T>
struct PerChannel {
    T first;
    T second;

    constexpr T& operator[](int chan) { return chan == DEV_CH1 ? first : second; }
    constexpr const T& operator[](int chan) const { return chan == DEV_CH1 ? first : second; }
};

/// Numbers that name no board share a spare entry; the register access refuses them.
template <class T>
class PerCard {
public:
    constexpr T& operator[](int card) { return m_entries[isSubCard(card) || card == DEV_CARDX ? card : SPARE]; }

private:
    static constexpr int SPARE = DEV_CARDX + 1;
    std::array<T, SPARE + 1> m_entries{};
};

template <class T>
using PerCardChannel = PerCard<PerChannel<T>>;
