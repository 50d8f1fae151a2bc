// `run` and the player's store file: what the player names must be a store
// file; nothing else is ever renamed or replaced; every store problem is said
// on the error output, and a store kept in memory only is said at the start
// and at the end and is not reported as success.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/scratch.hpp"

namespace zd {
namespace {

namespace fs = std::filesystem;
using testing::Ran;
using testing::run_binary;
using testing::Scratch;

class RunStore : public ::testing::Test {
 protected:
  RunStore() {
    dir.write("game/build.json", R"({"scenes": ["s"]})");
    dir.write("game/scenes/s.json", R"({"objects": [{"name": "a"}]})");
  }
  Ran run(const std::string& store) {
    return run_binary({"run", "--game", (dir / "game").string(), "--frames", "3", "--store", store});
  }
  Scratch dir;
};

TEST_F(RunStore, AnEmptyNameIsAnError) {
  const Ran ran = run("");
  EXPECT_EQ(ran.exit_code, 2) << ran.output;
  EXPECT_NE(ran.output.find("name is empty"), std::string::npos) << ran.output;
}

TEST_F(RunStore, AMissingFolderIsAnErrorAndIsNotMade) {
  const fs::path store = dir / "no-such-folder" / "settings.db";
  const Ran ran = run(store.string());
  EXPECT_EQ(ran.exit_code, 2) << ran.output;
  EXPECT_NE(ran.output.find("does not exist"), std::string::npos) << ran.output;
  EXPECT_FALSE(fs::exists(dir / "no-such-folder"));
}

// Each kind of path that is not a regular file, made here by the test.
struct NodeCase {
  const char* what;
  std::function<bool(const fs::path&, const Scratch&)> make;  // false: cannot here
  fs::file_type type;
};

class RunStoreNode : public RunStore, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(RunStoreNode, IsAnErrorAndLeftUntouched) {
  const NodeCase& c = GetParam();
  const fs::path store = dir / "settings.db";
  if (!c.make(store, dir)) GTEST_SKIP() << "cannot make " << c.what << " here";
  const Ran ran = run(store.string());
  EXPECT_EQ(ran.exit_code, 2) << ran.output;
  EXPECT_NE(ran.output.find("left untouched"), std::string::npos) << ran.output;
  EXPECT_EQ(fs::symlink_status(store).type(), c.type);
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RunStoreNode,
    ::testing::Values(
        NodeCase{"a character device", [](const fs::path& p, const Scratch&) {
                   // The null device's numbers, as a node of our own.
                   return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
                 }, fs::file_type::character},
        NodeCase{"a named pipe", [](const fs::path& p, const Scratch&) { return ::mkfifo(p.c_str(), 0666) == 0; },
                 fs::file_type::fifo},
        NodeCase{"a symbolic link", [](const fs::path& p, const Scratch& d) {
                   d.write("target.db", "not a store");
                   fs::create_symlink(d / "target.db", p);
                   return true;
                 }, fs::file_type::symlink},
        NodeCase{"a folder", [](const fs::path& p, const Scratch&) { return fs::create_directory(p); },
                 fs::file_type::directory}),
    [](const auto& info) {
      std::string name;
      for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST_F(RunStore, ALinkLeftUntouchedKeepsItsTarget) {
  const fs::path target = dir.write("target.db", "not a store");
  fs::create_symlink(target, dir / "settings.db");
  run((dir / "settings.db").string());
  std::ifstream in(target);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "not a store");
}

TEST_F(RunStore, ADamagedStoreIsSaidOnTheErrorOutput) {
  const fs::path store = dir.write("settings.db", "this is not a database at all, just text");
  const Ran ran = run(store.string());
  EXPECT_EQ(ran.exit_code, 0) << ran.output;
  EXPECT_NE(ran.output.find("is not a usable store"), std::string::npos) << ran.output;
  EXPECT_NE(ran.output.find("moved it to"), std::string::npos) << ran.output;
}

TEST_F(RunStore, AStoreKeptInMemoryIsSaidAtStartAndEndAndIsNoSuccess) {
  const fs::path store = dir / "settings.db";
  // Another process holding the file locked leaves the run only memory.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t(x); BEGIN EXCLUSIVE; INSERT INTO t VALUES(1);", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  const Ran ran = run(store.string());
  sqlite3_close(db);
  EXPECT_EQ(ran.exit_code, 1) << ran.output;
  EXPECT_NE(ran.output.find("kept in memory only and will not be saved"), std::string::npos) << ran.output;
  const size_t ran_line = ran.output.find("ran 3 frames");
  ASSERT_NE(ran_line, std::string::npos) << ran.output;
  EXPECT_NE(ran.output.find("kept in memory only and are lost", ran_line), std::string::npos) << ran.output;
}

}  // namespace
}  // namespace zd
