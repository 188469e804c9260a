/*
 * Checks the order in which an event calls its handlers and what happens when the set of handlers
 * changes, between raises or in the middle of one. Handlers append to a local list or bump a
 * counter, and the tests compare that with the expected calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

using namespace Engine;

namespace {

struct Listener {
  std::vector<int>* out;
  int id;
  // Packs the listener and the argument into one number: id 2 raised with 5 gives 205. Other gives
  // the same number negated, which tells the two methods apart.
  void On(int v) { out->push_back(id * 100 + v); }
  void Other(int v) { out->push_back(-(id * 100 + v)); }
};

TEST(Event, RaisesInSubscriptionOrderAndUnsubscribesByIdentity) {
  std::vector<int> calls;
  Event<int> e;
  Listener a{&calls, 1}, b{&calls, 2};
  e.Subscribe(&a, &Listener::On);
  e.Subscribe(&b, &Listener::On);
  EventToken t = e.Subscribe([&](int v) { calls.push_back(v); });
  e.Subscribe(&a, &Listener::Other);
  e.Raise(5);
  EXPECT_EQ(calls, (std::vector<int>{105, 205, 5, -105}));

  calls.clear();
  EXPECT_TRUE(e.Unsubscribe(&a, &Listener::On));    // same object, other method stays
  EXPECT_FALSE(e.Unsubscribe(&a, &Listener::On));   // already gone
  EXPECT_TRUE(e.Unsubscribe(t));
  e(1);
  // What is left is b's On (2 * 100 + 1) and a's Other, still in their first order.
  EXPECT_EQ(calls, (std::vector<int>{201, -101}));
  EXPECT_EQ(e.Count(), 2);
}

TEST(Event, HandlersMayChangeSubscriptionsWhileRaised) {
  std::vector<std::string> calls;
  Event<> e;
  // Both tokens are captured by reference, because the first handler is written before either has
  // its value.
  EventToken second = 0;
  EventToken self = 0;
  self = e.Subscribe([&] {
    calls.push_back("first");
    // The lines below still use the captures, so the running handler has to survive its own
    // removal.
    e.Unsubscribe(self);                                    // itself
    e.Unsubscribe(second);                                  // a later one
    e.Subscribe([&] { calls.push_back("added"); });         // called from the next raise
  });
  second = e.Subscribe([&] { calls.push_back("second"); });
  e.Subscribe([&] { calls.push_back("third"); });
  e.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
  calls.clear();
  e.Raise();
  // The first raise added one handler, which now runs after the older "third".
  EXPECT_EQ(calls, (std::vector<std::string>{"third", "added"}));
}

TEST(Event, ClearDuringARaiseStopsTheRest) {
  int calls = 0;
  Event<> e;
  e.Subscribe([&] {
    ++calls;
    e.Clear();
  });
  e.Subscribe([&] { ++calls; });
  e.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(e.Empty());
  e.Raise();
  EXPECT_EQ(calls, 1);
}

}  // namespace
