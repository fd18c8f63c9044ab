// The warnings and limit notices whose texts the front panel holds, by number. Their meanings are in the list.
#pragma once

enum UiText : int {
#define UI_TEXT(enumerator, number, meaning) enumerator = number,
#include "io/client/ui_warnings.def"
#undef UI_TEXT
};
