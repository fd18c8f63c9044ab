// The units in which settings pass from one channel to another.
#pragma once

#include <initializer_list>

enum class SettingGroup { Basic, Modulation, Burst, Sweep, Trigger, Output };

class SettingGroups {
public:
    constexpr SettingGroups(std::initializer_list<SettingGroup> groups) {
        for (const SettingGroup group : groups)
            m_bits |= bit(group);
    }

    static constexpr SettingGroups all() {
        using enum SettingGroup;
        return {Basic, Modulation, Burst, Sweep, Trigger, Output};
    }

    /// The group and those that its setters change on the way: they clamp amplitudes and duty, switch the mode or
    /// the unit, and set the trigger's period.
    static constexpr SettingGroups changedWith(SettingGroup group) {
        using enum SettingGroup;
        if (group == Burst || group == Sweep)
            return {group, Basic, Trigger};
        if (group == Output)
            return {group, Basic, Modulation};
        return group == Trigger ? SettingGroups{group} : SettingGroups{group, Basic};
    }

    constexpr bool has(SettingGroup group) const { return (m_bits & bit(group)) != 0; }

private:
    static constexpr unsigned bit(SettingGroup group) { return 1U << static_cast<unsigned>(group); }

    unsigned m_bits = 0;
};
