#include "platform/log.h"

#include "platform/made_at_start.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace platform {

void logPlain(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::fflush(stdout);
}

void logAt(const char* file, const char* function, int line, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    flockfile(stdout);
    std::printf("[%s][%s][Line:%d]:", file, function, line);
    std::vprintf(format, arguments);
    std::fflush(stdout);
    funlockfile(stdout);
    va_end(arguments);
}

void failStart(const char* format, ...) {
    takeBackWhatTheStartMade();
    std::fflush(stdout);
    va_list arguments;
    va_start(arguments, format);
    std::fputs("harrowmere_service: ", stderr);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
    va_end(arguments);
    // Other threads may be running already, so no static destructor may.
    std::_Exit(EXIT_FAILURE);
}

} // namespace platform
