// How the registers of a healthy board answer. The addresses are spelled out here, apart from the device layer's
// register map, so that a mistake in one shows against the other.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace simulation {

/// A sparse register file: what is not modelled stores and echoes.
class Board {
public:
    virtual ~Board() = default;

    std::uint32_t read(std::uint32_t address) const;
    void write(std::uint32_t address, std::uint32_t value);
    void force(std::uint32_t address, std::optional<std::uint32_t> value);

protected:
    std::uint32_t stored(std::uint32_t address) const;

    /// The link end at `block` comes out of power-up calibrated.
    void addLinkEnd(std::uint32_t block);
    std::uint32_t linkStatus(std::uint32_t block) const;

private:
    /// What a register of this kind of board reads, unless it only echoes.
    virtual std::optional<std::uint32_t> answer(std::uint32_t address) const = 0;
    virtual void written(std::uint32_t /*address*/, std::uint32_t /*value*/) {}

    std::unordered_map<std::uint32_t, std::uint32_t> m_registers;
    std::unordered_map<std::uint32_t, std::uint32_t> m_forced;
};

class MainBoard final : public Board {
public:
    static constexpr std::uint32_t CARD_SELECT = 0x0400014C;

    MainBoard();

private:
    std::optional<std::uint32_t> answer(std::uint32_t address) const override;
};

class Card final : public Board {
public:
    Card();

    std::uint16_t chipRegister(std::uint32_t bridge, unsigned number) const;
    void flagCrcError() { m_crcError = true; }
    void setErrorTaps(std::uint32_t taps) { m_errorTaps = taps; }

private:
    struct Chip {
        std::array<std::uint16_t, 128> registers{};
        std::uint16_t lastRead = 0;
    };

    std::optional<std::uint32_t> answer(std::uint32_t address) const override;
    std::optional<std::uint32_t> answerLink(std::uint32_t block, std::uint32_t offset) const;
    void written(std::uint32_t address, std::uint32_t value) override;

    std::unordered_map<std::uint32_t, Chip> m_chips; ///< by the bridge's address register
    std::uint32_t m_errorTaps = 0xF000000F;
    bool m_crcError = false;
};

} // namespace simulation
