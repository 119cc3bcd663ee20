#pragma once

#include "support/picture_compare.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace e2e {

// The committed pictures of the real game that screenshots are held against: tests/e2e/reference/.
std::filesystem::path ReferenceFolder();

// Whether the run was asked to write new reference pictures (SWERVE_UPDATE_REFERENCES=1) instead of
// checking against the committed ones.
bool UpdatingReferences();

// Succeeds when the screenshot matches reference/<name> within the tolerance; the failure says by how
// much they differ and where both pictures are. When updating, the screenshot becomes the reference.
testing::AssertionResult MatchesReference(const std::filesystem::path& screenshot, const std::string& name,
                                          testsupport::PictureTolerance tolerance);

// The screenshot's pixels; fails the test (and throws) when it cannot be read.
platform::PixelBuffer ReadPicture(const std::filesystem::path& file);

}  // namespace e2e
