/*
 * Compares a screenshot's pixels with a stored picture of the same name, or, when
 * SWERVE_UPDATE_REFERENCES asks for it, copies the screenshot over that picture and succeeds
 * without comparing. A file that cannot be read becomes a failed assertion in the comparison,
 * while ReadPicture, which returns pixels and not a verdict, records a failure and throws.
 */
#include "e2e/reference_picture.hpp"

#include "platform/sdl/png_file.hpp"

#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace e2e {

namespace fs = std::filesystem;

fs::path ReferenceFolder() { return fs::path(SWERVE_TESTS_DIR) / "e2e" / "reference"; }

bool UpdatingReferences() {
    const char* value = std::getenv("SWERVE_UPDATE_REFERENCES");
    // The null test comes first because getenv returns null for an unset variable. The match is
    // exact: "0", "true" and an empty value all leave the run checking.
    return value && std::string(value) == "1";
}

platform::PixelBuffer ReadPicture(const fs::path& file) {
    std::string error;
    std::optional<platform::PixelBuffer> pixels = platform::PngFile::Read(file, error);
    if (!pixels) {
        ADD_FAILURE() << "cannot read the picture " << error;
        // ADD_FAILURE records the failure but does not leave the function; without the throw the
        // empty optional would be dereferenced below.
        throw std::runtime_error(error);
    }
    return *pixels;
}

::testing::AssertionResult MatchesReference(const fs::path& screenshot, const std::string& name,
                                          testsupport::PictureTolerance tolerance) {
    const fs::path reference = ReferenceFolder() / name;
    if (UpdatingReferences()) {
        fs::copy_file(screenshot, reference, fs::copy_options::overwrite_existing);
        std::cout << "updated " << reference.string() << "\n";
        return ::testing::AssertionSuccess();
    }
    if (!fs::exists(reference))
        return ::testing::AssertionFailure() << "no reference picture " << reference.string()
                                           << " (made with SWERVE_UPDATE_REFERENCES=1, see its README)";
    std::string error;
    auto actual = platform::PngFile::Read(screenshot, error);
    if (!actual) return ::testing::AssertionFailure() << "cannot read the screenshot " << error;
    auto expected = platform::PngFile::Read(reference, error);
    if (!expected) return ::testing::AssertionFailure() << "cannot read the reference " << error;
    testsupport::PictureDifference d = testsupport::PictureDifference::Of(*actual, *expected, tolerance);
    if (d.Matches()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << screenshot.string() << " against " << reference.string() << ": "
                                       << d.Describe();
}

}  // namespace e2e
