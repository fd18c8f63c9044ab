// One walk over the table of a state file's keys. The same rows write a file, check one and restore one.
#pragma once

#include "fgen/api/source/range_check.h"
#include "include/type/rstring.h"

/// The numbers that a key can have. A file with any other is neither written nor recalled.
struct KeyValues {
    constexpr KeyValues(ValueRange bounds, bool (*isMember)(s64) = nullptr) : range(bounds), filter(isMember) {}

    bool contains(s64 value) const { return range.contains(value) && (filter == nullptr || filter(value)); }

    ValueRange range;
    bool (*filter)(s64); ///< for a range with gaps
};

/// What the front panel is told of a restored number.
struct KeyReport {
    enum Form {
        None,
        Integer,
        Fixed,  ///< counts of 1 / `ratio`
        Real,   ///< the same as a floating-point number
        Digits, ///< the decimal digits as a text
    };

    Form form = None;
    UiParam param = 0;
    s64 ratio = 1;
    int serviceBase = SERV_ID_SOURCE; ///< the channel is added to it
    TSignUICodeEnum code = SIGN_UI_UPDATE;
};

/// Lines are taken by position: keys repeat, and a text is the whole rest of its line, so it may be empty or hold
/// blanks. A blank of a key or around its `=` stands for any run of white space, line feeds too, also none, so a number
/// may stand on a later line than its `=`; empty lines and blanks may stand before every key but the first of a
/// section. After a failure the walk goes on, but reads and stores nothing more.
class KeyPass {
public:
    enum class Kind { Write, Check, Restore };

    /// `input` is what a pass that reads is to read.
    explicit KeyPass(Kind kind, std::string_view input = {}) : m_kind(kind), m_input(input) {}

    bool writing() const { return m_kind == Kind::Write; }
    bool restoring() const { return m_kind == Kind::Restore && ok(); }
    bool ok() const { return m_failedKey.empty(); }
    const std::string& failedKey() const { return m_failedKey; }
    std::string takeOutput() { return std::move(m_output); }

    /// Reports go to `channel` until the next section. A heading is not compared.
    void beginSection(std::string_view heading, int channel);
    void endSection();
    /// "%d" in a key stands for the number of a list item. This one is written; any is read, and becomes the index of
    /// the line's report.
    void beginItem(int number) { m_item = number; }

    /// Gives the line's value in every kind of pass, for the rows that depend on it; after a failure the lowest value.
    template <class T>
    T number(std::string_view key, T& member, const KeyValues& values, const KeyReport& report = {}) {
        const T value = static_cast<T>(exchange(key, static_cast<s64>(member), values));
        if (restoring()) {
            member = value;
            send(report, static_cast<s64>(value));
        }
        return value;
    }

    /// Any number but 0 reads as true.
    bool flag(std::string_view key, bool& member, const KeyReport& report = {});
    void text(std::string_view key, RString& member);

    /// Does nothing unless the pass restores.
    void send(const KeyReport& report, s64 value) const;
    void show(UiParam param, const UiValue& value, int serviceBase = SERV_ID_SOURCE) const;

private:
    s64 exchange(std::string_view key, s64 present, const KeyValues& values);
    void writeLine(std::string_view key, std::string_view value);
    /// What follows the key's `=` to the end of its line; for a number, to the end of the first line after the `=` that
    /// holds more than white space.
    std::string_view readValue(std::string_view key, bool isNumber);
    bool takeKey(std::string_view& text, std::string_view key);
    void fail(std::string_view key);
    UiParam withItem(UiParam param) const { return param.hasIndex ? indexed(param.mid, m_item) : param; }

    Kind m_kind;
    std::string_view m_input;
    std::string m_output;
    std::string m_failedKey;
    int m_channel = 0;
    int m_item = 0;
};

/// Takes the first line off `text` and gives it without its line feed. A last line that lacks one counts as empty.
std::string_view takeLine(std::string_view& text);
