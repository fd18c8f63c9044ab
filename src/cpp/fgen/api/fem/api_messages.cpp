// Sending, posting and querying, the queue of posted messages, and the listeners.

#include "fgen/api/fem/message.h"
#include "fgen/api/fem/threads.h"
#include "fgen/api/fem/ui_menu.h"
#include "platform/log.h"

#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <thread>
#include <utility>

namespace {

constexpr int MIN_LOOP_TIME_MS = 5;
constexpr int MAX_LOOP_TIME_MS = 100;
constexpr std::chrono::milliseconds IDLE_POLL_PERIOD{100};

using stActionQueue = std::deque<stMessageAction>;

struct Framework {
    std::mutex gMessageQueueMutex;
    stActionQueue gMessageQueue;
    std::atomic<int> m_s32LoopTime = 10; ///< ms

    CoreContext ContextFromUI{true, false, false, false, false};
    CoreContext ContextFromService{false, true, false, false, false};
    CoreContextRmt ContextFromRemote;
    CoreContext ContextSyncUI{false, false, true, false, false};
    CoreContext ContextOnlyCouple{false, false, false, false, true};
    /// By MessageOrigin.
    std::array<CoreContext*, 5> gpContext{&ContextFromUI, &ContextFromService, &ContextFromRemote, &ContextSyncUI,
                                          &ContextOnlyCouple};

    std::vector<struSpyItem> gListenPreList;
    std::vector<struSpyItem> gListenPostList;
    int _spyId = 1;

    /// The front action, and whether others wait behind it.
    std::optional<std::pair<stMessageAction, bool>> takeAction() {
        const std::lock_guard lock(gMessageQueueMutex);
        if (gMessageQueue.empty())
            return std::nullopt;
        stMessageAction action = std::move(gMessageQueue.front());
        gMessageQueue.pop_front();
        return std::pair{std::move(action), !gMessageQueue.empty()};
    }

    bool isIdle() {
        const std::lock_guard lock(gMessageQueueMutex);
        return gMessageQueue.empty();
    }
};

/// Never destroyed: the framework thread runs until the process ends.
Framework& framework() {
    static Framework& instance = *new Framework;
    return instance;
}

ApiStatus lastFailure(std::initializer_list<ApiStatus> results) {
    ApiStatus last = API_OK;
    for (const ApiStatus result : results)
        last = result != API_OK ? result : last;
    return last;
}

CArgument copyFor(const struSpyItem& spy, const CArgument& para) {
    return spy.spyPara == spy_para ? para : CArgument{spy.spyPara == spy_id ? spy.spyId : spy.servId};
}

} // namespace

ApiStatus CApiCore::send(int sid, int msg, const CArgument& para, MessageOrigin context, femCallback callback) {
    return lastFailure({spyPost(sid, msg, para, framework().gListenPreList, FROM_UI),
                        send2Exec(sid, msg, para, framework().gpContext.at(context), callback),
                        spyPost(sid, msg, para, framework().gListenPostList, FROM_UI)});
}

ApiStatus CApiCore::post(int sid, int msg, const CArgument& para, MessageOrigin context, femCallback callback) {
    const auto tell = [&](const std::vector<struSpyItem>& listeners) {
        return context == FROM_SYNC_UI ? API_OK : spyPost(sid, msg, para, listeners, FROM_UI);
    };
    return lastFailure({tell(framework().gListenPreList),
                        post2Queue(sid, msg, para, framework().gpContext.at(context), callback),
                        tell(framework().gListenPostList)});
}

ApiStatus CApiCore::postSingle(int sid, int msg, int val, MessageOrigin context) {
    return checkRepeat(sid, msg) ? API_OK : post(sid, msg, {val}, context);
}

ApiStatus CApiCore::query(int sid, int msg, CArgument& para, femCallback callback) {
    CApiCore* service = getExecutor(sid);
    CArgument none;
    return service != nullptr ? service->doGet(msg, none, para, callback) : API_ERR_INVALID_CONFIG;
}

ApiStatus CApiCore::query(int sid, int msg, CArgument& valIn, CArgument& paraOut, femCallback callback) {
    if (CApiCore* service = getExecutor(sid))
        return service->doGet(msg, valIn, paraOut, callback);
    LOG("Executer Null Err:sid=%d,mid=%d\n", sid, msg);
    return API_ERR_INVALID_CONFIG;
}

ApiStatus CApiCore::send2Exec(int sid, int msg, const CArgument& para, CoreContext* pContext, femCallback callback) {
    return exec({sid, msg, para, pContext, callback});
}

ApiStatus CApiCore::exec(const stMessageAction& action) {
    if (CApiCore* service = getExecutor(action.servId))
        return service->doSet(action, action.apiCallback);
    LOG("%d no executor\n", action.servId);
    return API_OK;
}

ApiStatus CApiCore::post2Queue(int sid, int msg, const CArgument& para, CoreContext* pContext, femCallback callback) {
    const std::lock_guard lock(framework().gMessageQueueMutex);
    framework().gMessageQueue.push_back({sid, msg, para, pContext, callback});
    return API_OK;
}

bool CApiCore::checkRepeat(int sid, int msg) {
    const std::lock_guard lock(framework().gMessageQueueMutex);
    return std::ranges::any_of(framework().gMessageQueue,
                               [&](const auto& action) { return action.isCompany(sid, msg); });
}

// A pass ends once it has emptied the queue, so that a handler which posts again waits for the next pass and cannot
// keep the framework thread from its pause.
void CApiCore::doQueue() {
    for (bool more = true; more;) {
        auto taken = framework().takeAction();
        if (!taken)
            return;
        const stMessageAction& action = taken->first;
        more = taken->second;
        if (action.pservContext != nullptr && action.pservContext->isSyncUI())
            continue;
        action.enter();
        CApiCore* service = getExecutor(action.servId);
        if (service == nullptr)
            LOG("No ServiceID=%d,MessageID=%d\n", action.servId, action.servMsg);
        action.exit(service != nullptr ? service->doSet(action, action.apiCallback) : API_OK);
    }
}

void CApiCore::exec() {
    RSemaphore remoteDone;
    framework().ContextFromRemote.m_pSema = &remoteDone;
    CTimer::startLinuxTimer();
    for (;;) {
        doQueue();
        std::this_thread::sleep_for(std::chrono::milliseconds(getFFEMLoopTime()));
    }
}

bool CApiCore::waitIdle(int /*ms*/) {
    while (!framework().isIdle())
        std::this_thread::sleep_for(IDLE_POLL_PERIOD);
    return true;
}

void CApiCore::setFEMLoopTime(int milliseconds) {
    if (milliseconds >= MIN_LOOP_TIME_MS && milliseconds <= MAX_LOOP_TIME_MS)
        framework().m_s32LoopTime = milliseconds;
}

int CApiCore::getFFEMLoopTime() {
    return framework().m_s32LoopTime;
}

ApiStatus CApiCore::spyOn(int destID, int destMsg, int selfID, int aliasMsg, RListenType type, RListenPara para) {
    if ((type & (e_spy_post | e_spy_pre)) == 0)
        return API_ERR_INVALID_CONFIG;
    auto& list = (type & e_spy_post) != 0 ? framework().gListenPostList : framework().gListenPreList;
    list.push_back({destID, destMsg, selfID, aliasMsg, framework()._spyId++, para, type});
    return API_OK;
}

ApiStatus CApiCore::spyPost(int sid, int msg, const CArgument& para, const std::vector<struSpyItem>& spyList,
                            MessageOrigin context) {
    for (const struSpyItem& spy : spyList) {
        CApiCore* watched = spy.servId == sid && spy.msg == msg ? getExecutor(sid) : nullptr;
        if (watched == nullptr)
            continue;
        const CUIAttr* attribute = watched->getAttr()->findAttr(msg, e_item);
        if (attribute != nullptr && !attribute->getEnable())
            continue;
        if (const ApiStatus status = post(spy.dstId, spy.aliasMsg, copyFor(spy, para), context); status != API_OK)
            return status;
    }
    return API_OK;
}

ApiStatus CApiCore::spySend(int sid, int msg, const CArgument& para, const std::vector<struSpyItem>& spyList) {
    ApiStatus result = API_OK;
    for (const struSpyItem& spy : spyList) {
        if (spy.servId == sid && spy.msg == msg)
            result = lastFailure({result, send(spy.dstId, spy.aliasMsg, para, FROM_UI)});
    }
    return result;
}
