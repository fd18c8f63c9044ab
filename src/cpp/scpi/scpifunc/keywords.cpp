/*
 * Matches parameters against keywords whose capitals mark the short form.
 */
#include "scpi/scpifunc/keywords.h"

std::string shortForm(std::string_view keyword) {
    std::string capitals(keyword);
    std::erase_if(capitals, [](char c) { return c >= 'a' && c <= 'z'; });
    return capitals;
}

bool isKeyword(Param param, std::string_view keyword) {
    if (!param || param->size() > keyword.size())
        return false;
    // Length picks the form: for "MINimum", seven letters must equal MINIMUM, fewer must equal
    // MIN.
    return upperCase(*param) == (param->size() == keyword.size() ? upperCase(keyword) : shortForm(keyword));
}

Param inCapitals(Param param) { return param && upperCase(*param) == *param ? param : std::nullopt; }
