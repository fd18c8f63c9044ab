// The positional parameter bag of messages and of the service operations that take mixed values.
#pragma once

#include "include/type/api_types.h"
#include "include/type/rstring.h"
#include "misc/math_real.h"

#include <type_traits>
#include <vector>

enum ValType : int {
    val_none,
    val_bool,
    val_int,
    val_longlong,
    val_float,
    val_double,
    val_string,
    val_ptr,
    val_arb_bin,
    val_obj,  ///< a tag only
    val_enum, ///< a tag only: enumerators travel as val_int
    val_real,
};

/// Describes a binary block that somebody else owns.
struct ArbBin {
    s32 mBlockLen = 0;
    void* mPtr = nullptr;
    bool deleteTag = false;
};

/// The kind under which a C++ type is stored; val_none for a type that cannot be.
template <class T>
inline constexpr ValType valTypeOf = std::is_same_v<T, bool>                                  ? val_bool
                                     : std::is_same_v<T, int> || std::is_enum_v<T>            ? val_int
                                     : std::is_same_v<T, s64> || std::is_same_v<T, long long> ? val_longlong
                                     : std::is_same_v<T, f32>                                 ? val_float
                                     : std::is_same_v<T, f64>                                 ? val_double
                                     : std::is_convertible_v<const T&, std::string_view>      ? val_string
                                     : std::is_same_v<T, void*>                               ? val_ptr
                                     : std::is_same_v<T, ArbBin>                              ? val_arb_bin
                                     : std::is_same_v<T, CMathReal>                           ? val_real
                                                                                              : val_none;

template <class T>
concept ArgumentValue = valTypeOf<T>
!= val_none;

/// A tagged value: only the member that `vType` selects has a meaning.
struct CVal {
    CVal() = default;
    template <ArgumentValue T>
    CVal(const T& value) {
        setVal(value);
    }

    template <ArgumentValue T>
    void setVal(const T& value) {
        vType = valTypeOf<T>;
        payload<valTypeOf<T>>(*this) = value;
    }

    /// No kind converts to another: API_ERR_INVALID_CONFIG leaves `value` as it was.
    template <ArgumentValue T>
    ApiStatus getVal(T& value) const {
        const ApiStatus status = checkValType(valTypeOf<T>);
        if (status == API_OK)
            value = static_cast<T>(payload<valTypeOf<T>>(*this));
        return status;
    }

    void enter() {}
    void exit() {}

    /// Blocks, decimal reals and values without a kind equal nothing, not even themselves.
    bool operator==(const CVal& other) const;

    ValType vType = val_none;
    bool bVal = false;
    s32 iVal = 0;
    s64 llVal = 0;
    f32 fVal = 0;
    f64 dVal = 0;
    void* pVal = nullptr;
    RString strVal;
    ArbBin arbVal;
    CMathReal realVal;

private:
    ApiStatus checkValType(ValType kind) const { return vType == kind ? API_OK : API_ERR_INVALID_CONFIG; }

    template <ValType Kind, class Self>
    static auto& payload(Self& self) {
        // clang-format off
        if constexpr (Kind == val_bool)          return self.bVal;
        else if constexpr (Kind == val_int)      return self.iVal;
        else if constexpr (Kind == val_longlong) return self.llVal;
        else if constexpr (Kind == val_float)    return self.fVal;
        else if constexpr (Kind == val_double)   return self.dVal;
        else if constexpr (Kind == val_string)   return self.strVal;
        else if constexpr (Kind == val_ptr)      return self.pVal;
        else if constexpr (Kind == val_arb_bin)  return self.arbVal;
        else                                     return self.realVal;
        // clang-format on
    }
};

/// An ordered list of values: `CArgument{index, s64{amplitude}}`.
class CArgument {
public:
    CArgument() = default;
    CArgument(std::initializer_list<CVal> values) : mArgs(values) {}

    int size() const { return static_cast<int>(mArgs.size()); }
    void clear() { mArgs.clear(); }
    void append(const CVal& value) { mArgs.push_back(value); }
    void append(const CArgument& other);

    /// Grows the list with values of no kind until `index` exists.
    void setVal(const CVal& value, int index);

    /// API_ERR_LIMIT for a position that does not exist, API_ERR_INVALID_CONFIG for another kind.
    template <ArgumentValue T>
    ApiStatus getVal(T& value, int index) const {
        return checkIndex(index) ? (*this)[index].getVal(value) : API_ERR_LIMIT;
    }
    ApiStatus getVal(CVal& value, int index) const;

    /// Reads the whole list: true when it holds exactly these values' kinds, in this order.
    template <ArgumentValue... T>
    bool unpack(T&... values) const {
        int index = 0;
        return size() == sizeof...(T) && ((getVal(values, index++) == API_OK) && ...);
    }

    /// `index` must exist.
    CVal& operator[](int index) { return mArgs.at(static_cast<size_t>(index)); }
    const CVal& operator[](int index) const { return mArgs.at(static_cast<size_t>(index)); }

    /// Whether both lists hold the same kinds.
    bool isLike(const CArgument& other) const;
    /// Whether the list holds exactly these kinds; a val_none stands for no entry.
    bool checkType(ValType t1, ValType t2 = val_none, ValType t3 = val_none, ValType t4 = val_none) const;

    bool operator==(const CArgument&) const = default;

private:
    bool checkIndex(int index) const { return index >= 0 && index < size(); }
    void prepareIndex(int index);

    std::vector<CVal> mArgs;
};
