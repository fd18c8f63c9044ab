#pragma once

#include "include/type/rstring.h"
#include "include/type/types.h"

/// A number on its way to a short engineering text, such as "1.5k" or "250n".
class CRealString {
public:
    CRealString() = default;
    CRealString(s32 value) : CRealString(s64{value}) {}
    CRealString(s64 value) { splitInteger(std::to_string(value)); }
    /// These two correct the value with tuneError() first.
    CRealString(f32 value);
    CRealString(f64 value);

    /// Takes seven significant digits of a float and nine of a double.
    void setValue(f32 value) { splitSci(formatText("%.6E", value)); }
    void setValue(f64 value) { splitSci(formatText("%.8E", value)); }
    bool isValid() const { return mbValid; }

    /// Writes at most `maxWidth` digits and the prefix. `notrim` 0 drops trailing zeros, 1 keeps them, and more pads to
    /// that many digits. False without a value, and for one beyond the prefixes from 'f' to 'T'.
    bool normalize(RString& str, unsigned maxWidth, unsigned notrim) const;

    /// Replaces a value whose digits end in a run of nines by its neighbour with fewer digits.
    static void tuneError(f32& value);
    static void tuneError(f64& value);
    /// The length without trailing zeros.
    static int trimZeroLen(std::string_view digits) { return static_cast<int>(digits.find_last_not_of('0') + 1); }

private:
    void splitInteger(const std::string& text);
    void splitSci(const std::string& text);
    template <class Real>
    static void nudge(Real& value, int place);

    RString mstrFract; ///< the significant digits without a point, behind a '-' for a negative value
    int mEVal = 0;     ///< the power of ten of the first digit
    bool mbValid = false;
    bool mbSign = true; ///< not negative
};
