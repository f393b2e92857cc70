#include "exchange/regroup.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "exchange/edit_record.h"
#include "exchange/locked_register.h"
#include "exchange/text_fold.h"
#include "os/stop_request.h"
#include "register/io_message.h"
#include "register/register_access.h"

namespace {

// The live records of group from; positions gets those whose group field
// is not the new one already.
bool FindMembers(const Text& from, const FieldText<10>& to, std::size_t& members,
                 std::vector<RecordPos>& positions) {
  if (!SeekRecord(0)) return false;
  std::vector<StudentRec> block(RecordsPerRead);
  RecordPos pos = 0;
  for (;;) {
    if (StopRequested()) return false;
    std::size_t whole = 0;
    if (!ReadRecords(block.data(), block.size(), whole)) return false;
    for (std::size_t i = 0; i < whole; ++i, ++pos) {
      const StudentRec& rec = block[i];
      if (rec.Deleted != 0 || !FoldedEqual(FieldValue(rec.Group), from)) continue;
      ++members;
      if (std::memcmp(&rec.Group, &to, sizeof to) != 0) positions.push_back(pos);
    }
    if (whole < block.size()) return true;
  }
}

// The new group field at each position, all of them or none.
RegisterStatus WriteGroups(const std::vector<RecordPos>& positions, const FieldText<10>& to) {
  std::vector<RegisterPiece> pieces;
  pieces.reserve(positions.size());
  for (RecordPos pos : positions)
    pieces.push_back({static_cast<std::uint64_t>(pos) * RecordSize + offsetof(StudentRec, Group),
                      &to, sizeof to});
  return WriteRegisterPieces(pieces);
}

// The old group and the new one from the command line; false, with the
// problems in io, when either cannot be a group.
bool ReadGroups(const RegroupOptions& options, Text& from, FieldText<10>& to, CommandIo& io) {
  from.assign(MaxTextLength, '\0');
  std::uint8_t fromLength = 0;
  std::string problem;
  bool ok = true;
  if (!ArgumentText(options.From, reinterpret_cast<std::uint8_t*>(from.data()), from.size(),
                    fromLength, problem)) {
    io.Errors.push_back("OLD: " + problem);
    ok = false;
  }
  from.resize(fromLength);
  if (!ArgumentText(options.To, to.Chars, sizeof to.Chars, to.Len, problem)) {
    io.Errors.push_back("NEW: " + problem);
    ok = false;
  } else if (to.Len == 0) {
    io.Errors.push_back("NEW: новая группа не может быть пустой");
    ok = false;
  }
  if (!ok) io.Errors.push_back("ничего не изменено");
  return ok;
}

// Why writing the new groups failed, as status says.
std::string WriteProblem(const std::string& path, RegisterStatus written) {
  if (written == RegisterStatus::Stopped)
    return std::string(StoppedMessage) + "; ничего не изменено";
  std::string failed = WriteFailedMessage(path);
  if (written == RegisterStatus::Uncertain)
    // Taking the write back failed too: the journal stays for the next command.
    return failed +
           "; вернуть базу к прежнему виду тоже не удалось: группы, "
           "возможно, изменены; " +
           InterruptedMessage;
  return failed + "; группы не изменены";
}

// Moves the members of group from into to in the open register, or says
// how many would move.
int RegroupOpen(const RegroupOptions& options, const Text& from, const FieldText<10>& to,
                CommandIo& io) {
  const std::string& path = options.RegisterPath;
  std::vector<RecordPos> positions;
  std::size_t members = 0;
  const std::string group = "«" + options.To + "»";
  if (!FindMembers(from, to, members, positions)) {
    io.Errors.push_back(StopRequested() ? std::string(StoppedMessage) : ReadFailedMessage(path));
    return ExitProblems;
  }
  if (positions.empty()) {
    io.Errors.push_back((members == 0
                             ? "нет живых записей группы «" + options.From + "»"
                             : "все записи группы «" + options.From + "» уже в группе " + group) +
                        "; ничего не изменено");
    return ExitProblems;
  }
  if (options.DryRun) {
    io.Out += "проверка: в группу " + group +
              " перешли бы записей: " + std::to_string(positions.size()) + "; база не изменена\n";
    return ExitOk;
  }
  if (RegisterStatus written = WriteGroups(positions, to); written != RegisterStatus::Done) {
    io.Errors.push_back(WriteProblem(path, written));
    return ExitProblems;
  }
  io.Out += "в группу " + group + " перешло записей: " + std::to_string(positions.size()) + "\n";
  return ExitOk;
}

}  // namespace

int Regroup(const RegroupOptions& options, CommandIo& io) {
  const std::string& path = options.RegisterPath;
  Text from;
  FieldText<10> to{};
  if (!ReadGroups(options, from, to, io)) return ExitProblems;
  if (!OpenRegisterToChange(path, !options.DryRun, options.Force, io)) return ExitProblems;
  int code = RegroupOpen(options, from, to, io);
  return FinishLockedRegister(path, code, !options.DryRun, io);
}
