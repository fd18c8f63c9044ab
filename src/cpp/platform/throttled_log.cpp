#include "platform/throttled_log.h"

#include "platform/process.h"

#include <mutex>

namespace platform {

struct ThrottledLog::State {
    std::mutex mutex; ///< guards what follows
    std::string what;
    Say say; ///< empty once the object has gone
    std::string lastDetail;
    std::uint64_t unsaid = 0; ///< events since the last line, none of them said
    bool saidAny = false;
    Clock::time_point lastSaid;

    /// Under the mutex.
    void sayCount() {
        if (unsaid == 0 || !say)
            return;
        say(what + lastDetail + " (" + std::to_string(unsaid) + (unsaid == 1 ? " time" : " times") +
            " since the last such line)");
        unsaid = 0;
    }
};

ThrottledLog::ThrottledLog(std::string what, Say say) : m_state(std::make_shared<State>()) {
    m_state->what = std::move(what);
    m_state->say = std::move(say);
}

ThrottledLog::~ThrottledLog() {
    const std::lock_guard lock(m_state->mutex);
    m_state->sayCount();
    m_state->say = nullptr;
}

void ThrottledLog::note(std::string_view detail, Clock::time_point now) {
    const std::lock_guard lock(m_state->mutex);
    State& state = *m_state;
    state.lastDetail = detail;
    if (!state.saidAny) {
        state.say(state.what + state.lastDetail);
        state.saidAny = true;
        state.lastSaid = now;
        return;
    }
    ++state.unsaid;
    if (now - state.lastSaid >= INTERVAL) {
        state.sayCount();
        state.lastSaid = now;
    }
}

void ThrottledLog::sayAtStop() {
    atStop([state = m_state] {
        const std::lock_guard lock(state->mutex);
        state->sayCount();
    });
}

} // namespace platform
