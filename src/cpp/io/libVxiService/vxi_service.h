// The VXI-11 core channel over TCP, which clients find through the machine's port mapper where one runs.
#pragma once

#include <pthread.h>

/// Opens the port, registers it with the port mapper and starts the thread that serves it until the process ends; a
/// port that cannot be opened ends the process. Called once, after AF_Interface_Init(). `s32Prior` takes effect only
/// under a real-time policy.
pthread_t vxiServiceThredCreate(int s32Prior);

/// Whether the port mapper tells clients the port; false before vxiServiceThredCreate().
bool vxiServiceIsRegistered();

/// Tells the engine at once of each link whose client has closed its connection, once all that it sent has been
/// taken, so that a command of a later connection of another transport finds it gone.
void vxiNoteHangUps();
