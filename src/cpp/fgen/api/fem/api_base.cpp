#include "fgen/api/fem/api_base.h"

#include "platform/log.h"

#include <cassert>

CApiBase::CApiBase(const std::string& name, int id) : mItem{id, name, this} {
    assert(id != 0);
    addItem(&mItem);
}

CApiBase::~CApiBase() {
    std::erase(serviceList(), &mItem);
    std::erase(cacheList(), &mItem);
}

// The lists are never destroyed: the services, and the threads that look them up, last until the process ends.
servItemList& CApiBase::serviceList() {
    static servItemList& _servList = *new servItemList;
    return _servList;
}

servItemList& CApiBase::cacheList() {
    static servItemList& _cacheList = *new servItemList;
    return _cacheList;
}

void CApiBase::addItem(struServItem* item) {
    serviceList().push_back(item);
}

void CApiBase::appendCacheList(CApiBase* service) {
    cacheList().push_back(&service->mItem);
}

struServItem* CApiBase::findItem(int id) {
    for (struServItem* item : serviceList()) {
        if (item->servId == id)
            return item;
    }
    return nullptr;
}

RString CApiBase::getServiceName(int id) {
    const struServItem* item = findItem(id);
    return item != nullptr ? item->servName : "None";
}

void CApiBase::logMissing(int id) {
    LOG("Can not find service by ID=%d\n", id);
}

ApiStatus CApiBase::logEngineCall(const std::string& values) {
    LOG("STOP ENGINE:%s\n", values.c_str());
    return API_OK;
}
