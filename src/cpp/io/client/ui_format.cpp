// The forms that a value takes in a front-panel line.

#include "include/type/rstring.h"
#include "io/client/sync_ui.h"

#include <algorithm>
#include <cstdlib>

std::string ll2eFmt(s64 s64Val, s64 s64Ratio, int s32FmtLen) {
    // Negated as unsigned, because the smallest s64 has no positive counterpart.
    const u64 magnitude = s64Val < 0 ? 0 - static_cast<u64>(s64Val) : static_cast<u64>(s64Val);
    std::string digits = std::to_string(magnitude);
    // Works for powers of ten only: 1500000000 with ratio 1000000 has 10 digits against 7, so the
    // exponent is 3 and the text starts with +1.5. Zero gets exponent 0.
    const int exponent =
        magnitude == 0 ? 0 : static_cast<int>(digits.size()) - static_cast<int>(std::to_string(s64Ratio).size());
    // Pads with zeros behind the point, which leaves the value unchanged; a longer number keeps
    // all its digits.
    digits.resize(std::max(digits.size(), static_cast<size_t>(s32FmtLen - 5)), '0');

    std::string text{s64Val < 0 ? '-' : '+', digits.front(), '.'};
    text.append(digits, 1).append(exponent < 0 ? "E-" : "E+");
    // Two digits suffice, since neither number has more than 19 digits and the exponent stays
    // within -18 to 18.
    text += static_cast<char>('0' + std::abs(exponent) / 10);
    text += static_cast<char>('0' + std::abs(exponent) % 10);
    return text;
}

std::string UiValue::lineText() const {
    if (m_form == Form::Fixed)
        return ll2eFmt(m_integer, m_ratio);
    if (m_form == Form::Real)
        return formatText("%21.015le", m_real);

    // The panel knows no escapes: a quote would end the field, a line feed the line.
    std::string text = cacheText();
    std::ranges::replace(text, '"', '\'');
    std::ranges::replace(text, '\n', ' ');
    return text;
}

std::string UiValue::cacheText() const {
    if (m_form == Form::Text)
        return std::string(m_text);
    return m_form == Form::Real ? std::to_string(m_real) : std::to_string(m_integer);
}
