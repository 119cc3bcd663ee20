/*
 * Looks up functions in shared libraries through DynamicLibrary and checks both the pointer that
 * Find hands back and the text that Problem keeps, for a call that exists, calls that do not, and
 * a library that cannot be opened.
 */
#include "platform/core/dynamic_library.hpp"

#include <gtest/gtest.h>

#include <string>

namespace dynamic_library_test {

using platform::DynamicLibrary;
using Cosine = double (*)(double);

TEST(DynamicLibraryTest, FindsTheCallsOfALibraryThatHasThem) {
    DynamicLibrary library("libm.so.6");
    Cosine cosine = nullptr;
    library.Find("cos", cosine);
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(library.Problem(), "");
}

TEST(DynamicLibraryTest, KeepsTheFirstMissingCallAsItsProblem) {
    DynamicLibrary library("libm.so.6");
    Cosine first = nullptr, second = nullptr, cosine = nullptr;
    library.Find("no_such_call", first);
    library.Find("another_missing_call", second);
    // A failed lookup does not spoil later ones: cos is still found, while Problem goes on naming
    // the first call that was missing.
    library.Find("cos", cosine);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_NE(cosine, nullptr);
    EXPECT_EQ(library.Problem(), "libm.so.6 has no no_such_call");
}

TEST(DynamicLibraryTest, AFileThatCannotBeOpenedFindsNothingAndSaysWhy) {
    DynamicLibrary library("libswerve-no-such-library.so.0");
    // Starts as a non-null value that is not called, so the null afterwards proves that Find
    // overwrote it.
    Cosine cosine = reinterpret_cast<Cosine>(1);
    library.Find("cos", cosine);
    EXPECT_EQ(cosine, nullptr);
    EXPECT_NE(library.Problem().find("libswerve-no-such-library.so.0"), std::string::npos) << library.Problem();
    library.Close();  // closing what never opened is harmless
}

}  // namespace dynamic_library_test
