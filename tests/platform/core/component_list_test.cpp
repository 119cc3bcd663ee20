/*
 * Checks that a ComponentList keeps its order and its bookkeeping while components leave and
 * return. Remove empties a component's slot and Compact closes such holes, so the tests look at
 * the list both between the two calls and after them. The parameterised test runs one removal
 * pattern after another on a fresh list of eight, and the last test puts the same components on
 * two kinds of list to show that their places are kept apart.
 */
#include "platform/core/component.hpp"
#include "platform/core/component_list.hpp"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace platform {
namespace component_list_test {
namespace {

constexpr std::size_t kListed = 8;

// Components 0 .. kListed-1 on one list, in that order.
struct ListOfEight {
    ListOfEight() {
        for (auto& c : parts) list.Add(c);
    }
    std::vector<int> Listed() const {
        std::vector<int> found;
        // Items() can hold null where a component left. The others are turned into numbers by
        // their distance from the start of the array.
        for (Component* c : list.Items())
            if (c) found.push_back(static_cast<int>(c - parts.data()));
        return found;
    }
    std::array<Component, kListed> parts;
    ComponentList list{ComponentListKind::All};
};

// The name becomes part of the test's name, where googletest takes only letters, digits and
// underscores.
struct Removals {
    std::string name;
    std::vector<int> removed;
};

class ComponentListRemovals : public ::testing::TestWithParam<Removals> {};

// After any removals, and whether or not the holes were closed, the rest keep their order, each knows
// its place (so that it can leave again, alone), and the holes never pile up past half the list.
TEST_P(ComponentListRemovals, KeepTheOthersInOrderAndInPlace) {
    ListOfEight l;
    // A set, because "twice_over" removes 3 three times and it must count as gone once.
    std::set<int> gone;
    for (int i : GetParam().removed) {
        l.list.Remove(l.parts[static_cast<std::size_t>(i)]);
        gone.insert(i);
        l.list.Compact();
        const std::size_t live = kListed - gone.size();
        // Holes must stay fewer than live components. With 4 of 8 left the bound is 7, so the
        // holes must have been closed; with 5 left it is 9 and nothing is asked. Zero is handled
        // apart because 2 * 0 - 1 would wrap in an unsigned type.
        EXPECT_LE(l.list.Size(), live == 0 ? 0 : 2 * live - 1) << "holes are closed once they are half";
    }
    std::vector<int> expected;
    for (int i = 0; i < static_cast<int>(kListed); ++i)
        if (!gone.count(i)) expected.push_back(i);
    EXPECT_EQ(l.Listed(), expected);
    for (int i = 0; i < static_cast<int>(kListed); ++i)
        EXPECT_EQ(l.list.Contains(l.parts[static_cast<std::size_t>(i)]), !gone.count(i)) << i;

    // Each survivor leaves exactly itself.
    while (!expected.empty()) {
        // Taking the middle one leaves neighbours on both sides to be disturbed: from 1, 3, 5, 7
        // the order of leaving is 5, 3, 7, 1.
        const int leaving = expected[expected.size() / 2];
        l.list.Remove(l.parts[static_cast<std::size_t>(leaving)]);
        std::erase(expected, leaving);
        EXPECT_EQ(l.Listed(), expected) << "after " << leaving << " left";
        l.list.Compact();
        EXPECT_EQ(l.Listed(), expected) << "after closing the holes";
    }
    EXPECT_EQ(l.list.Size(), 0u) << "an emptied list keeps no holes";
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, ComponentListRemovals,
    ::testing::Values(Removals{"none", {}}, Removals{"the_first", {0}}, Removals{"the_last", {7}},
                      Removals{"every_other", {0, 2, 4, 6}}, Removals{"the_front_half_and_more", {0, 1, 2, 3, 4}},
                      Removals{"from_the_back", {7, 6, 5, 4, 3, 2}}, Removals{"twice_over", {3, 3, 5, 3}}),
    [](const auto& info) { return info.param.name; });

TEST(ComponentListTest, AComponentOnSeveralKindsOfListLeavesEachOnItsOwn) {
    std::array<Component, 3> parts;
    ComponentList all{ComponentListKind::All};
    ComponentList updates{ComponentListKind::Updates};
    for (auto& c : parts) all.Add(c);
    // Added in another order than on the first list, so a place shared between the lists would
    // show up as a wrong slot.
    updates.Add(parts[2]);
    updates.Add(parts[0]);
    updates.Add(parts[0]);  // once only

    EXPECT_EQ(updates.Size(), 2u);
    EXPECT_EQ(updates[0], &parts[2]);
    EXPECT_EQ(updates[1], &parts[0]);

    all.Remove(parts[0]);
    all.Compact();
    EXPECT_FALSE(all.Contains(parts[0]));
    EXPECT_TRUE(updates.Contains(parts[0])) << "leaving one list is not leaving the other";
    updates.Remove(parts[1]);  // never on it: nothing happens
    EXPECT_EQ(updates[0], &parts[2]);
    EXPECT_EQ(updates[1], &parts[0]);
    all.Add(parts[0]);
    EXPECT_EQ(all.Items().back(), &parts[0]) << "a component that comes back comes at the end";
}

}  // namespace
}  // namespace component_list_test
}  // namespace platform
