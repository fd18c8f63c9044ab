"""A user's session through PyVISA: pyvisa_session.py socket PORT | vxi11 [PORT]"""

import struct
import sys

import pyvisa
from pyvisa_py.protocols import rpc

SAMPLES = [(n * 37) % 20001 - 10000 for n in range(4800)]  # their bytes include line feeds, quotes and semicolons


def connect(transport, port=None):
    manager = pyvisa.ResourceManager("@py")
    if transport == "socket":
        return manager.open_resource(f"TCPIP::127.0.0.1::{port}::SOCKET", read_termination="\n", timeout=60000)
    if port is not None:
        # Where no port mapper can run, the client is given the port in place of asking one.
        def connect_directly(self, host, program, version, open_timeout=5000):
            rpc.RawTCPClient.__init__(self, host, program, version, int(port), open_timeout)

        rpc.TCPClient.__init__ = connect_directly
    # Otherwise the port mapper tells the port.
    return manager.open_resource("TCPIP::127.0.0.1::INSTR", read_termination="\n", timeout=60000)


def expect(message, reply):
    answer = generator.query(message)
    assert answer == reply, f"{message} was answered with {answer!r}"


generator = connect(*sys.argv[1:])
NO_ERROR = '0,"No error"'

assert generator.query("*IDN?").startswith("TARVO TECHNOLOGIES,WX3512,")
generator.write("SOUR2:APPL:SQU 2.5kHz,1.5,0.25")
assert generator.query_ascii_values("SOUR2:FREQ?;VOLT?", separator=";") == [2500.0, 1.5]

generator.write("FREQ:NONSENSE 1")
assert generator.query("SYST:ERR?").startswith("-113,")
expect("SYST:ERR?", NO_ERROR)

generator.write("*SAV 2")
generator.write("*RST")
expect("SOUR2:FUNC?", "SIN")
generator.write("*RCL 2")
expect("SOUR2:FUNC?;FREQ?", "SQU;+2.500000000000000E+03")

generator.write_binary_values("MMEM:TRAC:ARB:DATA:DAC INT:/upload.arb,HEAD,", SAMPLES[:3000], datatype="h")
generator.write_binary_values("MMEM:TRAC:ARB:DATA:DAC INT:/upload.arb,END,", SAMPLES[3000:], datatype="h")
generator.write("FUNC:ADV:ARB:STAT ON")
generator.write("FUNC:ADV:ARB:LOAD INT:/upload.arb")
generator.write("OUTP1 ON")
expect("SYST:ERR?", NO_ERROR)
generator.close()

sys.stdout.buffer.write(struct.pack(f"<{len(SAMPLES)}h", *SAMPLES))
