// The base classes of every service.
#pragma once

#include "fgen/api/fem/api_base.h"
#include "fgen/api/fem/argument.h"
#include "fgen/api/fem/executor.h"

#include <memory>

class CoreContext;
class CStream;
class CUIMenu;
struct PackInt;
struct stMessageAction;
struct struSpyItem;

/// Told the result of a message; its own result is ignored.
using femCallback = s32 (*)(int msg, ApiStatus status);

/// Where a message comes from.
enum MessageOrigin : int { FROM_UI, FROM_SERVICE, FROM_REMOTE, FROM_SYNC_UI, FROM_COUPLING };

enum enTimerType : int { timer_single, timer_repeat };

enum RListenType : int { e_spy_post = 1, e_spy_pre = 2, e_spy_after = 4, e_spy_user = 256 };

/// What a listener's copy of a message carries: the message's values, the listener's number, the watched service's id.
enum RListenPara : int { spy_para, spy_id, spy_serv_id };

/// A step that belongs before or after the set handler of one message.
struct struStubDo {
    int cmd;
    ApiStatus (*stubDo)(CExecutor& service, CArgument& val);
};

/// A service: registered under its id, reached by direct calls or by the messages of its table (getCmdEntry).
/// Message handlers run under the instrument lock.
class CApiCore : public CExecutor, public CApiBase {
public:
    CApiCore(const RString& name, int id);
    ~CApiCore() override;

    void getEntries(std::vector<MessageTable>& maps) const override;
    /// No service has such steps; the dispatch sends CMD_SERVICE_PRE_DO and CMD_SERVICE_POST_DO instead.
    virtual std::span<const struStubDo> getPreDoEntry() const { return {}; }
    virtual std::span<const struStubDo> getPostDoEntry() const { return {}; }
    virtual ApiStatus getSelf(void*& self);
    /// Null, without a log line, for an id that is not registered.
    static CApiCore* getExecutor(int id) { return findQuietly<CApiCore>(id); }

    bool getParamChanged() const { return m_bParamChanged; }
    void setParamChanged(bool changed) { m_bParamChanged = changed; }

    // Messages (api_messages.cpp). A single value is passed as `{value}`.

    /// Runs the set handler now. A message without a handler or without a service succeeds.
    static ApiStatus send(int sid, int msg, const CArgument& para, MessageOrigin context = FROM_SERVICE,
                          femCallback callback = nullptr);
    /// Leaves the message to the framework thread.
    static ApiStatus post(int sid, int msg, const CArgument& para, MessageOrigin context = FROM_SERVICE,
                          femCallback callback = nullptr);
    /// Posts unless that message is waiting for that service already.
    static ApiStatus postSingle(int sid, int msg, int val, MessageOrigin context);
    /// Runs the get handler now. Every failure is API_ERR_INVALID_CONFIG.
    static ApiStatus query(int sid, int msg, CArgument& para, femCallback callback = nullptr);
    static ApiStatus query(int sid, int msg, CArgument& valIn, CArgument& paraOut, femCallback callback = nullptr);
    template <ArgumentValue T>
    static ApiStatus query(int sid, int msg, T& val, femCallback callback = nullptr) {
        CArgument para;
        const bool answered = query(sid, msg, para, callback) == API_OK && para.getVal(val, 0) == API_OK;
        return answered ? API_OK : API_ERR_INVALID_CONFIG;
    }

    static ApiStatus uiPost(int sid, int msg, const CArgument& para) { return post(sid, msg, para, FROM_UI); }
    static ApiStatus coup(int sid, int msg, const CArgument& para, MessageOrigin context, femCallback callback) {
        return post(sid, msg, para, context, callback);
    }
    static ApiStatus syncUI(int sid, int msg, s64 param) { return post(sid, msg, {param}, FROM_SYNC_UI); }
    static ApiStatus syncError(int /*error*/) { return API_OK; }

    // The same, addressed to this service, or to `sid` where that is not 0.
    int selectServiceID(int sid) const { return sid != 0 ? sid : getId(); }
    ApiStatus ssync(int msg, const CArgument& para, int sid = 0, MessageOrigin context = FROM_SERVICE,
                    femCallback callback = nullptr) {
        return send(selectServiceID(sid), msg, para, context, callback);
    }
    ApiStatus async(int msg, const CArgument& para, int sid = 0, MessageOrigin context = FROM_SERVICE,
                    femCallback callback = nullptr) {
        return post(selectServiceID(sid), msg, para, context, callback);
    }
    ApiStatus defer(int msg, int sid = 0, MessageOrigin context = FROM_SERVICE, femCallback callback = nullptr) {
        return async(msg, {0}, sid, context, callback);
    }
    ApiStatus send(int msg, const CArgument& para, femCallback callback) {
        return ssync(msg, para, 0, FROM_SERVICE, callback);
    }
    ApiStatus post(int msg, const CArgument& para, femCallback callback) {
        return async(msg, para, 0, FROM_SERVICE, callback);
    }
    ApiStatus query(int msg, CArgument& para, femCallback callback) {
        CArgument none;
        return doGet(msg, none, para, callback);
    }
    ApiStatus query(int msg, CArgument& para, CArgument& outPara, femCallback callback) {
        return doGet(msg, para, outPara, callback);
    }
    ApiStatus syncUI(int msg, s64 param) { return syncUI(getId(), msg, param); }

    // The queue and the framework thread's loop over it.
    static ApiStatus post2Queue(int sid, int msg, const CArgument& para, CoreContext* pContext, femCallback callback);
    static ApiStatus send2Exec(int sid, int msg, const CArgument& para, CoreContext* pContext, femCallback callback);
    static ApiStatus exec(const stMessageAction& action);
    [[noreturn]] static void exec();
    static void doQueue();
    static void flushQueue() { doQueue(); }
    static bool checkRepeat(int sid, int msg);
    /// Waits until the queue is empty, however long that takes.
    static bool waitIdle(int ms);
    static void setFEMLoopTime(int milliseconds); ///< 5 to 100; other values are ignored
    static int getFFEMLoopTime();
    static void saveModified(const stMessageAction& /*action*/) {}

    // Listeners: `selfID` is posted `aliasMsg` before or after each `destMsg` to `destID`. Add them during start-up.
    static ApiStatus spyOn(int destID, int destMsg, int selfID, int aliasMsg, RListenType type, RListenPara para);
    ApiStatus spyOn(int id, int msg, int aliasMsg, RListenType type, RListenPara para) {
        return spyOn(id, msg, getId(), aliasMsg, type, para);
    }
    ApiStatus spyOn(int id, int msg, RListenType type, RListenPara para) { return spyOn(id, msg, msg, type, para); }
    static ApiStatus spyPost(int sid, int msg, const CArgument& para, const std::vector<struSpyItem>& spyList,
                             MessageOrigin context);
    static ApiStatus spySend(int sid, int msg, const CArgument& para, const std::vector<struSpyItem>& spyList);

    // Timers (timer.cpp): each expiry posts CMD_SERVICE_TIMEOUT with `id` to this service.
    void startTimer(int milliseconds, int id, enTimerType attr);
    void stopTimer(int id);
    ApiStatus timerTick(int /*tickms*/) { return API_OK; }

    // Presentation attributes (api_attributes.cpp). The setui... forms address the message that is being handled.
    CUIMenu* getAttr() { return mUiAttr.get(); }
    ApiStatus getProperty(int msg, void*& ptrO);
    void setuiStep(s64 step);
    void setuiIStep(s64 step) { setuiStep(step); }
    void setuiDStep(s64 step);
    void setuiZVal(const PackInt& value);
    void setuiMinVal(const PackInt& value);
    void setuiMaxVal(const PackInt& value);
    void setuiRange(const PackInt& min, const PackInt& max, const PackInt& z);
    void setuiMaxLength(int length);
    void setuiChange(int /*msg*/) {}
    /// Clamps the one integer of `paraI` to the limits of the attribute, if it has any and `paraQ` is of its kind.
    ApiStatus checkRange(int msg, CArgument& paraI, const CArgument& paraQ);
    template <class T>
    static ApiStatus checkRange(T& val, T mi, T ma) {
        const bool inside = val >= mi && val <= ma;
        val = inside ? val : val < mi ? mi : ma;
        return inside ? API_OK : API_ERR_LIMIT;
    }
    /// Whether a disabled service drops this message.
    bool uiActionFilter(const stMessageAction& action) const;

protected:
    bool mEnable = true;
    int mCurrentMsg = 0; ///< the message whose handler is running, or 0

private:
    ApiStatus doSet(const stMessageAction& action, femCallback callback);
    ApiStatus doGet(int msg, CArgument& inPara, CArgument& outPara, femCallback callback);

    std::unique_ptr<CUIMenu> mUiAttr;
    bool m_bParamChanged = false;
};

/// The reset, start and serialisation hooks of a service.
class CSerial {
public:
    virtual ~CSerial() = default;

    virtual int serialOut(CStream& /*stream*/, char& /*version*/) { return 0; }
    virtual int serialIn(CStream& /*stream*/, char /*version*/) { return 0; }
    virtual void init() {}
    virtual void rst() {}
    virtual ApiStatus config() { return API_OK; }

    char getVersion() const { return mVersion; }
    bool getBinCompatible() const { return mBinCompatible; }

protected:
    char mVersion = 1;
    bool mBinCompatible = false;
};
