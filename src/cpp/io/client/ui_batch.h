#pragma once

/// While one lives, the front panel's lines are collected, and the last one to end sends them in their order with a
/// single system call. Not around anything that waits: a busy sign would arrive when the wait is over.
class UiBatch {
public:
    UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;
    ~UiBatch();
};
