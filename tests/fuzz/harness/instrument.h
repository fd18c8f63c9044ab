#pragma once

#include "fgen/api/fem/api_base.h"
#include "fuzz/harness/fuzzer.h"
#include "include/type/system_types.h"
#include "support/temp_root.h"

#include <map>

namespace fuzz {

/// The service in the fuzzer's own process and on its thread: engine, handlers, services, driver and simulated cards.
///
/// Jobs that rightly take minutes under the sanitizers are cut down, so that a timeout means a hang: no file grows
/// beyond 1 MiB, as on a full storage, and the longest waves are shortened before each command.
class Instrument {
public:
    /// The only one, started at the first call, and brought back before each input to what it was at the start: its
    /// files, host, connection and the state of its services. Only the clock goes on, as it does between two starts.
    static Instrument& fresh(int cards = 1);

    /// Runs a message and gives its reply, less the line feed.
    std::string ask(std::string_view message) const;
    /// Runs each line as a message.
    void run(std::string_view lines) const;

    /// A change resets the settings.
    void setOutputType(TOutputTypeEnum type) const;

    /// Builds a service anew, so that it reads its files as at power-on.
    template <class Service, class... Arguments>
    static Service& restart(int id, Arguments... arguments) {
        const RString name = CApiBase::getServiceName(id);
        // The first one of each id is only set aside, since start-up may have given it a thread. Never destroyed, so
        // that they are not counted as leaks at the end.
        static auto& firsts = *new std::map<int, const Service*>;
        const Service* first = firsts.try_emplace(id, CApiBase::findService<Service>(id)).first->second;
        if (const Service* present = CApiBase::findService<Service>(id); present != first)
            delete present;
        else
            std::erase(CApiBase::serviceList(), CApiBase::findItem(id));
        return *new Service(name, id, arguments...);
    }

    const support::TempRoot root;

private:
    explicit Instrument(int cards);
    void reset();
    void restoreFiles() const;

    std::map<std::string, std::string> m_filesAtStart;
    s32 m_slot = 0;
    int m_cards = 0; ///< the cardBit() of each card that answers
    RString m_version;
};

/// Where "INT:/" lies.
inline const std::string USER_FOLDER = "/data/UserData/";

} // namespace fuzz
