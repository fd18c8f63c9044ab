#include "fgen/api/fem/ui_menu.h"

void CUIAttr::setRange(const PackInt& min, const PackInt& max, const PackInt& z) {
    setMinVal(min);
    setMaxVal(max);
    setZVal(z);
}

void CUIAttr::setBase(f64 base) {
    CMathReal real;
    real.setVal(base);
    setRealBase(real);
}

void CUIAttr::setStick(std::vector<PackInt> values) {
    std::ranges::sort(values, comp64);
    store(mStick, values, e_stick_mask);
}

void CUIAttr::track(bool& flag, bool value, UiPropertyModifyMask bit) {
    if (!isXxxValid(bit) || flag != value)
        mModifiedMask |= bit;
    store(flag, value, bit);
}

CUIAttr* CUIMenu::findAttr(int msg, UiComponent comp, int opt) {
    const std::lock_guard lock(locker);
    for (CUIAttr& attribute : mListAttr) {
        if (attribute.getMsg() == msg && attribute.getComponent() == comp &&
            (comp == e_item || attribute.getValue() == opt))
            return &attribute;
    }
    return nullptr;
}

CUIAttr* CUIMenu::findOrAdd(const CUIAttr& attribute) {
    const std::lock_guard lock(locker);
    CUIAttr* found = findAttr(attribute.getMsg(), attribute.getComponent(), attribute.getValue());
    return found != nullptr ? found : &mListAttr.emplace_back(attribute);
}
