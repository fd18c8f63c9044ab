// A service's access to its presentation attributes.

#include "fgen/api/fem/api_core.h"
#include "fgen/api/fem/ui_menu.h"

ApiStatus CApiCore::getProperty(int msg, void*& ptrO) {
    ptrO = mUiAttr->getItem(msg);
    return API_OK;
}

void CApiCore::setuiStep(s64 step) {
    mUiAttr->setStep(mCurrentMsg, step);
}

void CApiCore::setuiDStep(s64 step) {
    mUiAttr->setDStep(mCurrentMsg, step);
}

void CApiCore::setuiZVal(const PackInt& value) {
    mUiAttr->setZVal(mCurrentMsg, value);
}

void CApiCore::setuiMinVal(const PackInt& value) {
    mUiAttr->setMinVal(mCurrentMsg, value);
}

void CApiCore::setuiMaxVal(const PackInt& value) {
    mUiAttr->setMaxVal(mCurrentMsg, value);
}

void CApiCore::setuiRange(const PackInt& min, const PackInt& max, const PackInt& z) {
    mUiAttr->setRange(mCurrentMsg, min, max, z);
}

void CApiCore::setuiMaxLength(int length) {
    mUiAttr->setMaxLength(mCurrentMsg, length);
}

ApiStatus CApiCore::checkRange(int msg, CArgument& paraI, const CArgument& paraQ) {
    const CUIAttr& attribute = *mUiAttr->getItem(msg);
    if (!attribute.isXxxValid(e_min_mask | e_max_mask) || !paraI.isLike(paraQ))
        return API_OK;
    if (paraI.checkType(val_int))
        return checkRange(paraI[0].iVal, attribute.getMinVal().val32(), attribute.getMaxVal().val32());
    if (paraI.checkType(val_longlong))
        return checkRange(paraI[0].llVal, attribute.getMinVal().val64(), attribute.getMaxVal().val64());
    return API_OK;
}
