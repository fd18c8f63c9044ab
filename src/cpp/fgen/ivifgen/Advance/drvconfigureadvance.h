#pragma once

/// Chooses the input that external modulation comes from: port 0, or the other for any other value.
int IviFgen_ConfigureAdvExtModulationMode(int card, int channel, int port);
