"""Plays a wave of 600,000 points, then sweeps and bursts a carrier of one's own.

    /usr/bin/python3 docs/examples/arbitrary_wave.py [ADDRESS [PORT]]

The address is 127.0.0.1 and the port 5025, the raw socket, unless given. It needs PyVISA with its Python back end
(Debian's python3-pyvisa-py) and stops at the first step that the instrument does not take.
"""

import math
import sys

import pyvisa

address = sys.argv[1] if len(sys.argv) > 1 else "127.0.0.1"
port = sys.argv[2] if len(sys.argv) > 2 else "5025"
generator = pyvisa.ResourceManager("@py").open_resource(
    f"TCPIP::{address}::{port}::SOCKET", read_termination="\n", timeout=60000
)


def send(*commands):
    """Sends each command, then asks for the errors that it queued on this connection: many refusals queue -109."""
    for command in commands:
        generator.write(command)
        error = generator.query("SYST:ERR?")
        if error != '0,"No error"':
            sys.exit(f"{command}: {error}")


def expect(query, reply):
    answer = generator.query(query).rstrip(" ")  # some replies end in a blank
    if answer != reply:
        sys.exit(f"{query} answered {answer!r}, not {reply!r}")


send("*RST")

# 1. Upload 600,000 codes of 16 bits as three chunks of 200,000: each block of 400,000 bytes stays below the 512,000
#    bytes that one command takes. A list of values in text would take at most 20,478 values a chunk.
POINTS = 600_000
codes = [round(32767 * math.sin(2 * math.pi * i / 1000)) for i in range(POINTS)]
for part, start in ("HEAD", 0), ("CONT", 200_000), ("END", 400_000):
    generator.write_binary_values(f"MMEM:ARB:DATA:DAC INT:/wave.arb,{part},", codes[start : start + 200_000], datatype="h")
    send("*OPC")  # checks the chunk's errors
# The catalogue gives each file's size: two bytes a point.
catalogue = generator.query("MMEM:CAT:DATA:ARB? INT:/")
if f'"wave.arb,ARB,{2 * POINTS}"' not in catalogue:
    sys.exit(f"wave.arb is not complete: {catalogue}")

# 2. Play it in advanced mode. ARB:STATe ON enters the mode with the arbitrary wave as its kind; ARB:LOAD is refused
#    (-109) before that. A load that fails (a missing or unreadable file, a quoted name) queues no error and warns only
#    the front panel, and no query names the wave that plays: the complete file in the catalogue, the kind and no
#    error are what a script can check.
send("FUNC:ADV:ARB:STAT ON", "FUNC:ADV:ARB:SRAT 100MSa/s", "FUNC:ADV:ARB:LOAD INT:/wave.arb", "OUTP1 ON")
expect("FUNC:ADV:TYPE?", "ARB")
expect("FUNC:ADV:ARB:STAT?", "1")
expect("FUNC:ADV:ARB:SRAT?", "+1.000000000000000E+08")

# 3. Neither sweep nor burst plays in advanced mode: SWEep:STATe ON and BURSt:STATe ON leave it. They play the
#    carrier, whose user file holds exactly 16,384 points and is loaded through MMEMory:LOAD:DATA outside advanced
#    mode; FUNCtion:ARBitrary takes only the built-in names. One chunk of values from -1 to 1 is enough for it.
carrier = [f"{math.sin(2 * math.pi * i / 16384) ** 3:.4f}" for i in range(16384)]
send("MMEM:ARB:DATA INT:/carrier.arb,END," + ",".join(carrier))
send("FUNC:ADV:ARB:STAT OFF", "MMEM:LOAD:DATA 1,INT:/carrier.arb")
expect("FUNC?", "ARB")
expect("FUNC:ARB?", "INT:/carrier.arb")

# A sweep from 1 kHz to 10 kHz in half a second.
send("FREQ 2kHz", "VOLT 2Vpp", "SWE:STAT ON", "FREQ:STAR 1kHz", "FREQ:STOP 10kHz", "SWE:TIME 0.5", "SWE:SPAC LOG")
expect("MODE?", "SWE")

# Bursts of 5 cycles every 10 ms. BURSt:STATe ON leaves the sweep. Under TRIGger:SOURce IMMediate, the default,
# BURSt:INTernal:PERiod paces the bursts; under TIMer, which only a burst that is on keeps, TRIGger:TIMer would.
send("FREQ 2kHz", "BURS:STAT ON", "BURS:NCYC 5", "BURS:INT:PER 10ms")
expect("MODE?", "BURS")
expect("TRIG:SOUR?", "IMM")
expect("BURS:INT:PER?", "+1.000000000000000E-02")
generator.close()
print("played wave.arb, swept and burst carrier.arb")
