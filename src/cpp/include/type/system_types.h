// Instrument-wide choices. State files and the front panel carry these numbers: never renumber.
#pragma once

enum TOutputTypeEnum : int { OUTPUT_TYPE_SINGLE, OUTPUT_TYPE_HBW, OUTPUT_TYPE_AMP };

/// Set by the transport of each message: the front panel's channel, USBTMC or VXI-11, the raw socket.
enum TRemoteStatusEnum : int { REMOTE_STATUS_LOCAL, REMOTE_STATUS_REMOTE, REMOTE_STATUS_REMOTE_UNLOCK };

enum TDisplayFormatEnum : int { DISPLAY_FORMAT_BMP, DISPLAY_FORMAT_PNG, DISPLAY_FORMAT_JPG };

enum TPeriodDisplayEnum : int { DISPLAY_FREQUENCY, DISPLAY_PERIOD, DISPLAY_SRATE };

enum TPulseDisplayEnum : int { DISPLAY_WIDTH, DISPLAY_DUTY };

enum TSweepDisplayEnum : int { START_STOP, CENTER_SPAN };

enum TVoltDisplayEnum : int { AMPL_OFFSET, HIGH_LOW };
