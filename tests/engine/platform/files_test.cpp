// File helpers for saved data: bounded whole-file reads, atomic replacement, moving aside.
#include "engine/platform/Files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Korvane::Platform {
namespace {

namespace fs = std::filesystem;

// Each test works in a temporary folder of its own. GoogleTest builds a new fixture object for
// each test, so no file or path carries over from one to the next.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/korvane-files-test-XXXXXX";
    // mkdtemp replaces the X characters inside the array itself, so the pattern has to be a
    // writable array and root can be taken from it only after the call succeeds.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
  }
  void TearDown() override { fs::remove_all(root); }
  std::string Path(const char* name) const { return (root / name).string(); }
  // Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
  // string, the same as a file of no length.
  static std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }
  fs::path root;
};

TEST_F(FilesTest, AtomicWriteCreatesAndReplacesWithoutLeavingItsTemporary) {
  const std::string path = Path("save.data");
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(path, Bytes("first"), &error)) << error;
  EXPECT_EQ(Text(path), "first");
  ASSERT_TRUE(WriteFileAtomic(path, Bytes("second, longer"), &error)) << error;
  EXPECT_EQ(Text(path), "second, longer");
  // No bytes at all is valid content: the longer text must be gone afterwards, not left in place
  // because there was nothing to write.
  ASSERT_TRUE(WriteFileAtomic(path, Bytes(""), &error)) << error;
  EXPECT_EQ(Text(path), "");
  EXPECT_FALSE(fs::exists(TemporaryPathFor(path)));
}

TEST_F(FilesTest, AFailedReplacementLeavesTheOldFileAndNoTemporary) {
  // A non-empty folder cannot be renamed over, so the replacement fails after the temporary is written.
  const std::string path = Path("taken");
  fs::create_directories(root / "taken" / "x");
  std::string error;
  EXPECT_FALSE(WriteFileAtomic(path, Bytes("new"), &error));
  // The message has to name the destination, which is the path the caller knows.
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(root / "taken" / "x"));
  EXPECT_FALSE(fs::exists(TemporaryPathFor(path)));
}

TEST_F(FilesTest, ATemporaryThatIsALinkIsNotFollowed) {
  const std::string path = Path("save.data");
  const std::string target = Path("elsewhere");
  std::ofstream(target) << "keep";
  // The link sits at the very name the write will use for its temporary. Opening it in the
  // ordinary way would put the new bytes into "elsewhere".
  fs::create_symlink(target, TemporaryPathFor(path));
  EXPECT_FALSE(WriteFileAtomic(path, Bytes("new")));
  EXPECT_EQ(Text(target), "keep");
}

TEST_F(FilesTest, WholeFileReadsAreBounded) {
  // The list starts with content so that the check after the missing file shows it was emptied.
  std::vector<uint8_t> out{1, 2, 3};
  std::string error;
  EXPECT_EQ(ReadWholeFile(Path("none"), 100, out, &error), ReadStatus::Missing);
  EXPECT_TRUE(out.empty());
  std::ofstream(Path("blocker")) << "x";
  // Here a regular file stands where a folder is needed. The system reports that differently from
  // an absent name, yet both must come back as Missing.
  EXPECT_EQ(ReadWholeFile(Path("blocker") + "/below", 100, out, &error), ReadStatus::Missing);

  std::ofstream(Path("ten")) << "0123456789";
  EXPECT_EQ(ReadWholeFile(Path("ten"), 10, out, &error), ReadStatus::Ok);
  EXPECT_EQ(std::string(out.begin(), out.end()), "0123456789");
  // The limit is inclusive: ten bytes pass with 10 and fail with 9. The failure must also clear
  // the ten bytes left by the previous read.
  EXPECT_EQ(ReadWholeFile(Path("ten"), 9, out, &error), ReadStatus::Failed);
  EXPECT_NE(error.find("more than the limit of 9"), std::string::npos) << error;
  EXPECT_TRUE(out.empty());

  fs::create_directories(root / "folder");
  EXPECT_EQ(ReadWholeFile(Path("folder"), 100, out, &error), ReadStatus::Failed);
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST_F(FilesTest, MovingAsideNeverReplacesAnEntry) {
  std::vector<std::string> moved;
  for (int i = 0; i < 3; ++i) {
    const std::string path = Path("save.data");
    // The file is made again on each pass because the move has just taken it away.
    std::ofstream(path) << "copy " << i;
    std::string error;
    std::string to = MoveAside(path, "unreadable", &error);
    ASSERT_FALSE(to.empty()) << error;
    EXPECT_TRUE(to.starts_with(path + ".unreadable-")) << to;
    EXPECT_FALSE(fs::exists(path));
    moved.push_back(to);
  }
  // Within one second the names collide: later moves get a number, and every copy survives.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Text(moved[static_cast<size_t>(i)]), "copy " + std::to_string(i));
  std::string error;
  EXPECT_TRUE(MoveAside(Path("absent"), "unreadable", &error).empty());
  EXPECT_FALSE(error.empty());
}

TEST_F(FilesTest, FoldersAreMadeWithTheirParents) {
  std::string error;
  EXPECT_TRUE(CreateDirectories(Path("a/b/c"), &error)) << error;
  EXPECT_TRUE(fs::is_directory(root / "a" / "b" / "c"));
  // A folder that already exists counts as success, so callers may repeat the call; a regular file
  // of that name, tried below, does not.
  EXPECT_TRUE(CreateDirectories(Path("a/b/c"), &error));
  std::ofstream(Path("file")) << "x";
  EXPECT_FALSE(CreateDirectories(Path("file/sub"), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(CreateDirectories(Path("file"), &error));
  EXPECT_EQ(JoinPath("a/", "b"), "a/b");
  EXPECT_EQ(JoinPath("a", "b"), "a/b");
}

}  // namespace
}  // namespace Korvane::Platform
