// The attribute cache. It is split into families, one for each unit of the driver; a family keeps a record for each
// output of each registered card, and a record holds a cell for each attribute.
#pragma once

#include "fgen/dev/dev_enum.h"
#include "fgen/ivifgen/driver_status.h"

#include <array>
#include <optional>

/// The output that a record or a cell belongs to. Every record derives from it.
struct DrvChannel {
    int card = 0;
    int channel = 0;
};

/// A cell: the value that was last written through the adapter `Write(card, channel, value, extra...)`. What reaches
/// the hardware by another route is not seen here.
template <class T, auto Write>
class TDrvstruGenericData {
public:
    constexpr TDrvstruGenericData(DrvChannel owner, T initial = {}) : m_owner(owner), m_value(initial) {}

    T value() const { return m_value; }

    /// Writes, whatever the cache holds.
    void write(T value, auto... extra) {
        Write(m_owner.card, m_owner.channel, value, extra...);
        m_value = value;
    }

    /// Writes a value that differs from the cache.
    void update(T value) {
        if (value != m_value)
            write(value);
    }

    /// Changes the cache alone.
    void assume(T value) { m_value = value; }

private:
    DrvChannel m_owner;
    T m_value;
};

template <class TStorage>
class Family {
public:
    /// A card that is registered already keeps its records.
    void add(int card) {
        if (isSubCard(card) && !has(card))
            m_cards[card] = Records{TStorage{{card, DEV_CH1}}, TStorage{{card, DEV_CH2}}};
    }

    int remove(int card) {
        if (!has(card))
            return DRV_FAILED;
        m_cards[card].reset();
        return DRV_OK;
    }

    bool has(int card) const { return isSubCard(card) && m_cards[card]; }

    /// Null for a card that is not registered, or an output that a card does not have.
    TStorage* find(int card, int channel) {
        return has(card) && channel >= 0 && channel < DEV_CHANNEL_COUNT ? &(*m_cards[card])[channel] : nullptr;
    }

    /// Runs `configure` on the record, if there is one.
    int with(int card, int channel, auto configure) {
        TStorage* record = find(card, channel);
        if (!record)
            return DRV_FAILED;
        configure(*record);
        return DRV_OK;
    }

private:
    using Records = std::array<TStorage, DEV_CHANNEL_COUNT>;

    std::array<std::optional<Records>, DEV_CARD_COUNT> m_cards;
};
