#pragma once

#include "io/client/sync_ui.h"

#include <map>
#include <string>
#include <utility>

struct struParmRang {
    std::string val;
    std::string valmin;
    std::string valmax;

    bool operator==(const struParmRang&) const = default;
};

/// Remembers what the front panel was told, and decides which value and range lines it still needs.
class CSyncUICache {
public:
    using Key = std::pair<int, s64>;
    static Key keyOf(int sid, UiParam param) { return {sid, param.mid + s64{param.extra} * INDEX_STRIDE}; }

    /// These two record the report and return whether its line must be sent.
    bool replaceValue(Key key, std::string text, bool fromFrontPanel);
    bool replaceValueRang(Key key, struParmRang range);

    void force(bool on) { bEnforce = on; }
    void remove(Key key) { vec.erase(key); }
    void clear();

private:
    static constexpr s64 INDEX_STRIDE = 100'000; ///< above every parameter id

    bool frontPanelKnows(Key key, const std::string& stored, const std::string& text) const;

    std::map<Key, std::string> vec;
    std::map<Key, struParmRang> vecRg;
    bool bEnforce = false;
};
