// The machine's port mapper (RFC 1833, version 2), which tells ONC RPC clients the port of a program.
#pragma once

#include "include/type/types.h"

/// Registers `program` `version` over TCP on `port` with the port mapper of this machine, when one answers within a
/// second, and withdraws it when SIGINT, SIGTERM or SIGHUP stops the process. Where none runs, the connection is
/// refused at once. A registration of the program that another server has left, as a killed one does, is replaced;
/// one that another server has made since is left at the stop. True when the port mapper has taken it. Called once.
bool registerWithPortMapper(u32 program, u32 version, u16 port);
