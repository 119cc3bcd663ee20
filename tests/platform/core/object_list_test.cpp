#include "platform/core/game_object.hpp"
#include "platform/core/object_list.hpp"
#include "platform/core/world.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace platform {
namespace object_list_test {
namespace {

constexpr int kListed = 8;

// Objects "0" .. "7" on one list, in that order; none of them live in the world.
struct ListOfEight {
    ListOfEight() {
        for (int i = 0; i < kListed; ++i) {
            auto object = std::make_unique<GameObject>(world, std::to_string(i));
            made.push_back(object.get());
            list.Add(std::move(object));
        }
    }
    std::vector<int> Walked() const {
        std::vector<int> found;
        for (const auto& o : list) found.push_back(std::stoi(o->name));
        return found;
    }
    World world;
    std::vector<GameObject*> made;  // valid while listed
    ObjectList list;
};

struct Removals {
    std::string name;
    std::vector<int> removed;
};

class ObjectListRemovals : public ::testing::TestWithParam<Removals> {};

// After any removals, and whether or not the holes were closed, a walk sees the rest in their order and
// no hole, the size counts them alone, and each survivor still leaves exactly itself.
TEST_P(ObjectListRemovals, KeepTheOthersInOrderAndInPlace) {
    ListOfEight l;
    std::set<int> gone;
    for (int i : GetParam().removed) {
        l.list.Remove(*l.made[static_cast<std::size_t>(i)]);
        gone.insert(i);
        l.list.Compact();
    }
    std::vector<int> expected;
    for (int i = 0; i < kListed; ++i)
        if (!gone.count(i)) expected.push_back(i);
    EXPECT_EQ(l.Walked(), expected);
    EXPECT_EQ(l.list.size(), expected.size());

    while (!expected.empty()) {
        const int leaving = expected[expected.size() / 2];
        l.list.Remove(*l.made[static_cast<std::size_t>(leaving)]);
        std::erase(expected, leaving);
        EXPECT_EQ(l.Walked(), expected) << "after " << leaving << " left";
        l.list.Compact();
        EXPECT_EQ(l.Walked(), expected) << "after closing the holes";
        EXPECT_EQ(l.list.size(), expected.size());
    }
    EXPECT_TRUE(l.list.empty());
    EXPECT_EQ(l.list.begin(), l.list.end()) << "an emptied list walks over nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, ObjectListRemovals,
    ::testing::Values(Removals{"none", {}}, Removals{"the_first", {0}}, Removals{"the_last", {7}},
                      Removals{"every_other", {0, 2, 4, 6}}, Removals{"the_front_half_and_more", {0, 1, 2, 3, 4}},
                      Removals{"from_the_back", {7, 6, 5, 4, 3, 2}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace object_list_test
}  // namespace platform
