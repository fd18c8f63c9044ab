// The service's log: lines on standard output, flushed at once.
#pragma once

namespace platform {

/// Prints the text as it is.
[[gnu::format(printf, 1, 2)]] void logPlain(const char* format, ...);

[[gnu::format(printf, 4, 5)]] void logAt(const char* file, const char* function, int line, const char* format, ...);

/// Ends a start that cannot go on, with one line on standard error, once it has taken away what the start made.
[[noreturn, gnu::format(printf, 1, 2)]] void failStart(const char* format, ...);

} // namespace platform

/// printf behind the prefix "[file][function][Line:n]:". The format carries its own line feed.
#define LOG(...) ::platform::logAt(__FILE_NAME__, __func__, __LINE__, __VA_ARGS__)
