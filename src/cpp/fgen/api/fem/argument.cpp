#include "fgen/api/fem/argument.h"

#include <algorithm>

bool CVal::operator==(const CVal& other) const {
    if (vType != other.vType)
        return false;
    switch (vType) {
    case val_bool:
        return bVal == other.bVal;
    case val_int:
        return iVal == other.iVal;
    case val_longlong:
        return llVal == other.llVal;
    case val_float:
        return fVal == other.fVal;
    case val_double:
        return dVal == other.dVal;
    case val_string:
        return strVal == other.strVal;
    case val_ptr:
        return pVal == other.pVal;
    default:
        return false;
    }
}

void CArgument::append(const CArgument& other) {
    const std::vector<CVal> values = other.mArgs; // `other` may be this list
    mArgs.insert(mArgs.end(), values.begin(), values.end());
}

void CArgument::prepareIndex(int index) {
    while (size() <= index)
        mArgs.emplace_back();
}

void CArgument::setVal(const CVal& value, int index) {
    prepareIndex(index);
    (*this)[index] = value;
}

ApiStatus CArgument::getVal(CVal& value, int index) const {
    if (!checkIndex(index))
        return API_ERR_LIMIT;
    value = (*this)[index];
    return API_OK;
}

bool CArgument::isLike(const CArgument& other) const {
    return std::ranges::equal(mArgs, other.mArgs, {}, &CVal::vType, &CVal::vType);
}

bool CArgument::checkType(ValType t1, ValType t2, ValType t3, ValType t4) const {
    std::vector<ValType> expected{t1, t2, t3, t4};
    std::erase(expected, val_none);
    return std::ranges::equal(mArgs, expected, {}, &CVal::vType);
}
