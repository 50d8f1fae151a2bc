// Handlers that change their own event while it is being invoked: what they
// add or remove takes effect at the next invoke, and nothing breaks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/event.hpp"

namespace zd {
namespace {

class EventTest : public ::testing::Test {
 protected:
  // A handler that records its name when it runs.
  Event<>::Fn noting(const std::string& name) {
    return [this, name] { ran.push_back(name); };
  }
  std::vector<std::string> invoke() {
    ran.clear();
    event.invoke();
    return ran;
  }

  Event<> event;
  std::vector<std::string> ran;
};

TEST_F(EventTest, HandlersAddedDuringInvokeRunFromTheNextInvoke) {
  event.add({nullptr, "a"}, [this] {
    ran.push_back("a");
    // Enough additions to move the handler list in memory.
    for (int i = 0; i < 64; ++i) event.add({nullptr, "late"}, [] {});
    event.add({nullptr, "b"}, noting("b"));
  });
  event.add({nullptr, "c"}, noting("c"));
  EXPECT_EQ(invoke(), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(event.size(), 2u + 65u);
  const auto second = invoke();
  ASSERT_GE(second.size(), 3u);
  EXPECT_EQ(second[0], "a");
  EXPECT_EQ(second[1], "c");
  EXPECT_EQ(second[2], "b");
}

TEST_F(EventTest, HandlersRemovedDuringInvokeStopFromTheNextInvoke) {
  event.add({nullptr, "a"}, [this] {
    ran.push_back("a");
    event.remove({nullptr, "b"});
    event.remove({nullptr, "a"});
  });
  event.add({nullptr, "b"}, noting("b"));
  event.add({nullptr, "c"}, noting("c"));
  EXPECT_EQ(invoke(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(invoke(), (std::vector<std::string>{"c"}));
}

TEST_F(EventTest, ClearDuringInvokeFinishesThisInvoke) {
  event.add({nullptr, "a"}, [this] {
    ran.push_back("a");
    event.clear();
  });
  event.add({nullptr, "b"}, noting("b"));
  EXPECT_EQ(invoke(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(event.empty());
  EXPECT_TRUE(invoke().empty());
}

TEST_F(EventTest, HandlerOfAnOwnerThatDiesDuringInvokeIsSkipped) {
  auto owner = std::make_shared<int>(0);
  event.add({nullptr, "killer"}, [&owner, this] {
    ran.push_back("killer");
    owner.reset();
  });
  event.add({owner.get(), "guarded"}, noting("guarded"), owner);
  EXPECT_EQ(invoke(), (std::vector<std::string>{"killer"}));
}

}  // namespace
}  // namespace zd
