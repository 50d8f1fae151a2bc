// What the type registry accepts: one type per name, and fields, properties
// and operations declared on a base class of the component.
#include <gtest/gtest.h>

#include "platform/registry.hpp"

namespace zd {
namespace {

class Base : public Component {
 public:
  int32_t shared = 1;
  float level() const { return level_; }
  void Reset() { shared = 0; }

 protected:
  // Protected rather than private, because Derived's setter writes it directly while the getter
  // stays in Base.
  float level_ = 2;
};

class Derived : public Base {
 public:
  std::string own = "x";
  void set_level(float v) { level_ = v; }
  static void describe(TypeBuilder<Derived>& t) {
    // The type of this pointer is int32_t Base::*, since a member keeps the class that declares
    // it, so the builder for Derived has to accept pointers to base members.
    t.field("shared", &Derived::shared);
    t.field("own", &Derived::own);
    // Pairs a getter inherited from Base with a setter of Derived, so the two pointers name
    // different classes.
    t.property("level", &Derived::level, &Derived::set_level);
    t.op("Reset", &Derived::Reset);
  }
};

class Other : public Component {
 public:
  static void describe(TypeBuilder<Other>&) {}
};

TEST(TypeRegistry, RegisteringANameTwiceIsRefusedAndTheFirstStays) {
  TypeRegistry types;
  types.add<Derived>("Thing");
  try {
    types.add<Other>("Thing");
    FAIL() << "a second registration of the name went through";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("\"Thing\" is registered twice"), std::string::npos) << e.what();
  }
  const TypeInfo* info = types.find("Thing");
  ASSERT_TRUE(info);
  // Other describes no fields, so finding "own" proves that the entry is still Derived's.
  EXPECT_TRUE(info->field("own")) << "the first registration was replaced";
}

TEST(TypeRegistry, InheritedMembersReadAndWriteThroughTheComponent) {
  TypeRegistry types;
  types.add<Derived>("Derived");
  const TypeInfo& info = *types.find("Derived");
  auto c = info.create();
  auto& d = static_cast<Derived&>(*c);
  NoReferences none;
  info.field("shared")->set(*c, 7, none);
  EXPECT_EQ(d.shared, 7);
  info.field("level")->set(*c, 4.5, none);
  // 4.5 has an exact float form, so the trip from double to float and back compares equal.
  EXPECT_EQ(info.field("level")->get(*c, none), 4.5);
  EXPECT_EQ(d.level(), 4.5f);
  info.op("Reset")->bind(Json::array(), none)(*c);
  EXPECT_EQ(d.shared, 0);
}

}  // namespace
}  // namespace zd
