// SPDX-License-Identifier: MIT
#include "engine/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <chrono>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <thread>

#include "engine/log/Log.h"

namespace td {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Opens in binary so the bytes come back unchanged. A file that cannot be opened reads as "", the
// same as an empty one, so callers that care about the difference check existence first.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Creates the file or replaces what it held, but does not create the folder it lies in.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Runs SQL on a database with a plain connection that leaves its log in place on close.
void RawExec(const fs::path& database, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT in a void helper returns from the helper alone; the calling test is marked
  // failed but runs on.
  ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
  // By default SQLite checkpoints and deletes the log when the last connection closes. With this
  // switch the -wal file survives, so a test can have rows that exist in the log and not yet in
  // the main file.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

// "kind|value" of one stored row, "" when absent.
std::string RawRow(const fs::path& database, const std::string& key) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  // quote() turns the value into an SQL literal, which keeps types apart in the result: the text x
  // gives 'x' with its quotes, the integer 3 gives 3, and a NULL gives the word NULL instead of a
  // null pointer that could not be appended.
  sqlite3_prepare_v2(db, "SELECT kind, quote(value) FROM prefs WHERE key = ?1", -1, &s, nullptr);
  // The length -1 makes SQLite stop at the first NUL, so keys that contain one cannot be looked up
  // here.
  sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  std::string row;
  if (sqlite3_step(s) == SQLITE_ROW) {
    row = std::to_string(sqlite3_column_int64(s, 0)) + "|" + reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return row;
}

uintmax_t SizeOrZero(const fs::path& path) {
  // The error_code overload does not throw, so a log that was never created or is already deleted
  // counts as 0 bytes.
  std::error_code ec;
  const uintmax_t size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

// Tests build and compare floats by bit pattern because == cannot do it: a NaN is unequal to
// itself, and -0.0f equals 0.0f.
float FloatFromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// Compares position by position, so two lists with the same entries in another order differ. The
// variant index is checked before std::get<float>, which would throw if the second value held
// another type than the first.
bool SameEntries(const std::vector<PrefEntry>& a, const std::vector<PrefEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].key != b[i].key || a[i].kind != b[i].kind || a[i].value.index() != b[i].value.index()) return false;
    if (a[i].kind == PrefKind::FLOAT) {
      if (Bits(std::get<float>(a[i].value)) != Bits(std::get<float>(b[i].value))) return false;
    } else if (a[i].value != b[i].value) {
      return false;
    }
  }
  return true;
}

// Matches the exact level, not that level or worse: a log holding one Error has no Warning by this
// test, which is why callers ask about both.
bool HasLevel(const Log& log, LogLevel level) {
  for (const LogEntry& entry : log.Entries()) {
    if (entry.level == level) return true;
  }
  return false;
}

// Gives each test its own profile folder, named after the process id and the test, so parallel
// runs do not share files. The folder is cleared but not created here, so opening a profile has to
// create it. All stores opened through Open() report to the same log_, whose lines add up until a
// test clears them.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    // Parameterized tests have slashes in both names, as in "Backends/PrefsBothBackends". Left in,
    // they would split the name into nested folders.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ = fs::temp_directory_path() / ("towndrive-prefs-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir_);
    database_ = dir_ / "prefs.sqlite3";
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::unique_ptr<PrefsStore> Open(const PrefsProfileOptions& options = {}) {
    return PrefsStore::OpenProfile(dir_, log_, options);
  }

  fs::path dir_;
  fs::path database_;
  Log log_;
};

// ---- Both backends ----------------------------------------------------------------------

class PrefsBothBackends : public PrefsTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The parameter picks the backend: true opens a profile on disk, false a store in memory.
  std::unique_ptr<PrefsStore> OpenParam() { return GetParam() ? Open() : PrefsStore::OpenMemory(log_); }
};

TEST_P(PrefsBothBackends, ReadsGiveTheDefaultForAbsentKeysAndOtherKinds) {
  auto store = OpenParam();
  // A profile that fails to open falls back to memory. Without this check the Profile run could
  // pass while testing the memory backend twice.
  ASSERT_EQ(store->IsPersistent(), GetParam());
  ASSERT_TRUE(store->SetInt("i", 7));
  ASSERT_TRUE(store->SetFloat("f", 1.5f));
  ASSERT_TRUE(store->SetString("s", "text"));

  struct Case {
    const char* key;
    bool has;
    std::int32_t asInt;
    float asFloat;
    const char* asString;
  };
  // The defaults passed below (-1, -2.5f, "def") differ from the stored values, so a default
  // returned by mistake cannot look like a stored value. A key of another kind still counts as
  // present: "f" has HasKey true while GetInt gives -1.
  const Case cases[] = {
      {"i", true, 7, -2.5f, "def"},
      {"f", true, -1, 1.5f, "def"},
      {"s", true, -1, -2.5f, "text"},
      {"absent", false, -1, -2.5f, "def"},
      {"I", false, -1, -2.5f, "def"},   // keys compare exactly
      {"i ", false, -1, -2.5f, "def"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store->HasKey(c.key), c.has);
    EXPECT_EQ(store->GetInt(c.key, -1), c.asInt);
    EXPECT_EQ(store->GetFloat(c.key, -2.5f), c.asFloat);
    EXPECT_EQ(store->GetString(c.key, "def"), c.asString);
  }
}

TEST_P(PrefsBothBackends, SettingAnotherKindReplacesAndDeletesRemove) {
  auto store = OpenParam();
  ASSERT_TRUE(store->SetInt("k", 3));
  ASSERT_TRUE(store->SetString("k", "three"));
  EXPECT_EQ(store->GetInt("k", -1), -1);
  EXPECT_EQ(store->GetString("k", ""), "three");
  ASSERT_TRUE(store->SetFloat("k", 3.0f));
  EXPECT_EQ(store->GetString("k", "def"), "def");
  EXPECT_EQ(store->GetFloat("k", 0.0f), 3.0f);
  // Three writes of three kinds leave one entry, since a key holds one value whatever its kind.
  ASSERT_EQ(store->Entries().size(), 1u);
  EXPECT_EQ(store->Entries()[0].kind, PrefKind::FLOAT);

  ASSERT_TRUE(store->SetInt("other", 1));
  EXPECT_TRUE(store->DeleteKey("k"));
  EXPECT_FALSE(store->HasKey("k"));
  EXPECT_TRUE(store->DeleteKey("k"));  // already gone is not a failure
  EXPECT_TRUE(store->HasKey("other"));
  EXPECT_TRUE(store->DeleteAll());
  EXPECT_TRUE(store->Entries().empty());
  EXPECT_TRUE(store->Save());
  EXPECT_FALSE(HasLevel(log_, LogLevel::Error));
}

// The label function gives the two runs readable names, Memory for false and Profile for true, in
// place of the indexes 0 and 1.
INSTANTIATE_TEST_SUITE_P(Backends, PrefsBothBackends, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Profile" : "Memory"; });

// ---- Profile store: persistence ---------------------------------------------------------

TEST_F(PrefsTest, ReopenKeepsEveryValueExactly) {
  using namespace std::string_literals;
  // Both are quiet NaNs with extra bits set, 0x1234 in the first and the sign plus 1 in the
  // second. Storage that goes through text, or that replaces NaNs with a standard one, would lose
  // those bits.
  const float nanWithPayload = FloatFromBits(0x7fc01234u);
  const float negativeNan = FloatFromBits(0xffc00001u);
  {
    // The store lives in this block so that it is closed before the next open, which then has to
    // read the values from the file and not from this store's cache.
    auto store = Open();
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->DatabasePath(), fs::absolute(database_));
    ASSERT_TRUE(store->SetInt("int.min", std::numeric_limits<std::int32_t>::min()));
    ASSERT_TRUE(store->SetInt("int.max", std::numeric_limits<std::int32_t>::max()));
    ASSERT_TRUE(store->SetInt("int.zero", 0));
    ASSERT_TRUE(store->SetFloat("float.-0", -0.0f));
    ASSERT_TRUE(store->SetFloat("float.nan", nanWithPayload));
    ASSERT_TRUE(store->SetFloat("float.-nan", negativeNan));
    ASSERT_TRUE(store->SetFloat("float.-inf", -std::numeric_limits<float>::infinity()));
    ASSERT_TRUE(store->SetFloat("float.denorm", std::numeric_limits<float>::denorm_min()));
    ASSERT_TRUE(store->SetFloat("float.max", FLT_MAX));
    ASSERT_TRUE(store->SetFloat("float.third", 1.0f / 3.0f));
    ASSERT_TRUE(store->SetString("str.utf8", "Gänsefüßchen — 日本語 🚗"));
    ASSERT_TRUE(store->SetString("str.empty", ""));
    // The s suffix keeps all three characters. A plain literal would convert through const char*
    // and end at the NUL, storing "a".
    ASSERT_TRUE(store->SetString("str.nul", "a\0b"s));
    ASSERT_TRUE(store->SetInt("", 42));  // the empty key is a key like any other
    ASSERT_TRUE(store->SetInt("key\0with nul"s, 1));
    ASSERT_TRUE(store->SetInt("key", 2));  // differs from the one above only after the NUL
    ASSERT_TRUE(store->SetInt("ключ\nline", 3));
    ASSERT_TRUE(store->SetInt("gone", 4));
    ASSERT_TRUE(store->DeleteKey("gone"));
    ASSERT_TRUE(store->SetInt("was.int", 5));
    ASSERT_TRUE(store->SetString("was.int", "now text"));
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("int.min", 0), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store->GetInt("int.max", 0), std::numeric_limits<std::int32_t>::max());
  EXPECT_TRUE(store->HasKey("int.zero"));
  // Compared by bits, because 0.0f == -0.0f would hide a lost sign.
  EXPECT_EQ(Bits(store->GetFloat("float.-0", 1.0f)), Bits(-0.0f));
  EXPECT_EQ(Bits(store->GetFloat("float.nan", 1.0f)), 0x7fc01234u);
  EXPECT_EQ(Bits(store->GetFloat("float.-nan", 1.0f)), 0xffc00001u);
  EXPECT_EQ(store->GetFloat("float.-inf", 1.0f), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(store->GetFloat("float.denorm", 1.0f), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store->GetFloat("float.max", 1.0f), FLT_MAX);
  EXPECT_EQ(Bits(store->GetFloat("float.third", 1.0f)), Bits(1.0f / 3.0f));
  EXPECT_EQ(store->GetString("str.utf8", "x"), "Gänsefüßchen — 日本語 🚗");
  // An empty string is a stored value, not an absent key: HasKey is true and the default "x" is
  // not returned.
  EXPECT_TRUE(store->HasKey("str.empty"));
  EXPECT_EQ(store->GetString("str.empty", "x"), "");
  EXPECT_EQ(store->GetString("str.nul", "x"), "a\0b"s);
  EXPECT_EQ(store->GetInt("", 0), 42);
  EXPECT_EQ(store->GetInt("key\0with nul"s, 0), 1);
  EXPECT_EQ(store->GetInt("key", 0), 2);
  EXPECT_EQ(store->GetInt("ключ\nline", 0), 3);
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_EQ(store->GetInt("was.int", -1), -1);
  EXPECT_EQ(store->GetString("was.int", ""), "now text");

  const std::vector<PrefEntry> entries = store->Entries();
  // Three ints, seven floats, three strings, the empty key, the two "key" names, the Cyrillic key
  // and "was.int" make 18. "gone" was deleted, and "was.int" counts once although it was written
  // twice.
  ASSERT_EQ(entries.size(), 18u);
  // Strictly less also rules out duplicates. std::string compares the full length, so "key" comes
  // before the key that continues with a NUL.
  for (size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].key, entries[i].key);
  EXPECT_EQ(entries.front().key, "");
  EXPECT_EQ(entries.back().key, "ключ\nline");  // byte order puts UTF-8 after ASCII
  EXPECT_FALSE(HasLevel(log_, LogLevel::Warning));
  EXPECT_FALSE(HasLevel(log_, LogLevel::Error));

  // A third open sees exactly what the second one saw.
  store.reset();
  EXPECT_TRUE(SameEntries(Open()->Entries(), entries));
}

// ---- Profile store: files that cannot be used -------------------------------------------

std::chrono::system_clock::time_point FixedUtc() {
  // 2024-03-05 06:07:08 UTC, which appears in the moved file's name as 20240305T060708Z.
  return std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + 6h + 7min + 8s;
}

TEST_F(PrefsTest, UnusableFileIsMovedAsideWithItsBytesAndAFreshStoreIsUsed) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool nameTaken;  // an earlier file already took the plain name
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const fs::path& db) { WriteBytes(db, std::string("this is not a database \x01\x02\xff", 27) + std::string(5000, 'x')); },
       false},
      {"foreign schema with an uncheckpointed log",
       [](const fs::path& db) {
         RawExec(db, "PRAGMA journal_mode=WAL; CREATE TABLE scores(name TEXT, points INTEGER);"
                     "INSERT INTO scores VALUES('ann', 10), ('bob', 20);");
       },
       true},
      {"prefs table of another shape",
       [](const fs::path& db) { RawExec(db, "CREATE TABLE prefs(name TEXT PRIMARY KEY, data BLOB)"); }, false},
  };
  PrefsProfileOptions options;
  // Pins the clock so the name of the file moved aside can be predicted.
  options.utcNow = FixedUtc;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first and third cases expect the same target name. A file left from the first would take
    // that name, and an Error line left in the log would let the third pass without logging, so
    // both folder and log are reset.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    log_.Clear();
    c.make(database_);
    // Main file and log are read before the store opens, as these bytes are what must turn up
    // under the new name.
    const std::string bytes = ReadBytes(database_);
    const bool hadLog = fs::exists(dir_ / "prefs.sqlite3-wal");
    const std::string logBytes = hadLog ? ReadBytes(dir_ / "prefs.sqlite3-wal") : "";
    if (hadLog) {
      // Guards the set-up: if the log were empty, the comparison of the moved log would prove
      // nothing.
      ASSERT_FALSE(logBytes.empty());
    }
    fs::path expectedTarget = dir_ / "prefs.sqlite3.corrupt-20240305T060708Z";
    if (c.nameTaken) {
      // With the plain name occupied, the store is expected to choose the next free one, ending in
      // -1.
      WriteBytes(expectedTarget, "older");
      expectedTarget += "-1";
    }

    {
      auto store = Open(options);
      ASSERT_TRUE(store->IsPersistent());
      EXPECT_TRUE(store->Entries().empty());
      EXPECT_TRUE(store->SetInt("fresh", 1));
    }
    EXPECT_EQ(ReadBytes(expectedTarget), bytes);
    if (hadLog) {
      // The log has to move with its database and keep the matching name, here ending in -1-wal.
      // SQLite finds a log by the database name plus -wal, so under any other name the rows still
      // in it would be lost to whoever opens the moved file.
      fs::path movedLog = expectedTarget;
      movedLog += "-wal";
      EXPECT_EQ(ReadBytes(movedLog), logBytes);
    }
    bool named = false;
    for (const LogEntry& entry : log_.Entries()) {
      // Both paths must be in the same line, so one message tells the user what was wrong and
      // where the old data went.
      named |= entry.level == LogLevel::Error && entry.message.find(fs::absolute(database_).string()) != std::string::npos &&
               entry.message.find(fs::absolute(expectedTarget).string()) != std::string::npos;
    }
    EXPECT_TRUE(named) << "no Error line naming both paths";
    // A second open with the same options must find the value. If the fresh file were rejected as
    // well, it would be moved aside and the default 0 returned.
    EXPECT_EQ(Open(options)->GetInt("fresh", 0), 1);  // the fresh file is a good one
  }
}

TEST_F(PrefsTest, ProfileThatCannotBeMadeFallsBackToMemory) {
  // A regular file at the folder's path makes it impossible to create the folder, whatever rights
  // the user has, so this works for root too.
  WriteBytes(dir_, "a file where the profile folder should be");
  auto store = Open();
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(store->DatabasePath().empty());
  EXPECT_TRUE(log_.Contains("kept in memory only"));
  EXPECT_TRUE(store->SetInt("k", 1));
  EXPECT_EQ(store->GetInt("k", 0), 1);
  // The file in the way is not the store's to delete or overwrite.
  EXPECT_EQ(ReadBytes(dir_), "a file where the profile folder should be");
}

TEST_F(PrefsTest, RowsThatCannotBeReadAreSkippedAndLeftInTheFile) {
  // The temporary store closes at the end of this statement, which leaves a file with the prefs
  // table in place for the raw inserts below.
  Open()->SetInt("good", 1);
  RawExec(database_,
          "INSERT INTO prefs VALUES('future', 9, 'x'), ('nothing', 1, NULL), ('wide', 1, 1099511627776),"
          "('textfloat', 2, 'abc')");
  {
    auto store = Open();
    EXPECT_EQ(store->GetInt("good", 0), 1);
    // Each row breaks a different rule: kind 9 is unknown, NULL is no int, 1099511627776 is 2 to
    // the 40th and does not fit in 32 bits, and 'abc' is no float. One bad row must not hide the
    // good one, and each is reported once.
    for (const char* key : {"future", "nothing", "wide", "textfloat"}) {
      SCOPED_TRACE(key);
      EXPECT_FALSE(store->HasKey(key));
      EXPECT_EQ(log_.Count(std::string("skipped stored preference \"") + key + "\""), 1u);
    }
    EXPECT_TRUE(log_.Contains("unknown kind 9"));
    EXPECT_TRUE(log_.Contains("NULL"));
    EXPECT_FALSE(HasLevel(log_, LogLevel::Error));
    EXPECT_EQ(store->Entries().size(), 1u);
  }
  // Loading must not clean up what it cannot read; a row of an unknown kind keeps its kind and
  // value through an open and close.
  EXPECT_EQ(RawRow(database_, "future"), "9|'x'");
  EXPECT_EQ(RawRow(database_, "nothing"), "1|NULL");
  EXPECT_EQ(RawRow(database_, "wide"), "1|1099511627776");

  // Deliberate writes still reach such rows.
  {
    auto store = Open();
    EXPECT_TRUE(store->DeleteKey("future"));
    EXPECT_TRUE(store->SetInt("nothing", 3));
  }
  // An empty result means the row is gone: the delete reached the file although HasKey had
  // reported the key as absent.
  EXPECT_EQ(RawRow(database_, "future"), "");
  EXPECT_EQ(RawRow(database_, "nothing"), "1|3");
}

// ---- Profile store: failed writes -------------------------------------------------------

TEST_F(PrefsTest, FailedWriteReturnsFalseLogsAndLeavesTheCacheAlone) {
  using namespace std::string_literals;
  auto store = Open();
  ASSERT_TRUE(store->SetInt("a", 1));
  ASSERT_TRUE(store->SetString("s", "x"));
  // From here the database refuses writes while reads go on, which stands in for a disk that fails
  // after the store has opened.
  ASSERT_TRUE(store->SetReadOnlyForTesting(true));

  struct Case {
    const char* name;
    std::function<bool()> write;
    const char* logged;  // text the Error line must hold
  };
  // The lambdas capture the store by reference, so all of them act on the same one. Since each
  // write must fail without effect, the order of the cases does not matter.
  const Case cases[] = {
      {"int over int", [&] { return store->SetInt("a", 2); }, "could not store \"a\""},
      {"float over int", [&] { return store->SetFloat("a", 2.0f); }, "could not store \"a\""},
      {"string over string", [&] { return store->SetString("s", "y"); }, "could not store \"s\""},
      {"new key", [&] { return store->SetInt("new", 5); }, "could not store \"new\""},
      {"key with a line break", [&] { return store->SetInt("two\nlines", 5); }, "could not store \"two\\nlines\""},
      {"ints together", [&] { return store->SetIntsTogether({{"a", 2}, {"new", 5}}); },
       "could not store \"a\", \"new\" together"},
      {"delete", [&] { return store->DeleteKey("a"); }, "could not delete \"a\""},
      {"delete all", [&] { return store->DeleteAll(); }, "could not delete all preferences"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    EXPECT_FALSE(c.write());
    // Exactly one line per failure, also for the pair and for DeleteAll. Being an ASSERT, it also
    // protects the Entries()[0] below from an empty list.
    ASSERT_EQ(log_.Entries().size(), 1u);
    EXPECT_EQ(log_.Entries()[0].level, LogLevel::Error);
    EXPECT_TRUE(log_.Contains(c.logged)) << log_.Entries()[0].message;
    EXPECT_TRUE(log_.Contains("readonly")) << "SQLite's message is missing: " << log_.Entries()[0].message;
    // "a" was the target of int, float, paired and delete attempts and must still be the int 1. A
    // cache updated before the database confirmed the write would fail here.
    EXPECT_EQ(store->GetInt("a", 0), 1);
    EXPECT_EQ(store->GetString("s", ""), "x");
    EXPECT_FALSE(store->HasKey("new"));
    EXPECT_EQ(store->Entries().size(), 2u);
  }

  // Writing again works, and what the cache claims is what the file holds.
  ASSERT_TRUE(store->SetReadOnlyForTesting(false));
  EXPECT_TRUE(store->SetInt("b", 9));
  // Taken from the cache, then compared with a store that has just read the file: a refused write
  // that lingered in either of them would show as a difference.
  const std::vector<PrefEntry> cached = store->Entries();
  store.reset();
  EXPECT_TRUE(SameEntries(Open()->Entries(), cached));
  // A memory store has no database to switch, so it answers false.
  EXPECT_FALSE(PrefsStore::OpenMemory(log_)->SetReadOnlyForTesting(true));
}

// A sound profile this process may not write is read as it is, never moved aside. The reader
// runs as an unprivileged user, since file permissions do not bind root.
TEST_F(PrefsTest, ProfileThatCannotBeWrittenIsReadAsItIs) {
  {
    auto store = Open();
    ASSERT_TRUE(store->SetInt("kept", 7));
    ASSERT_TRUE(store->SetString("name", "driver"));
  }
  // Read after the block has closed the store, so that closing can no longer change the file.
  const std::string bytes = ReadBytes(database_);
  const auto files = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so the names are sorted to make the two lists
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> before = files();
  fs::permissions(database_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Without write permission on the folder nothing can be created, renamed or deleted in it, which
  // covers SQLite's side files as well as moving the database aside. Read and execute remain so
  // that it can be listed and entered.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // Changing the user cannot be undone in the process that does it, so a child does it and the
  // parent keeps its rights for the clean-up.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first: after setuid the process no longer has the right to change it. A
    // process that is not root skips both calls.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    // The child's log and any gtest failure stay in its own memory, so results reach the parent as
    // exit codes. _exit also keeps the child from running the parent's exit handlers or flushing
    // its copied output buffers.
    Log childLog;
    auto store = PrefsStore::OpenProfile(dir_, childLog);
    if (store->GetInt("kept", 0) != 7 || store->GetString("name") != "driver") _exit(11);
    if (store->SetInt("kept", 8) || store->GetInt("kept", 0) != 7) _exit(12);
    if (!childLog.Contains("is read-only") || childLog.Contains("unusable")) _exit(13);
    if (!childLog.Contains("could not store \"kept\": the profile database is read-only")) _exit(14);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Restores write permission before the next ASSERT can leave the test, as TearDown could not
  // empty the folder without it.
  fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10 no user switch, 11 values, 12 a write, 13 open message, 14 write message";
  EXPECT_EQ(ReadBytes(database_), bytes);
  EXPECT_EQ(files(), before) << "nothing moved aside or added";
}

// ---- Profile store: the log stays bounded -----------------------------------------------

// The salt in a log's header; it changes each time the log starts over from its beginning.
std::string LogSalt(const fs::path& wal) {
  std::ifstream in(wal, std::ios::binary);
  // In SQLite's log format the two 4-byte salts sit at offsets 16 and 20 of the header. A missing
  // or shorter file gives "".
  char header[24] = {};
  in.read(header, sizeof header);
  return in ? std::string(header + 16, 8) : std::string();
}

TEST_F(PrefsTest, BackgroundCheckpointsRestartTheLogInThePausesAndKeepItBounded) {
  constexpr int BURSTS = 30;
  constexpr int PER_BURST = 100;  // one frame of log each
  // A frame is one 4096-byte page plus its 24-byte frame header.
  constexpr uintmax_t FRAME_BYTES = 4096 + 24;
  const fs::path wal = dir_ / "prefs.sqlite3-wal";
  std::unique_ptr<PrefsStore> store;
  int value = 0;
  struct Outcome {
    uintmax_t largest = 0;  // the log file keeps its longest length, so this is the most it held
    int restarted = 0;      // bursts after whose pause the log had started over
  };
  // Bursts of writes with pauses between, as the game writes within a frame.
  const auto run = [&](bool checkpoints) {
    // The previous store must be closed before its files are deleted. On the first run the pointer
    // is null and this does nothing.
    store.reset();
    fs::remove_all(dir_);
    PrefsProfileOptions options;
    options.backgroundCheckpoints = checkpoints;
    // Lower than the 100 frames of a burst, so each burst is enough to make a checkpoint due.
    options.checkpointPages = 64;
    store = Open(options);
    Outcome outcome;
    for (int burst = 0; burst < BURSTS; ++burst) {
      // Opening must already have written to the log: were the salt still "" here, the first burst
      // would count as a restart and the run without checkpoints would not give 0.
      const std::string before = LogSalt(wal);
      for (int i = 0; i < PER_BURST; ++i) EXPECT_TRUE(store->SetInt("key" + std::to_string(i % 50), ++value));
      outcome.largest = std::max(outcome.largest, SizeOrZero(wal));
      // A frame's pause is normally plenty; a loaded disk may need longer.
      const auto deadline = std::chrono::steady_clock::now() + (checkpoints ? 5s : 20ms);
      while (LogSalt(wal) == before && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
      outcome.restarted += LogSalt(wal) != before;
    }
    return outcome;
  };
  // Without the checkpointer every commit stays in the log: the writer never checkpoints.
  const Outcome unchecked = run(false);
  EXPECT_EQ(unchecked.restarted, 0);
  // 30 bursts of 100 frames at 4120 bytes, at least 12,360,000 bytes.
  EXPECT_GE(unchecked.largest, uintmax_t{BURSTS * PER_BURST} * FRAME_BYTES);

  const Outcome checked = run(true);
  EXPECT_EQ(checked.restarted, BURSTS);
  // Two bursts at most, plus the log header and the checkpointer's own restarting write.
  EXPECT_LE(checked.largest, (2 * PER_BURST + 2) * FRAME_BYTES + 32);
  store.reset();
  EXPECT_EQ(SizeOrZero(wal), 0u) << "closing leaves an empty log";
  // value runs on through both runs and ends at 6000, written at i = 99. key0 was last written at
  // i = 50, 49 writes earlier, so it holds 5951.
  EXPECT_EQ(Open()->GetInt("key0", 0), value - 49);
  EXPECT_FALSE(HasLevel(log_, LogLevel::Warning));
}

TEST_F(PrefsTest, WritesWithoutPausesStillKeepTheLogNearItsLimit) {
  constexpr int WRITES = 20000;  // one log frame each
  constexpr uintmax_t FRAME_BYTES = 4096 + 24;
  const fs::path wal = dir_ / "prefs.sqlite3-wal";
  PrefsProfileOptions options;
  options.checkpointPages = 64;
  options.logLimitPages = 256;
  auto store = Open(options);
  uintmax_t largest = 0;
  for (int i = 0; i < WRITES; ++i) {
    ASSERT_TRUE(store->SetInt("key" + std::to_string(i % 50), i));
    // Sampling each 100th write is enough, because the file does not shrink when the log starts
    // over.
    if (i % 100 == 0) largest = std::max(largest, SizeOrZero(wal));
  }
  // Unbounded, the log would hold every write. The writer catches up itself at twice the
  // limit, so however slow the disk the log stays within that (and the header and a frame).
  EXPECT_LE(largest, (2 * 256 + 2) * FRAME_BYTES + 32) << "largest log " << largest << " bytes";
  store.reset();
  // The last write is i = 19999, and 19999 % 50 is 49, so key49 shows whether the end of the run
  // was kept.
  EXPECT_EQ(Open()->GetInt("key49", -1), WRITES - 1);
  EXPECT_FALSE(HasLevel(log_, LogLevel::Warning));
}

// ---- Profile store: a killed process ----------------------------------------------------

// The second half of a pair written together: a pair read back whole satisfies this.
std::int32_t PairedWith(std::int32_t low) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(low) * 2654435761u); }

TEST_F(PrefsTest, KilledWriterLosesNoAcknowledgedWriteAndNeverSplitsAPair) {
  constexpr int KILLS = 12;
  std::mt19937 random(20230423);  // fixed, so a failure replays
  std::uniform_int_distribution<int> killAfter(1, 400);
  // The profile is kept from one kill to the next, so numbering continues and each round also
  // writes to a database recovered from an earlier kill.
  std::int32_t next = 0;
  for (int round = 0; round < KILLS; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    const std::int32_t first = next;
    const size_t wanted = static_cast<size_t>(killAfter(random));
    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(acks[0]);
      Log childLog;
      // Opened after the fork, and the parent has no store open at that point: an SQLite
      // connection must not be carried across a fork.
      auto store = PrefsStore::OpenProfile(dir_, childLog);
      for (std::int32_t i = first; i < first + 1000000; ++i) {
        const std::string n = std::to_string(i);
        if (!store->SetInt("k" + n, i) || !store->SetString("s" + n, "value " + n)) _exit(2);
        if (!store->SetIntsTogether({{"pair.low", i}, {"pair.high", PairedWith(i)}})) _exit(2);
        // Sent after all three writes have returned true, so a number in the pipe is a promise
        // that its values are stored.
        if (write(acks[1], &i, sizeof i) != sizeof i) _exit(3);
      }
      _exit(0);
    }
    // The parent has to drop its copy of the write end. Otherwise read would keep waiting after
    // the child's death instead of reporting the end of the pipe.
    close(acks[1]);
    std::vector<std::int32_t> acknowledged;
    std::int32_t i = 0;
    while (read(acks[0], &i, sizeof i) == sizeof i) {
      acknowledged.push_back(i);
      // == sends the signal once. The loop then drains what the child wrote before it died, so
      // there can be more acknowledgements than wanted, and those count too.
      if (acknowledged.size() == wanted) kill(child, SIGKILL);
    }
    close(acks[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child must have died from the signal; an exit code of 2 or 3 means a store write or a
    // pipe write failed first.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own with status " << status;
    ASSERT_GE(acknowledged.size(), wanted);

    auto store = Open();
    for (const std::int32_t n : acknowledged) {
      const std::string name = std::to_string(n);
      ASSERT_EQ(store->GetInt("k" + name, -1), n);
      ASSERT_EQ(store->GetString("s" + name, ""), "value " + name);
    }
    const std::int32_t low = store->GetInt("pair.low", -1);
    // If both halves were missing this would fail too, since PairedWith(-1) is 1640531535 and not
    // the default -1.
    EXPECT_EQ(store->GetInt("pair.high", -1), PairedWith(low)) << "a pair was split";
    // low may be ahead of the last acknowledgement, when the child was killed between storing the
    // pair and reporting it.
    EXPECT_GE(low, acknowledged.back()) << "an acknowledged pair was lost";
    // Skips past both, so stored pair numbers are not used again: with 120 acknowledged and 121
    // stored, the next round starts at 122.
    next = std::max(acknowledged.back(), low) + 1;
  }
  EXPECT_FALSE(HasLevel(log_, LogLevel::Error));
}

}  // namespace
}  // namespace td
