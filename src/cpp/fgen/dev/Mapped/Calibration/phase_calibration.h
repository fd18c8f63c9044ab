// Aligns the cards: measures how late the sync signal reaches each slot and delays the others to match the latest.
// Delays are in ps. Every slot is measured and programmed, whether or not it holds a card.
#pragma once

#include "fgen/dev/dev_enum.h"

#include <array>
#include <span>

/// Programs whole coarse steps into both channels and the rest into the card's DAC.
/// `cardCount` is 4, or 2 for cards in the last two slots; any other count gives every slot the delay 0.
void DevPhaseCal_v3(u32 cardCount, std::span<const s32, DEV_CARD_COUNT> corrections);

/// Programs only the first channel's coarse steps, and returns the rest.
void DevPhaseCal_v2(u32 cardCount, std::span<u32, DEV_CARD_COUNT> fineDelays);

/// The delay that the last DevPhaseCal_v3 gave each card.
std::array<s32, DEV_CARD_COUNT> GetTimeDly();

// Delay settings of the first card's clock chip
void DevFixedDigitalDelay();
void DevDynamicDigitalDelay();
