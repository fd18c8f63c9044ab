// How a front panel presents a service's parameters: steps, limits, units and texts, one attribute for each.
#pragma once

#include "fgen/api/fem/pack_int.h"
#include "misc/str_formater.h"

#include <list>
#include <mutex>
#include <vector>

enum UiComponent : int { e_item, e_option };

enum UiPropertyModifyMask : u64 {
    e_enable_mask = 1 << 0,
    e_visible_mask = 1 << 1,
    e_step_mask = 1 << 2,
    e_i_step_mask = e_step_mask,
    e_z_mask = 1 << 3,
    e_min_mask = 1 << 4,
    e_max_mask = 1 << 5,
    e_acc_mask = 1 << 6,
    e_base_mask = 1 << 7,
    e_prestr_mask = 1 << 8,
    e_poststr_mask = 1 << 9,
    e_format_mask = 1 << 10,
    e_stick_mask = 1 << 11,
    e_str_out_mask = 1 << 12,
    e_node_compress = 1 << 13,
    e_unit_mask = 1 << 14,
    e_max_text_length = 1 << 15,
    e_key_request = 1 << 16,
    e_z_msg = 1 << 17,
    e_fg_color = 1 << 18,
    e_bg_color = 1 << 19,
    e_attrs = 1 << 20,
    e_d_step_mask = 1 << 21,
    e_no_cache = 1 << 22,
};

// clang-format off
enum class Unit : int {
    none = -1, dBm, dBmV, dBuV, Volts, Watts, dB, Hz, deg, deg2, s, percent,
    Number = 20, Bps, Password, Ip,
    Vpp = 26, V, SaS, Oum,
};
// clang-format on

/// The presentation of one parameter (an item) or of one of its choices (an option).
class CUIAttr {
public:
    explicit CUIAttr(int msg) : mMsg(msg) {}
    CUIAttr(int msg, int opt) : mMsg(msg), mComponent(e_option), mValue(opt) {}

    void setEnable(bool on) { track(mEnable, on, e_enable_mask); }
    void setVisible(bool on) { track(mVisible, on, e_visible_mask); }
    void setNodeCompress(bool on) { track(mNodeCompress, on, e_node_compress); }
    void setHasOpt(bool has) { mHasOpt = has; }
    void setStep(s64 step) { store(mStep, step, e_step_mask); }
    void setIStep(s64 step) { store(mStep, step, e_i_step_mask); }
    void setDStep(s64 step) { store(mDStep, step, e_d_step_mask); }
    void setZMsg(int msg) { store(mZMsg, msg, e_z_msg); }
    void setZVal(const PackInt& value) { store(mZVal, value, e_z_mask); }
    void setMinVal(const PackInt& value) { store(mMinVal, value, e_min_mask); }
    void setMaxVal(const PackInt& value) { store(mMaxVal, value, e_max_mask); }
    void setRange(const PackInt& min, const PackInt& max, const PackInt& z);
    void setUnit(Unit unit) { store(mUnit, unit, e_unit_mask); }
    void setViewFmt(DsoViewFmt format) { store(mViewFmt, format, e_format_mask); }
    void setBase(f64 base);
    void setRealBase(const CMathReal& base) { store(mBase, base, e_base_mask); }
    void setPreStr(const std::string& text) { store(mPreStr, text, e_prestr_mask); }
    void setPostStr(const std::string& text) { store(mPostStr, text, e_poststr_mask); }
    void setOutStr(const std::string& text) { store(mStrOut, text, e_str_out_mask); }
    void setMaxLength(int length) { store(mMaxLength, length, e_max_text_length); }
    /// The preferred values; they are kept in ascending order.
    void setStick(std::vector<PackInt> values);

    bool getEnable() const { return mEnable; }
    bool getVisible() const { return mVisible; }
    bool getHasOpt() const { return mHasOpt; }
    s64 getStep() const { return mStep; }
    s64 getIStep() const { return mStep; }
    s64 getDStep() const { return mDStep; }
    int getMsg() const { return mMsg; }
    int getValue() const { return mValue; }
    UiComponent getComponent() const { return mComponent; }
    int getZMsg() const { return mZMsg; }
    PackInt getZVal() const { return mZVal; }
    PackInt getMinVal() const { return mMinVal; }
    PackInt getMaxVal() const { return mMaxVal; }
    int getBitWidth() const { return mMaxVal.width; }
    Unit getUnit() const { return mUnit; }
    DsoViewFmt getViewFmt() const { return mViewFmt; }
    f64 getBase() const { return mBase.toDouble(); }
    CMathReal getRealBase() const { return mBase; }
    const std::string& getPreStr() const { return mPreStr; }
    const std::string& getPostStr() const { return mPostStr; }
    const std::string& getOutStr() const { return mStrOut; }
    int getMaxLength() const { return mMaxLength; }
    const std::vector<PackInt>& getStick() const { return mStick; }

    bool isOption() const { return mComponent == e_option; }
    bool isItem() const { return mComponent == e_item; }
    /// Whether the attribute is disabled or invisible.
    bool filter() const { return !mEnable || !mVisible; }

    /// Whether all these properties have been set at least once.
    bool isXxxValid(u64 mask) const { return (mValidMask & mask) == mask; }
    /// The flags that have changed since rstModified().
    u64 getModified() const { return mModifiedMask; }
    bool isEnableModified() const { return (mModifiedMask & e_enable_mask) != 0; }
    bool isVisibleModified() const { return (mModifiedMask & e_visible_mask) != 0; }
    void rstModified() { mModifiedMask = 0; }

private:
    template <class T>
    void store(T& member, const T& value, UiPropertyModifyMask bit) {
        member = value;
        mValidMask |= bit;
    }
    void track(bool& flag, bool value, UiPropertyModifyMask bit);

    int mMsg;
    UiComponent mComponent = e_item;
    int mValue = -1;
    bool mEnable = true;
    bool mVisible = true;
    bool mHasOpt = true;
    bool mNodeCompress = false;
    s64 mStep = 1;
    s64 mDStep = 1;
    int mZMsg = 0;
    PackInt mZVal;
    PackInt mMinVal;
    PackInt mMaxVal;
    CMathReal mBase;
    std::vector<PackInt> mStick;
    Unit mUnit = Unit::none;
    DsoViewFmt mViewFmt;
    std::string mPreStr;
    std::string mPostStr;
    std::string mStrOut;
    int mMaxLength = 0;
    u64 mModifiedMask = 0;
    u64 mValidMask = 0;
};

/// A service's attributes. Each is created when it is first asked for, and keeps its address.
class CUIMenu {
public:
    CUIAttr* getItem(int msg) { return findOrAdd(CUIAttr(msg)); }
    CUIAttr* getOption(int msg, int opt) { return findOrAdd(CUIAttr(msg, opt)); }
    /// Null when there is none. `opt` counts for options only.
    CUIAttr* findAttr(int msg, UiComponent comp, int opt = -1);

    void setStep(int msg, s64 step) { getItem(msg)->setStep(step); }
    void setIStep(int msg, s64 step) { getItem(msg)->setIStep(step); }
    void setDStep(int msg, s64 step) { getItem(msg)->setDStep(step); }
    void setZVal(int msg, const PackInt& value) { getItem(msg)->setZVal(value); }
    void setMinVal(int msg, const PackInt& value) { getItem(msg)->setMinVal(value); }
    void setMaxVal(int msg, const PackInt& value) { getItem(msg)->setMaxVal(value); }
    void setRange(int msg, const PackInt& min, const PackInt& max, const PackInt& z) {
        getItem(msg)->setRange(min, max, z);
    }
    void setBase(int msg, f32 base) { getItem(msg)->setBase(base); }
    void setBase(int msg, const CMathReal& base) { getItem(msg)->setRealBase(base); }
    void setUnit(int msg, Unit unit) { getItem(msg)->setUnit(unit); }
    void setFormat(int msg, DsoViewFmt format) { getItem(msg)->setViewFmt(format); }
    void setMaxLength(int msg, int length) { getItem(msg)->setMaxLength(length); }

private:
    CUIAttr* findOrAdd(const CUIAttr& attribute);

    std::recursive_mutex locker; ///< guards the list, not the attributes
    std::list<CUIAttr> mListAttr;
};
