#pragma once

#include "scpi/scpifunc/command.h"

#include <string_view>

/// The channel that gets the front panel's focus for a name such as "CH2": with a warning, the I channel for the Q
/// channel of a pair. Nothing for a name that the instrument lacks.
std::optional<ApiChan> channelToFocus(Param name);

/// Whether SYSTem:FACTory:ENTer?, sent with `password` as it stands, hands exactly that text to the password check:
/// the message must hold no line feed, the parser must read it as one whole parameter, and it must be short enough to
/// be checked.
bool factoryPasswordCanBeEntered(std::string_view password);
