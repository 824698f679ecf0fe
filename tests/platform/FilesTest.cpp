/*
 * Points the file services at a scratch directory through a relative root, uses relative names for
 * each call, then clears the root and inspects the real paths with std::filesystem. The root is
 * state shared behind free functions, so it has to be cleared before the test ends, or later
 * relative names would still resolve under the scratch directory.
 */
#include "platform/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace orv {
namespace {

// A relative root stands in for the current directory for every file service, and
// absolute paths pass through it untouched.
TEST(Files, RelativePathsComeFromTheRootWhenOneIsSet) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "orvante-files-root-test";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    const auto cwd = std::filesystem::current_path();

    setRelativeRoot(root.string());
    EXPECT_TRUE(makeDirectories("save"));
    EXPECT_TRUE(writeFileAtomic("save/a.dat", {1, 2, 3}));
    EXPECT_TRUE(copyFile("save/a.dat", "b.dat"));
    EXPECT_TRUE(fileExists("save/a.dat"));
    EXPECT_EQ(fileSize("b.dat"), 3);
    // Offset 1 with length 5 runs past the 3-byte file, so the result is cut to the two bytes
    // left.
    EXPECT_EQ(readFileRange("b.dat", 1, 5), (std::vector<uint8_t>{2, 3}));
    InputFile file;
    EXPECT_TRUE(file.open("save/a.dat"));
    EXPECT_TRUE(fileExists((root / "b.dat").string()));
    EXPECT_TRUE(removeFile("b.dat"));
    setRelativeRoot("");

    EXPECT_EQ(std::filesystem::current_path(), cwd);
    EXPECT_TRUE(std::filesystem::exists(root / "save" / "a.dat"));
    EXPECT_FALSE(std::filesystem::exists(root / "b.dat"));
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace orv
