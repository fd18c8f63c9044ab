#pragma once

#include "include/type/types.h"

/// Stops a generating output for the lifetime of the object, so that its tables and enables can be changed.
/// An output that was not generating is neither stopped nor started. Pauses nest.
class GenerationPause {
public:
    /// `card` and `output` as the driver numbers them.
    GenerationPause(s32 card, s32 output);
    GenerationPause(const GenerationPause&) = delete;
    GenerationPause& operator=(const GenerationPause&) = delete;
    ~GenerationPause();

private:
    s32 m_card;
    s32 m_output;
    bool m_wasGenerating;
};
