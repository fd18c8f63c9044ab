/*
 * Tests the messages that services with numeric ids exchange. A send or query runs the receiver's
 * matching table rows at once, while posts and expired timers wait until doQueue makes a pass. The
 * Probe service records what its handlers receive, so the tests read order, repetition and loss
 * from one vector. Two probes with neighbouring ids let one forward to, or listen to, the other.
 */
#include "fgen/api/fem/api_core.h"
#include "fgen/api/fem/message_entry.h"
#include "fgen/api/fem/threads.h"
#include "fgen/api/fem/ui_menu.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// UNKNOWN has no row in the table below, for the case of a message that nobody handles.
enum : int { VALUE = 1, NAME, TWICE, RELAY, AGAIN, UNKNOWN };

class Probe : public CApiCore {
public:
    explicit Probe(int id) : CApiCore("Probe" + std::to_string(id), id) {}

    ApiStatus set(int value) {
        // Recorded before the check, so a refused value still proves that the handler ran.
        received.push_back(value);
        return value < 0 ? API_ERR_LIMIT : API_OK;
    }
    ApiStatus get(int& value) const {
        // Needs an earlier set, because back() on an empty vector is undefined.
        value = received.back();
        return value < 0 ? API_ERROR : API_OK;
    }
    ApiStatus negated(int value) { return set(-value); }
    // Goes to the next id, so the probe with id 1 reaches the one with id 2.
    ApiStatus relay(const CArgument& values) { return send(getId() + 1, VALUE, values); }
    // Succeeds without writing its output, to show what a query then hands over.
    ApiStatus leaveName(RString& /*name*/) const { return API_OK; }
    ApiStatus again(int times) {
        received.push_back(times);
        // Posts itself with one less, so a start at 2 takes two passes and records 2 and then 1.
        return times > 1 ? post(AGAIN, {times - 1}, nullptr) : API_OK;
    }

    // The table is static, so the returned view stays valid after the call. Several rows may share
    // an id: VALUE has a setter and a getter, TWICE has two setters.
    MessageTable getCmdEntry() const override {
        // clang-format off
        static constexpr stMessageEntry _cmdEntry[] = {
            onSet<&Probe::set>(VALUE),
            onGet<&Probe::get>(VALUE),
            onGet<&Probe::leaveName>(NAME),
            onSet<&Probe::negated>(TWICE),
            onSync<&Probe::set>(TWICE),
            onSet<&Probe::relay>(RELAY),
            onSet<&Probe::again>(AGAIN),
            onSet<&Probe::set>(CMD_SERVICE_TIMEOUT),
        };
        // clang-format on
        return _cmdEntry;
    }

    std::vector<int> received;
};

// Never created; it serves only to look up an existing id under the wrong type.
class Other : public CApiCore {
    using CApiCore::CApiCore;
};

class Messages : public testing::Test {
protected:
    Probe first{1};
    Probe second{2};
};

TEST_F(Messages, ALookupNeverGivesTheWrongKindOfService) {
    // A second service with an id in use does not displace the first, which is still the one
    // found.
    const Probe sameId(1);
    EXPECT_EQ(CApiBase::findService<Probe>(1), &first);
    EXPECT_EQ(CApiBase::findService<Other>(1), nullptr);
    std::make_unique<Probe>(3).reset();
    EXPECT_EQ(CApiBase::findService(3), nullptr);
    EXPECT_EQ(CApiBase::getServiceName(2) + CApiBase::getServiceName(3), "Probe2None");
}

TEST_F(Messages, ASetRunsEveryRowAndKeepsTheFailure) {
    // The rows run in table order: negated records -5 and fails, then set records 5 and succeeds.
    // The result is still the failure.
    EXPECT_EQ(CApiCore::send(1, TWICE, {5}), API_ERR_LIMIT);
    EXPECT_EQ(CApiCore::send(1, RELAY, {7}), API_OK);
    EXPECT_EQ(CApiCore::send(1, UNKNOWN, {8}), API_OK);
    EXPECT_EQ(CApiCore::send(99, VALUE, {8}), API_OK);
    // An argument of another kind, or none at all, fails before the handler runs, so the record
    // below shows no trace of it. An unknown message or service, by contrast, counts as success.
    EXPECT_EQ(CApiCore::send(1, VALUE, {s64{8}}), API_ERR_INVALID_CONFIG);
    EXPECT_EQ(CApiCore::send(1, VALUE, {}), API_ERR_INVALID_CONFIG);
    EXPECT_THAT(first.received, ElementsAre(-5, 5));
    EXPECT_THAT(second.received, ElementsAre(7));
}

TEST_F(Messages, AQueryGivesItsOutputOrOneFailureCode) {
    int value = 0;
    s64 wide = 0;
    std::string name;
    first.set(4);
    EXPECT_EQ(CApiCore::query(1, VALUE, value), API_OK);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(CApiCore::query(1, NAME, name), API_OK);
    // An output that the handler left alone arrives as one space, not as an empty text.
    EXPECT_EQ(name, " ");
    EXPECT_EQ(CApiCore::query(1, VALUE, wide), API_ERR_INVALID_CONFIG);
    EXPECT_EQ(CApiCore::query(1, TWICE, value), API_ERR_INVALID_CONFIG);
    first.set(-1);
    // The getter itself returns API_ERROR, but a query reports this one code for each kind of
    // failure tried here.
    EXPECT_EQ(CApiCore::query(1, VALUE, value), API_ERR_INVALID_CONFIG);
}

TEST_F(Messages, PostsWaitForThePassAndReachListeners) {
    ASSERT_EQ(second.spyOn(1, VALUE, e_spy_post, spy_para), API_OK);
    CApiCore::postSingle(1, VALUE, 1, FROM_UI);
    CApiCore::postSingle(1, VALUE, 2, FROM_UI);
    CApiCore::post(1, VALUE, {3}, FROM_SYNC_UI);
    first.getAttr()->getItem(VALUE)->setEnable(false);
    first.async(VALUE, {4});
    EXPECT_THAT(first.received, IsEmpty());
    CApiCore::doQueue();
    // The second postSingle adds nothing while the first still waits, and the 3 sent as
    // FROM_SYNC_UI does not arrive. The listener gets the posted 1 but not the 4 from async.
    EXPECT_THAT(first.received, ElementsAre(1, 4));
    EXPECT_THAT(second.received, ElementsAre(1));

    // What a handler posts waits for the next pass, which follows the framework thread's pause.
    first.received.clear();
    CApiCore::post(1, AGAIN, {2});
    CApiCore::doQueue();
    EXPECT_THAT(first.received, ElementsAre(2));
    CApiCore::doQueue();
    EXPECT_THAT(first.received, ElementsAre(2, 1));
}

TEST_F(Messages, TimersFireOnTheTickAfterTheirPeriod) {
    first.startTimer(25, 7, timer_single);
    first.startTimer(20, 8, timer_repeat);
    // Six ticks of 10 make 60. The repeating timer expires at 20, 40 and 60 and the single one at
    // 30, the first tick past 25, which gives 8, 7, 8, 8. Each timer's id reaches the handler as
    // its value, once the queue is run.
    for (int tick = 0; tick < 6; ++tick)
        CTimer::timeout(10);
    first.stopTimer(8);
    CTimer::timeout(100);
    CApiCore::doQueue();
    EXPECT_THAT(first.received, ElementsAre(8, 7, 8, 8));
}

TEST_F(Messages, AnAttributesRangeClampsAnArgument) {
    CArgument value{s64{150}};
    // Without a range any value passes. With one, the call reports the limit and also changes the
    // argument, here from 150 to 100.
    EXPECT_EQ(first.checkRange(VALUE, value, value), API_OK);
    first.getAttr()->setRange(VALUE, -5, 100, 0);
    EXPECT_EQ(first.checkRange(VALUE, value, value), API_ERR_LIMIT);
    EXPECT_EQ(value, CArgument{s64{100}});
}

TEST(Arguments, KindsDoNotConvertAndGapsHaveNone) {
    CArgument list;
    // Filling only place 2 leaves the places before it without a kind. Reading such a gap is a
    // wrong kind, reading past the end is a limit error.
    list.setVal(5, 2);
    int value = 0;
    s64 wide = 0;
    EXPECT_EQ(list.getVal(wide, 2), API_ERR_INVALID_CONFIG);
    EXPECT_EQ(list.getVal(value, 1), API_ERR_INVALID_CONFIG);
    EXPECT_EQ(list.getVal(value, 3), API_ERR_LIMIT);
    EXPECT_NE(list, list) << "a value of no kind equals nothing";
    EXPECT_TRUE((CArgument{1, s64{2}}.unpack(value, wide)));
    // The number of values must match too, so a third one makes unpack fail.
    EXPECT_FALSE((CArgument{1, s64{2}, true}.unpack(value, wide)));
}

} // namespace
