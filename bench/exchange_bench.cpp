#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/export_csv.h"
#include "exchange/import_csv.h"
#include "register/student_rec.h"
#include "text/cp866.h"

// Export and import of a register of 65,535 records against what they
// cannot do without: reading the register once and writing a file of the
// table's size, unflushed and flushed (export and import flush theirs).

namespace {

constexpr std::size_t Records = 65535;

StudentRec Student(std::size_t i) {
  static const Text names[] = {Utf8ToCp866("Александр"), Utf8ToCp866("Мария"), Utf8ToCp866("Ёжик")};
  StudentRec rec;
  std::memset(&rec, 0, sizeof rec);
  rec.Number = static_cast<std::uint16_t>(i + 1);
  SetField(rec.SecName, Utf8ToCp866("Фамилия") + std::to_string(i + 1));
  SetField(rec.Name, names[i % 3]);
  SetField(rec.Patronymic, Utf8ToCp866("Константинович"));
  rec.Birth = static_cast<std::uint16_t>(1970 + i % 30);
  SetField(rec.Address, Utf8ToCp866("г. Москва, ул. Мира, ") + std::to_string(i % 1000));
  rec.Speciality = static_cast<std::uint16_t>(i % 7 + 1);
  SetField(rec.Group, Utf8ToCp866("ЭК-") + std::to_string(i % 12));
  rec.Enter = static_cast<std::uint16_t>(1990 + i % 20);
  for (int k = 1; k <= static_cast<int>(i % 11); ++k)
    rec.Marks[SlotCount - k] =
        MarkSlot{static_cast<std::uint8_t>((i + k) % 16), static_cast<std::uint8_t>(k)};
  return rec;
}

void WriteAll(const std::string& path, const void* data, std::size_t size, bool flush) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ::write(fd, data, size) != static_cast<ssize_t>(size) ||
      (flush && ::fdatasync(fd) != 0) || ::close(fd) != 0)
    std::abort();
}

// A register, its table file, and the names of the files the runs write, in
// a directory of their own; in QORVAN_EXCHANGE_BENCH_DIR, kept, when it is
// set (for bench/export_csv.py to export the same register).
struct Files {
  std::string Dir, Register, Csv, Output, Scratch;
  std::string CsvText;  // the table of the register, as export writes it
  std::size_t CsvSize = 0;
  bool Keep = false;
  Files() {
    char buf[] = "/tmp/qorvan-exchange-bench-XXXXXX";
    const char* given = std::getenv("QORVAN_EXCHANGE_BENCH_DIR");
    Keep = given != nullptr && *given != '\0';
    if (Keep) {
      Dir = given;
      std::filesystem::create_directories(Dir);
    } else if (mkdtemp(buf) == nullptr) {
      std::abort();
    } else {
      Dir = buf;
    }
    Register = Dir + "/qorvan.dat";
    Csv = Dir + "/table.csv";
    Output = Dir + "/out.csv";
    Scratch = Dir + "/new.dat";
    std::vector<StudentRec> all;
    for (std::size_t i = 0; i < Records; ++i) all.push_back(Student(i));
    WriteAll(Register, all.data(), all.size() * RecordSize, false);
    CsvText = RecordsCsv(all.data(), all.size(), ExportOptions{});
    CsvSize = CsvText.size();
    WriteAll(Csv, CsvText.data(), CsvText.size(), false);
  }
  ~Files() {
    std::error_code ec;
    if (!Keep) std::filesystem::remove_all(Dir, ec);
  }
};

Files& Prepared() {
  static Files files;
  return files;
}

void Baseline(benchmark::State& state, bool flush) {
  Files& f = Prepared();
  std::vector<char> registerBytes(Records * RecordSize);
  std::string table(f.CsvSize, 'x');
  for (auto _ : state) {
    int fd = ::open(f.Register.c_str(), O_RDONLY);
    std::size_t total = 0;
    ssize_t n;
    while (fd >= 0 &&
           (n = ::read(fd, registerBytes.data() + total, registerBytes.size() - total)) > 0)
      total += static_cast<std::size_t>(n);
    ::close(fd);
    if (total != registerBytes.size()) state.SkipWithError("short read");
    WriteAll(f.Output, table.data(), table.size(), flush);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.CsvSize));
}

void BM_BaselineReadRegisterWriteTable(benchmark::State& state) {
  Baseline(state, false);
}
BENCHMARK(BM_BaselineReadRegisterWriteTable)->Unit(benchmark::kMillisecond);

void BM_BaselineReadRegisterWriteTableFlushed(benchmark::State& state) {
  Baseline(state, true);
}
BENCHMARK(BM_BaselineReadRegisterWriteTableFlushed)->Unit(benchmark::kMillisecond);

// To the file, or to standard output's bytes.
void Export(benchmark::State& state, bool toFile) {
  Files& f = Prepared();
  ExportOptions options;
  options.RegisterPath = f.Register;
  if (toFile) options.Output = f.Output;
  for (auto _ : state) {
    CommandIo io;
    if (ExportRegister(options, io) != ExitOk || io.Out.size() != (toFile ? 0 : f.CsvSize))
      state.SkipWithError("export failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.CsvSize));
}

void BM_ExportRegister(benchmark::State& state) {
  Export(state, true);
}
BENCHMARK(BM_ExportRegister)->Unit(benchmark::kMillisecond);

void BM_ExportRegisterToMemory(benchmark::State& state) {
  Export(state, false);
}
BENCHMARK(BM_ExportRegisterToMemory)->Unit(benchmark::kMillisecond);

// Into an empty register each time: the whole table is checked, then appended.
void BM_ImportRegister(benchmark::State& state) {
  Files& f = Prepared();
  ImportOptions options;
  options.RegisterPath = f.Scratch;
  options.Input = f.Csv;
  options.New = true;  // the scratch register goes before each round
  for (auto _ : state) {
    state.PauseTiming();
    ::unlink(f.Scratch.c_str());
    state.ResumeTiming();
    CommandIo io;
    if (ImportRegister(options, io) != ExitOk) state.SkipWithError("import failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.CsvSize));
}
BENCHMARK(BM_ImportRegister)->Unit(benchmark::kMillisecond);

// The checks alone, on the table in memory.
void BM_CheckTableInMemory(benchmark::State& state) {
  Files& f = Prepared();
  std::vector<StudentRec> records;
  for (auto _ : state) {
    CommandIo io;
    if (!CsvRecords(f.CsvText, CsvRules{}, records, io) || records.size() != Records)
      state.SkipWithError("check failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.CsvSize));
}
BENCHMARK(BM_CheckTableInMemory)->Unit(benchmark::kMillisecond);

}  // namespace
