// The service registry. It is filled during start-up and only read afterwards, so it needs no lock.
#pragma once

#include "include/type/api_types.h"
#include "include/type/rstring.h"

#include <vector>

class CApiBase;

struct struServItem {
    int servId;
    RString servName;
    CApiBase* pService;
};

using servItemList = std::vector<struServItem*>;

/// Constructing a service registers it.
class CApiBase {
public:
    /// `id` must not be 0.
    CApiBase(const std::string& name, int id);
    CApiBase(const CApiBase&) = delete;
    CApiBase& operator=(const CApiBase&) = delete;
    virtual ~CApiBase();

    virtual ApiStatus start() { return API_OK; }
    virtual void Api_Register() {}

    int getId() const { return mItem.servId; }
    const RString& getName() const { return mItem.servName; }

    /// The first service registered under `id`. Null, with a log line, when there is none or it is no `Service`.
    template <class Service = CApiBase>
    static Service* findService(int id) {
        Service* service = findQuietly<Service>(id);
        if (service == nullptr)
            logMissing(id);
        return service;
    }

    /// The same without the log line, for a caller that expects the service to be missing at times.
    template <class Service = CApiBase>
    static Service* findQuietly(int id) {
        const struServItem* item = findItem(id);
        return item != nullptr ? dynamic_cast<Service*>(item->pService) : nullptr;
    }

    static struServItem* findItem(int id);
    static void addItem(struServItem* item);
    /// "None" for an id that is not registered.
    static RString getServiceName(int id);
    static servItemList& serviceList();
    static servItemList& cacheList();
    static void appendCacheList(CApiBase* service);

    /// No engine stands behind these: they log the message and its integer values, and a query leaves its outputs
    /// alone.
    template <class... Values>
    ApiStatus syncEngine(int msg, Values... values) {
        return logEngineCall(std::to_string(msg) + (std::string() + ... + ("," + std::to_string(values))));
    }
    template <class... Values>
    ApiStatus postEngine(int msg, Values... values) {
        if constexpr ((std::is_pointer_v<Values> || ...))
            return syncEngine(msg);
        else
            return syncEngine(msg, values...);
    }
    template <class... Values>
    ApiStatus queryEngine(int /*msg*/, Values&&... /*values*/) {
        return API_OK;
    }

private:
    static void logMissing(int id);
    static ApiStatus logEngineCall(const std::string& values);

    struServItem mItem;
};
