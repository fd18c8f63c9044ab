// Bit fields of registers, and the copies through which control registers are changed one field at a time.
// The fields that overlay one register word are named together in a struct T...Union.
#pragma once

#include "fgen/dev/gl_errno.h"
#include "fgen/dev/per_channel.h"

#include <concepts>

struct Field {
    unsigned lowestBit;
    unsigned width = 1;

    constexpr u32 mask() const { return static_cast<u32>((u64{1} << width) - 1) << lowestBit; }

    /// A word with the low bits of `value` in this field and 0 elsewhere.
    constexpr u32 holding(std::integral auto value) const { return (static_cast<u32>(value) << lowestBit) & mask(); }

    constexpr u32 replacedIn(u32 word, std::integral auto value) const { return (word & ~mask()) | holding(value); }

    constexpr u32 from(u32 word) const { return (word & mask()) >> lowestBit; }
};

/// One register of one board with its copy. The copy keeps a change even when the write fails.
class Shadow {
public:
    Shadow(int card, u32 address, u32& word) : m_card(card), m_address(address), m_word(word) {}

    u32 get(Field field) const { return field.from(m_word); }

    /// Changes the copy only.
    Shadow& set(Field field, s64 value) {
        m_word = field.replacedIn(m_word, value);
        return *this;
    }

    /// Changes a field and writes the whole word.
    TDevStatusEm write(Field field, s64 value) { return set(field, value).write(); }
    TDevStatusEm write() const;

    /// Writes the word with the bit set, then with the bit clear.
    TDevStatusEm pulse(Field bit);

    /// Replaces the copy with what the hardware holds.
    TDevStatusEm load();

private:
    int m_card;
    u32 m_address;
    u32& m_word;
};

/// The copies of one control register, for every board or every channel that has it.
class ShadowRegister {
public:
    /// A register that a board has once.
    constexpr explicit ShadowRegister(u32 address, u32 initial = 0) : m_address{address, address} {
        for (int card = DEV_CARD1; card <= DEV_CARDX; ++card)
            m_words[card].first = initial;
    }

    /// A register that each channel has.
    template <class Table>
    constexpr ShadowRegister(const PerChannel<Table>& tables, u32 Table::*address)
        : m_address{tables.first.*address, tables.second.*address} {}

    Shadow operator()(int card, int chan = DEV_CH1) { return {card, m_address[chan], m_words[card][chan]}; }

private:
    PerChannel<u32> m_address;
    PerCardChannel<u32> m_words;
};

// Registers without a copy

/// Writes `word`, then `idle`.
TDevStatusEm strobeRegister(int card, u32 address, u32 word, u32 idle = 0);

/// Writes bits 0 to 31 of a word that is `width` bits wide, then the rest.
TDevStatusEm writeRegisterPair(int card, u32 lowAddress, u32 highAddress, u64 word, unsigned width = 64);

/// Reads the low half first.
TDevStatusEm readRegisterPair(int card, u32 lowAddress, u32 highAddress, u64& word);

TDevStatusEm readField(int card, u32 address, Field field, u32& value);

/// For polls and for reads whose status nobody needs: 0 when the read fails.
u32 readRegister(int card, u32 address);
