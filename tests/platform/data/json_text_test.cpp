#include "platform/data/json_text.hpp"
#include "platform/data/load_error.hpp"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace json_text_test {
namespace {

using Json = nlohmann::json;

// A list inside a list, `depth` deep, built without recursion.
Json Nested(int depth) {
    Json value = Json::array();
    for (int i = 1; i < depth; ++i) value = Json::array({std::move(value)});
    return value;
}

TEST(JsonExcerpt, ShowsShortValuesWholeAndCutsLongOnesWithoutWalkingThem) {
    struct Case {
        Json value;
        std::string shown;
    };
    for (const Case& c : {Case{Json(3.5), "3.5"},
                          Case{Json::parse(R"({"a": [1, 2], "b": "x"})"), R"({"a":[1,2],"b":"x"})"},
                          Case{Json(std::string(100, 'y')), std::string("\"").append(36, 'y').append("...")},
                          Case{Json::parse("[1000000, 2000000, 3000000, 4000000, 5000000, 6000000]"),
                               "[1000000,2000000,3000000,4000000,5000..."},
                          Case{Nested(3), "[[[]]]"}}) {
        EXPECT_EQ(JsonExcerpt(c.value), c.shown);
    }
    // Deep enough that printing it whole would run out of stack.
    Json deep = Nested(200000);
    EXPECT_EQ(JsonExcerpt(deep), std::string(37, '[') + "...");
    EXPECT_EQ(JsonExcerpt(deep, 10), "[[[[[[[...");
}

TEST(ParseJsonText, RefusesNestingBeyondTheLimitNamingTheFile) {
    const std::string deepest = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    EXPECT_TRUE(ParseJsonText(deepest, "ok.json").is_array());
    // Brackets inside strings are text, not nesting.
    EXPECT_TRUE(ParseJsonText("[\"" + std::string(500, '[') + "\\\"{\"]", "ok.json").is_array());

    struct Case {
        std::string text;
        std::string problem;
    };
    for (const Case& c : {Case{"[" + deepest + "]", "nested at most 128 lists or objects deep, it goes deeper at byte 129"},
                          Case{std::string(100000, '{'), "it goes deeper at byte 129"},
                          Case{R"({"a": [1, 2)", "expected valid JSON, syntax error at byte 12"}}) {
        try {
            ParseJsonText(c.text, "scenes/x.json");
            ADD_FAILURE() << "parsed " << c.text.substr(0, 20);
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file, "scenes/x.json");
            EXPECT_EQ(e.jsonPath, "/");
            EXPECT_NE(e.problem.find(c.problem), std::string::npos) << e.problem;
        }
    }
}

// The parser alone would keep the last of two values under one key; a file that gives a key twice is
// refused at the second one's place, found however deep it is and past lists and keys that are fine.
TEST(ParseJsonText, RefusesAKeyGivenTwiceInOneObjectAtItsPath) {
    struct Case {
        const char* text;
        const char* path;
        const char* key;
    };
    for (const Case& c : {Case{R"({"Play": "a", "Options": "b", "Play": "c"})", "/Play", "Play"},
                          Case{R"({"objects": [{"name": "a"}, 5, [1], {"name": "b", "tag": "t", "name": "c"}]})",
                               "/objects/3/name", "name"},
                          Case{R"({"a": {"b": {}, "c": [{"d": 1, "e": {"f": 1, "f": 2}}]}})", "/a/c/0/e/f", "f"},
                          Case{R"({"x": 1, "y": {"x": 2}, "x": 3, "y": 4})", "/x", "x"}}) {
        SCOPED_TRACE(c.text);
        try {
            ParseJsonText(c.text, "scenes/x.json");
            ADD_FAILURE() << "parsed";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.file, "scenes/x.json");
            EXPECT_EQ(e.jsonPath, c.path);
            EXPECT_EQ(e.problem, "duplicate key \"" + std::string(c.key) + "\": an object gives each key once");
        }
    }
    // The same key in different objects, or as a value, is no repeat.
    const Json fine = ParseJsonText(R"({"a": {"name": 1}, "b": {"name": 2}, "list": [{"a": "a"}, {"a": "a"}]})", "ok.json");
    EXPECT_EQ(fine["b"]["name"], 2);
    EXPECT_EQ(fine["list"][1]["a"], "a");
}

}  // namespace
}  // namespace json_text_test
}  // namespace platform
