/*
 * Plays file operations on a simulated disk and checks which disk contents a reboot may find after
 * the power goes. A disk is a map from file name to bytes. Each case starts from one such map,
 * runs its operations, and compares the whole list from AfterReboot with a list worked out by
 * hand. The other tests check that the simulation serves as an ordinary file system with locks
 * until CutAfter stops it, and that a limit on the number of results still keeps the main shapes.
 */
#include "support/crash_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using Disk = CrashFileSystem::Disk;

std::string Bytes(std::size_t n, char c) {
  return std::string(n, c);
}

// Returns void because the ASSERT macros need it; a failed one leaves this helper, while the
// calling test runs on.
void Put(CrashFileSystem& fs, int h, std::uint64_t at, const std::string& bytes) {
  ASSERT_TRUE(fs.Seek(h, at));
  ASSERT_EQ(fs.Write(h, bytes.data(), bytes.size()), static_cast<long>(bytes.size()));
}

// What a reboot may find after a few operations, each case by hand.
struct Case {
  const char* Name;
  Disk Before;
  std::function<void(CrashFileSystem&)> Ops;
  // The lists are compared element by element, so a right set in a wrong order fails. An empty
  // disk sorts before one with "f", and "f" with no bytes before "f" with "hello".
  std::vector<Disk> After;  // in the order of std::map's comparison
};

TEST(CrashFiles, ARebootFindsEveryDiskThatTheCacheMayLeave) {
  const std::string a = Bytes(512, 'a'), b = Bytes(512, 'b');
  const std::vector<Case> cases = {
      {"a file created and written, nothing synced: no file, an empty one or all of it",
       {},
       [](CrashFileSystem& fs) {
         int h = fs.Open("f", OpenMode::CreateKeep);
         Put(fs, h, 0, "hello");
       },
       {{}, {{"f", ""}}, {{"f", "hello"}}}},
      {"the data synced but not the directory: the file may vanish",
       {},
       [](CrashFileSystem& fs) {
         int h = fs.Open("f", OpenMode::CreateKeep);
         Put(fs, h, 0, "hello");
         // Syncing the handle settles the five bytes but not the name in the directory, so the
         // empty file drops out of the expected disks and the missing file stays.
         ASSERT_TRUE(fs.Sync(h));
       },
       {{}, {{"f", "hello"}}}},
      {"both synced: one disk",
       {},
       [](CrashFileSystem& fs) {
         int h = fs.Open("f", OpenMode::CreateKeep);
         Put(fs, h, 0, "hello");
         ASSERT_TRUE(fs.Sync(h));
         ASSERT_TRUE(fs.SyncDirectory("f"));
       },
       {{{"f", "hello"}}}},
      {"a write over two sectors in place: each sector old or new",
       {{"f", a + a}},
       [&](CrashFileSystem& fs) {
         // Bytes 500 to 523 are written: 12 end the first 512-byte sector and 12 begin the second.
         // Each half lands or not by itself, giving four disks.
         Put(fs, fs.Open("f", OpenMode::ReadWrite), 500, Bytes(24, 'b'));
       },
       {{{"f", a + a}},
        {{"f", a + Bytes(12, 'b') + Bytes(500, 'a')}},
        {{"f", Bytes(500, 'a') + Bytes(12, 'b') + a}},
        {{"f", Bytes(500, 'a') + Bytes(24, 'b') + Bytes(500, 'a')}}}},
      {"an append over a sector's end: the length follows the sectors on the disk, never a hole",
       {{"f", Bytes(500, 'a')}},
       [](CrashFileSystem& fs) { Put(fs, fs.Open("f", OpenMode::ReadWrite), 500, Bytes(24, 'b')); },
       {{{"f", Bytes(500, 'a')}},
        {{"f", Bytes(500, 'a') + Bytes(12, 'b')}},
        {{"f", Bytes(500, 'a') + Bytes(24, 'b')}}}},
      {"two writes into one sector: the sector as it stood at each moment",
       {{"f", "...."}},
       [](CrashFileSystem& fs) {
         int h = fs.Open("f", OpenMode::ReadWrite);
         Put(fs, h, 0, "x");
         // "..y." is not expected: the sector is kept whole as of some moment, and by the second
         // write it already held the "x".
         Put(fs, h, 2, "y");
       },
       {{{"f", "...."}}, {{"f", "x..."}}, {{"f", "x.y."}}}},
      {"a rename: old name or new, never both",
       {{"f", "text"}},
       [](CrashFileSystem& fs) { ASSERT_TRUE(fs.Rename("f", "g")); },
       {{{"f", "text"}}, {{"g", "text"}}}},
      {"a sync after the power went does nothing",
       {{"f", a}},
       [&](CrashFileSystem& fs) {
         int h = fs.Open("f", OpenMode::ReadWrite);
         Put(fs, h, 0, b);
         // The log's present length becomes the cut, so the write before it counts and the sync
         // after it fails. The sector stays unsettled, hence both a and b below.
         fs.CutAfter = fs.Log.size();
         EXPECT_FALSE(fs.Sync(h));
         EXPECT_TRUE(fs.Off());
         EXPECT_EQ(fs.Open("f", OpenMode::ReadWrite), -1);
         std::uint64_t size = 0;
         EXPECT_FALSE(fs.Size(h, size));
         EXPECT_FALSE(fs.Close(h));
       },
       {{{"f", a}}, {{"f", b}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    CrashFileSystem fs(c.Before);
    c.Ops(fs);
    EXPECT_EQ(fs.AfterReboot(), c.After);
    // Shows that the list was complete and not thinned out by the limit.
    EXPECT_FALSE(fs.Capped);
  }
}

// The program sees its own writes at once; two handles lock as two copies.
TEST(CrashFiles, RunsAsAFileSystemUntilThePowerGoes) {
  CrashFileSystem fs(Disk{{"f", "abc"}});
  // "./f" and "f" must come to one file, or the exclusive lock below would not make the second
  // handle busy.
  int h = fs.Open("./f", OpenMode::ReadWrite);
  int g = fs.Open("f", OpenMode::ReadWrite);
  ASSERT_GE(h, 0);
  EXPECT_EQ(fs.Lock(h, true), LockResult::Locked);
  EXPECT_EQ(fs.Lock(g, false), LockResult::Busy);
  EXPECT_TRUE(fs.Unlock(h));
  EXPECT_EQ(fs.Lock(g, false), LockResult::Locked);
  EXPECT_EQ(fs.Lock(h, false), LockResult::Locked);
  // Both handles hold shared locks here, and the write still succeeds: a lock stops other locks,
  // not writes.
  Put(fs, h, 3, "de");
  char buf[8] = {};
  ASSERT_TRUE(fs.Seek(g, 0));
  EXPECT_EQ(fs.Read(g, buf, sizeof buf), 5);
  EXPECT_EQ(std::string(buf, 5), "abcde");
  EXPECT_TRUE(fs.Truncate(h, 4));
  EXPECT_EQ(fs.Current(), (Disk{{"f", "abcd"}}));
  // The file has been 3, 5 and then 4 bytes long with nothing synced, and 3 is the least of these.
  EXPECT_EQ(fs.Shortest("f"), 3u);
  EXPECT_EQ(fs.Open("missing", OpenMode::ReadWrite), -1);
  EXPECT_EQ(fs.Open("dir/", OpenMode::CreateKeep), -1);
  fs.CutAfter = fs.Log.size();
  // Taken after the cut is set, so that the refused write and lock can be shown to add nothing.
  std::size_t made = fs.Log.size();
  EXPECT_EQ(fs.Write(h, "x", 1), -1);
  EXPECT_EQ(fs.Lock(h, true), LockResult::Failed);
  EXPECT_EQ(fs.Log.size(), made) << "nothing is logged once the power is off";
}

// Past the limit only the main shapes are left: the old disk, the new one,
// and the sectors new up to a point and old behind it, or the other way.
TEST(CrashFiles, PastTheLimitKeepsTheMainShapes) {
  const std::string old = Bytes(1536, '.');
  CrashFileSystem fs(Disk{{"f", old}});
  int h = fs.Open("f", OpenMode::ReadWrite);
  // All three sectors get x before any gets y, so each has three versions and the disks number 3 *
  // 3 * 3 = 27.
  for (char c : {'x', 'y'})
    for (std::uint64_t sector = 0; sector < 3; ++sector) Put(fs, h, sector * 512, Bytes(512, c));
  std::vector<Disk> all = fs.AfterReboot();
  EXPECT_FALSE(fs.Capped);
  EXPECT_EQ(all.size(), 27u);  // each of three sectors old, x or y
  std::vector<Disk> some = fs.AfterReboot(10);
  EXPECT_TRUE(fs.Capped);
  EXPECT_LE(some.size(), 10u);
  // Looked up one by one because the limit leaves open which other disks fill the ten places.
  for (const std::string& want : {old, Bytes(1536, 'y'), Bytes(512, 'y') + Bytes(1024, '.'),
                                  Bytes(1024, '.') + Bytes(512, 'y')})
    EXPECT_NE(std::find(some.begin(), some.end(), Disk{{"f", want}}), some.end());
}

}  // namespace
