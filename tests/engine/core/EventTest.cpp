/*
 * Checks how an event keeps its list of handlers and what a raise does with it. Handlers write to
 * a log owned by the test, so the order and number of entries show which of them ran. The cases
 * cover removal by target and method, changes made during a raise, subscription lifetime and
 * exceptions.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The log is borrowed, so several listeners can share one and its entries give the order of calls
// across them: listener "a" raised with 1 logs "a1".
struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void OnValue(int value) { log->push_back(name + std::to_string(value)); }
};

TEST(EventTest, SameHandlerTwiceRunsTwiceAndOneRemoveDropsOne) {
  std::vector<std::string> log;
  Listener a{&log, "a"};
  engine::Event<int> event;
  event.Add(&a, &Listener::OnValue);
  event.Add(&a, &Listener::OnValue);
  event.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "a1"}));
  EXPECT_TRUE(event.Remove(&a, &Listener::OnValue));
  event.Invoke(2);
  EXPECT_EQ(log.back(), "a2");
  EXPECT_EQ(log.size(), 3u);
  // One registration is left after the first removal, so this call succeeds and the next one finds
  // nothing.
  EXPECT_TRUE(event.Remove(&a, &Listener::OnValue));
  EXPECT_FALSE(event.Remove(&a, &Listener::OnValue));
  EXPECT_TRUE(event.Empty());
}

// Removing one of two identical handlers takes the later one, as removing
// from a list of calls does; the others keep their order.
TEST(EventTest, RemovingOneOfTwoIdenticalHandlersKeepsTheOrderOfTheRest) {
  std::vector<std::string> log;
  Listener a{&log, "a"};
  Listener b{&log, "b"};
  Listener c{&log, "c"};
  engine::Event<int> event;
  event.Add(&a, &Listener::OnValue);
  event.Add(&b, &Listener::OnValue);
  event.Add(&a, &Listener::OnValue);
  event.Add(&c, &Listener::OnValue);
  // Dropping the first a instead would log b1, a1, c1.
  ASSERT_TRUE(event.Remove(&a, &Listener::OnValue));
  event.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "c1"}));
}

TEST(EventTest, RemoveByMemberMatchesTargetAndMethod) {
  std::vector<std::string> log;
  Listener a{&log, "a"};
  Listener b{&log, "b"};
  engine::Event<int> event;
  event.Add(&a, &Listener::OnValue);
  event.Add(&b, &Listener::OnValue);
  event.Remove(&a, &Listener::OnValue);
  event.Invoke(7);
  EXPECT_EQ(log, (std::vector<std::string>{"b7"}));
}

TEST(EventTest, RaisingWorksOnASnapshot) {
  engine::Event<> event;
  std::vector<std::string> log;
  engine::EventToken second;
  // The handler holds both tokens by reference, so during the raise it sees the values assigned
  // after it was added.
  engine::EventToken first = event.Add([&] {
    log.push_back("first");
    event.Remove(first);
    event.Remove(second);  // removed during the raise: still runs this time
    event.Add([&] { log.push_back("added"); });
  });
  second = event.Add([&] { log.push_back("second"); });
  event.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  event.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "added"}));
}

TEST(EventTest, SubscriptionRemovesItsHandlerAndMayOutliveTheEvent) {
  int calls = 0;
  engine::EventSubscription kept;
  {
    engine::Event<> event;
    {
      auto subscription = event.Subscribe([&] { ++calls; });
      event.Invoke();
    }
    event.Invoke();
    kept = event.Subscribe([&] { ++calls; });
    EXPECT_TRUE(kept.Active());
  }
  // Only the first raise counts: the scoped subscription ended before the second, and kept's
  // handler is never raised.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(kept.Active());
  kept.Reset();
}

TEST(EventTest, HandlerExceptionReachesTheRaiser) {
  engine::Event<> event;
  bool later = false;
  event.Add([] { throw std::runtime_error("handler"); });
  event.Add([&] { later = true; });
  EXPECT_THROW(event.Invoke(), std::runtime_error);
  // The exception ends the raise, so the handler added after the throwing one does not run.
  EXPECT_FALSE(later);
}

}  // namespace
