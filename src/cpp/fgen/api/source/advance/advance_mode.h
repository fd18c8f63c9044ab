// The steps that the commands share when they take a channel into the advanced mode or out of it, and when they form
// and release the IQ pair of a card. The partner is the channel on the card's other output.
#pragma once

#include "include/type/api_types.h"

#include <initializer_list>

class CApiSource;

/// True, with a warning on the front panel, for the Q channel of a pair: its mode belongs to the I channel.
bool refusesAsIqPartner(const CApiSource& source);

/// Builds and loads the stored kind, once, whatever the channel's memory held. Does not form an IQ pair.
void loadSelectedKind(CApiSource& source);

/// Sets the amplitude again, which checks it against the present mode and kind. Returns what it was before.
s64 reapplyAmplitude(CApiSource& source);

/// The same, and the partner gets that amplitude too.
void reapplyPairAmplitude(CApiSource& source);

/// After the switch to the advanced mode: a peak-to-peak unit, and the amplitude again, on both channels of a pair.
void settleAdvancedAmplitude(CApiSource& source);

/// Keeps the partner's mode and kind for handBackIqPartner(). Only for a pair that is not formed yet.
void rememberIqPartner(const CApiSource& source);

/// Switches the partner's output off, sets both loads to 50 ohms and puts the partner into the IQ kind.
void takeIqPartner(const CApiSource& source);

void enableSyncPolarityMenus(std::initializer_list<int> channels, bool enabled = true);

/// Ends the IQ modulation that `source` leads and gives the partner back its mode and kind. If that mode is not the
/// advanced one, the sync polarity menus of `menuChannels` are enabled.
void handBackIqPartner(CApiSource& source, std::initializer_list<int> menuChannels);
