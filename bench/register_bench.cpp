/*
 * Each benchmark calls Prepare, which on its first call generates a register in a temporary
 * directory and makes that the working directory, so the relative RegisterNameUtf8 names the
 * generated file from then on. Each then sets the allocator's mode for itself, because that
 * setting belongs to the process and would otherwise carry over from the benchmark before. Every
 * round checks its result, and every rate counts the bytes of the whole register, so the figures
 * compare directly.
 */
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/check_register.h"
#include "fresh_memory.h"
#include "register/register_access.h"

// The register operations that read the whole file, against one plain
// sequential read of the same file in 1 MiB blocks; warm (memory reused from
// round to round) and cold (fresh memory every round, as in the program).

namespace {

constexpr std::size_t Records = 65535;

StudentRec Generated(std::size_t i) {
  StudentRec rec;
  // The records go to the file byte for byte, so bytes that no assignment below reaches must be
  // zero, not leftovers of the stack.
  std::memset(&rec, 0, sizeof rec);
  // Numbers run from 1 to 65535, the most 16 bits hold; one more record would wrap to 0.
  rec.Number = static_cast<std::uint16_t>(i + 1);
  SetField(rec.SecName, "Surname" + std::to_string(i + 1));
  SetField(rec.Name, "Name");
  SetField(rec.Patronymic, "Patronymic");
  rec.Birth = static_cast<std::uint16_t>(1970 + i % 30);
  SetField(rec.Address, "Address " + std::to_string(i % 1000));
  rec.Speciality = static_cast<std::uint16_t>(i % 7 + 1);
  SetField(rec.Group, "G-" + std::to_string(i % 12));
  rec.Enter = static_cast<std::uint16_t>(1990 + i % 20);
  return rec;
}

// A register of 65,535 records in a directory of its own, made the current
// one, once for the whole run.
struct GeneratedRegister {
  std::string Dir;
  GeneratedRegister() {
    // A writable array, since mkdtemp puts the real name over the X's in place.
    char buf[] = "/tmp/qorvan-bench-XXXXXX";
    if (mkdtemp(buf) == nullptr) std::abort();
    Dir = buf;
    std::filesystem::current_path(Dir);
    std::vector<StudentRec> all;
    all.reserve(Records);
    for (std::size_t i = 0; i < Records; ++i) all.push_back(Generated(i));
    int fd = ::open(RegisterNameUtf8, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::size_t bytes = all.size() * RecordSize;
    // A short write counts as a failure too, so no benchmark runs on a truncated register.
    if (fd < 0 || ::write(fd, all.data(), bytes) != static_cast<ssize_t>(bytes) || ::close(fd) != 0)
      std::abort();
    BindRegister();
  }
  ~GeneratedRegister() {
    std::error_code ec;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(Dir, ec);
  }
};

void Prepare() {
  // Built on the first call and destroyed at normal exit, which removes the directory.
  static GeneratedRegister reg;
}

void BM_SequentialRead1MiB(benchmark::State& state) {
  Prepare();
  UseFreshMemory(false);
  std::vector<char> block(1 << 20);
  for (auto _ : state) {
    int fd = ::open(RegisterNameUtf8, O_RDONLY);
    std::size_t total = 0;
    ssize_t n;
    while ((n = ::read(fd, block.data(), block.size())) > 0) total += static_cast<std::size_t>(n);
    ::close(fd);
    benchmark::DoNotOptimize(total);
    // Also catches a failed open: read then returns -1 at once and total stays 0.
    if (total != Records * RecordSize) state.SkipWithError("short read");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Records * RecordSize));
}
BENCHMARK(BM_SequentialRead1MiB);

void BM_FindRecordOfTheLastRecord(benchmark::State& state, bool cold) {
  Prepare();
  UseFreshMemory(cold);
  for (auto _ : state) {
    DropFreeMemory(state, cold);
    RecordPos pos = FindRecord(static_cast<std::uint16_t>(Records));
    benchmark::DoNotOptimize(pos);
    // Positions count from 0, so number 65535 stands at 65534.
    if (pos != static_cast<RecordPos>(Records - 1)) state.SkipWithError("not found");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Records * RecordSize));
}
BENCHMARK_CAPTURE(BM_FindRecordOfTheLastRecord, warm, false);
BENCHMARK_CAPTURE(BM_FindRecordOfTheLastRecord, cold, true);

void BM_LoadAllThenFreeAll(benchmark::State& state, bool cold) {
  Prepare();
  UseFreshMemory(cold);
  for (auto _ : state) {
    DropFreeMemory(state, cold);
    LoadAll();
    benchmark::DoNotOptimize(RecordArray);
    if (RecordCount != Records) state.SkipWithError("not all loaded");
    // Freeing is inside the timing, and each round loads anew.
    FreeAll();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Records * RecordSize));
}
BENCHMARK_CAPTURE(BM_LoadAllThenFreeAll, warm, false);
BENCHMARK_CAPTURE(BM_LoadAllThenFreeAll, cold, true);

// The companion command's check of the whole register: every record's format
// and rules, under the shared lock.
void BM_CheckRegister(benchmark::State& state, bool cold) {
  Prepare();
  UseFreshMemory(cold);
  for (auto _ : state) {
    DropFreeMemory(state, cold);
    CommandIo io;
    int code = CheckRegister(RegisterNameUtf8, io);
    benchmark::DoNotOptimize(io.Out);
    // The generated records must pass every rule of the check, so a change to Generated that
    // breaks one shows up here.
    if (code != ExitOk) state.SkipWithError("problems found");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Records * RecordSize));
}
BENCHMARK_CAPTURE(BM_CheckRegister, warm, false);
BENCHMARK_CAPTURE(BM_CheckRegister, cold, true);

}  // namespace
