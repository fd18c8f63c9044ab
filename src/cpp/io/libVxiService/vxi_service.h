// The VXI-11 core channel over TCP. There is no port mapper: a client is told the port.
#pragma once

#include <pthread.h>

/// Opens the port and starts the thread that serves it until the process ends; a port that cannot be opened ends the
/// process. Called once, after AF_Interface_Init(). `s32Prior` takes effect only under a real-time policy.
pthread_t vxiServiceThredCreate(int s32Prior);
