#include "io/client/ui_cache.h"

#include <charconv>
#include <optional>

namespace {

template <class Number>
std::optional<Number> read(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end ? std::optional(value) : std::nullopt;
}

/// Integers are compared as integers, since a double cannot tell large ones apart. No text is in order with a number.
bool inOrder(const std::string& low, const std::string& high) {
    if (const auto a = read<s64>(low), b = read<s64>(high); a && b)
        return *a <= *b;
    const auto a = read<f64>(low), b = read<f64>(high);
    return a && b && *a <= *b;
}

} // namespace

// The force flag outlasts the first value of an empty cache, and a changed value that is sent anyway.
bool CSyncUICache::replaceValue(Key key, std::string text, bool fromFrontPanel) {
    const auto [entry, isNew] = vec.try_emplace(key);
    if (isNew) {
        if (vec.size() > 1)
            bEnforce = false;
    } else if (!fromFrontPanel) {
        if (entry->second == text)
            bEnforce = false;
    } else if (!std::exchange(bEnforce, false) && frontPanelKnows(key, entry->second, text)) {
        return false;
    }
    entry->second = std::move(text);
    return true;
}

// A value inside the range that the panel holds was not clamped, so it is the one that the panel itself asked for.
bool CSyncUICache::frontPanelKnows(Key key, const std::string& stored, const std::string& text) const {
    const auto range = vecRg.find(key);
    if (range == vecRg.end())
        return stored == text;
    return inOrder(range->second.valmin, text) && inOrder(text, range->second.valmax);
}

bool CSyncUICache::replaceValueRang(Key key, struParmRang range) {
    const auto [entry, isNew] = vecRg.try_emplace(key);
    if (!isNew && entry->second == range)
        return false;
    entry->second = std::move(range);
    return true;
}

void CSyncUICache::clear() {
    vec.clear();
    vecRg.clear();
}
