/*
 * Checks how the table built by a type's Describe drives reading from JSON, writing back and
 * finding members by key. Read passes a JSON value through FieldCodec into a default-built Swatch,
 * with a LoadContext that supplies the file name expected in errors. One test follows good input
 * in and out again, one pins the path and wording of each refusal, and one compares the pointers
 * the table hands out with the members themselves.
 */
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/data/struct_fields.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace struct_fields_test {
namespace {

// A value type as data files hold them: a required key, optional keys with defaults, one keeping a rule,
// a nested list of described values, and run-time state.
struct Stripe {
    static void Describe(StructFields<Stripe>& s) { s.Name("Stripe").Required("width", &Stripe::width); }
    float width = 0;
};

struct Swatch {
    // The order of these calls is the order in which a refusal lists the keys: name, size, shown,
    // stripes. A State field is left out of that list.
    static void Describe(StructFields<Swatch>& s) {
        s.Name("Swatch")
            .Required("name", &Swatch::name)
            .Field("size", &Swatch::size, PositiveNumber())
            .Field("shown", &Swatch::shown)
            .Field("stripes", &Swatch::stripes)
            .State("uses", &Swatch::uses);
    }
    std::string name;
    float size = 1;
    bool shown = true;
    std::vector<Stripe> stripes;
    int uses = 0;
};

struct StructFieldsTest : ::testing::Test {
    // Members are built from top to bottom, and assets and ctx are built from those above them, so
    // the order must stay.
    World world;
    Assets assets{world, "."};
    LoadContext ctx{world, assets, "swatches.json"};

    Swatch Read(const Json& j) {
        // Begins with the member initialisers, which is what an absent optional key falls back to.
        Swatch swatch;
        FieldCodec<Swatch>::Read(j, swatch, ctx);
        return swatch;
    }
};

TEST_F(StructFieldsTest, ReadsTheGivenKeysKeepsDefaultsForTheOthersAndWritesEveryKeyBack) {
    Swatch swatch = Read(Json::parse(R"({"name": "red", "stripes": [{"width": 2}, {"width": 0.5}]})"));
    EXPECT_EQ(swatch.name, "red");
    EXPECT_EQ(swatch.size, 1.0f);
    EXPECT_TRUE(swatch.shown);
    ASSERT_EQ(swatch.stripes.size(), 2u);
    EXPECT_EQ(swatch.stripes[1].width, 0.5f);

    // Set directly, since the table refuses this key on reading; Write still puts it out with the
    // others.
    swatch.uses = 3;
    EXPECT_EQ(FieldCodec<Swatch>::Write(swatch),
              Json::parse(R"({"name": "red", "size": 1.0, "shown": true, "stripes": [{"width": 2.0}, {"width": 0.5}],
                              "uses": 3})"));
}

TEST_F(StructFieldsTest, RefusesWhatTheTableDoesNotAllowAtTheKeysPath) {
    struct Bad {
        const char* json;
        // A wrong key or value is reported at the key, a missing one at the object lacking it: the
        // empty second stripe gives /stripes/1.
        const char* path;
        const char* problem;
    };
    const Bad cases[] = {
        {R"([1])", "/", "expected an object of Swatch keys (name, size, shown, stripes), got [1]"},
        {R"({"size": 2})", "/", "missing key \"name\" of Swatch"},
        {R"({"name": "a", "colour": 1})", "/colour", "unknown key \"colour\" of Swatch; expected one of name, size, shown, stripes"},
        {R"({"name": "a", "uses": 1})", "/uses", "\"uses\" is run-time state of Swatch and cannot be set"},
        {R"({"name": "a", "shown": 1})", "/shown", "expected true or false, got 1"},
        {R"({"name": "a", "size": 0})", "/size", "expected a finite number > 0, got 0"},
        {R"({"name": "a", "stripes": [{"width": 1}, {}]})", "/stripes/1", "missing key \"width\" of Stripe"},
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.json);
        try {
            Read(Json::parse(bad.json));
            // Does not end the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file, "swatches.json");
            EXPECT_EQ(e.jsonPath, bad.path);
            EXPECT_EQ(e.problem, bad.problem);
        }
    }
}

// Code that names a field by its key (a label naming its text) finds it through the same table.
TEST_F(StructFieldsTest, FindsAFieldByItsKeyAndType) {
    Swatch swatch = Read(Json::parse(R"({"name": "red"})"));
    const auto& table = StructFields<Swatch>::Of();
    // Compares addresses: the pointer must lead into this very swatch.
    EXPECT_EQ(table.Member<std::string>(swatch, "name"), &swatch.name);
    EXPECT_EQ(table.Member<float>(swatch, "size"), &swatch.size);
    EXPECT_EQ(table.Member<float>(swatch, "name"), nullptr) << "a field of another type";
    EXPECT_EQ(table.Member<std::string>(swatch, "Name"), nullptr);
    EXPECT_TRUE(table.Settable("stripes"));
    EXPECT_FALSE(table.Settable("uses"));
    EXPECT_FALSE(table.Settable("colour"));
}

}  // namespace
}  // namespace struct_fields_test
}  // namespace platform
