#include "fgen/api/fem/api_core.h"

#include "fgen/api/fem/message.h"
#include "fgen/api/fem/message_entry.h"
#include "fgen/api/fem/ui_menu.h"
#include "platform/instrument_lock.h"

namespace {

constexpr int DEFAULT_LOOP_TIME_MS = 10;

constexpr stMessageEntry _cmdEntry[] = {
    onSet<&CApiCore::timerTick>(CMD_ENGINE_TICK),
    onGet<&CApiCore::getProperty>(CMD_SERVICE_INTENT),
    onGet<&CApiCore::getSelf>(CMD_SERVICE_INTENT),
};

} // namespace

CApiCore::CApiCore(const RString& name, int id) : CApiBase(name, id), mUiAttr(std::make_unique<CUIMenu>()) {
    setFEMLoopTime(DEFAULT_LOOP_TIME_MS);
}

CApiCore::~CApiCore() = default;

void CApiCore::getEntries(std::vector<MessageTable>& maps) const {
    CExecutor::getEntries(maps);
    maps.emplace_back(_cmdEntry);
}

ApiStatus CApiCore::getSelf(void*& self) {
    self = this;
    return API_OK;
}

ApiStatus CApiCore::doSet(const stMessageAction& action, femCallback callback) {
    const InstrumentLock lock;
    if (uiActionFilter(action))
        return API_OK;

    ApiStatus result = API_OK;
    mCurrentMsg = action.servMsg;
    if (getEntry(action.servMsg, API_WR) != nullptr) {
        CArgument val = action.servPara;
        CArgument stub{action.servMsg};
        stub.append(val);
        onDoCmd(CMD_SERVICE_PRE_DO, stub, API_WR);
        result = onDoCmd(action.servMsg, val, API_WR);
        onDoCmd(CMD_SERVICE_POST_DO, stub, API_WR);
    }
    mCurrentMsg = 0;
    if (callback != nullptr)
        callback(action.servMsg, result);
    return result;
}

ApiStatus CApiCore::doGet(int msg, CArgument& inPara, CArgument& outPara, femCallback callback) {
    const InstrumentLock lock;
    mCurrentMsg = msg;
    const ApiStatus result = onDoCmd(msg, inPara, API_GET, outPara);
    mCurrentMsg = 0;
    if (callback != nullptr)
        callback(msg, result);
    return result == API_OK ? API_OK : API_ERR_INVALID_CONFIG;
}

bool CApiCore::uiActionFilter(const stMessageAction& action) const {
    const CoreContext* context = action.pservContext;
    return context != nullptr && (context->isRemote() || context->isFromService()) && !mEnable &&
           action.servMsg < CMD_SYSTEM_FIRST;
}
