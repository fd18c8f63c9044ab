// One message on its way, where it comes from, and who listens in.
#pragma once

#include "fgen/api/fem/api_core.h"

class RSemaphore;

/// Tells a handler where a message comes from, and is told when a posted one starts and ends.
class CoreContext {
public:
    CoreContext(bool fromUI, bool fromService, bool syncUI, bool fromRemote, bool onlyCouple)
        : bFromUI(fromUI), bfromService(fromService), bFromRemote(fromRemote), bSyncUI(syncUI),
          bOnlyCouple(onlyCouple) {}
    virtual ~CoreContext() = default;

    virtual void enter() {}
    virtual void exit(ApiStatus /*status*/) {}
    virtual CoreContext* proxy() { return this; }

    bool isFromUI() const { return bFromUI; }
    bool isFromService() const { return bfromService; }
    bool isRemote() const { return bFromRemote; }
    bool isSyncUI() const { return bSyncUI; }
    bool isOnlyCouple() const { return bOnlyCouple; }

private:
    bool bFromUI;
    bool bfromService;
    bool bFromRemote;
    bool bSyncUI;
    bool bOnlyCouple;
};

/// Releases a semaphore when a remote request has run, with every message that it was handed over to.
class CoreContextRmt : public CoreContext {
public:
    CoreContextRmt() : CoreContext(false, false, false, true, false) {}

    void enter() override { mErr = API_OK; }
    void exit(ApiStatus status) override;
    /// Announces one more message of the same request.
    CoreContext* proxy() override;

    ApiStatus mErr = API_OK;
    RSemaphore* m_pSema = nullptr; ///< not owned

private:
    int mProxy = 0;
};

struct stMessageAction {
    int servId = 0;
    int servMsg = 0;
    CArgument servPara;
    CoreContext* pservContext = nullptr; ///< not owned
    femCallback apiCallback = nullptr;

    stMessageAction& newAction(int id, int msg, const CArgument& para, CoreContext* pContext, femCallback done) {
        return *this = {id, msg, para, pContext, done};
    }
    bool isCompany(int id, int msg) const { return servId == id && servMsg == msg; }
    bool isCompany(const stMessageAction& other) const { return isCompany(other.servId, other.servMsg); }

    void enter() const;
    void exit(ApiStatus status) const;
    void callback(int msg, ApiStatus status) const;
};

/// Service `dstId` receives a copy of message `msg` to service `servId`, as `aliasMsg`.
struct struSpyItem {
    int servId;
    int msg;
    int dstId;
    int aliasMsg;
    int spyId;
    RListenPara spyPara;
    RListenType spyType;
};
