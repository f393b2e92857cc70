/*
 * Changes fields of one record in place and shows each old and new value. EditRecord first turns
 * the options into stored bytes, so a bad value is refused before the register is opened. EditOpen
 * then finds the record and runs Apply on a copy, which gives the lines to show and the range of
 * bytes to write; unless it is a dry run, ChangeRecordAt runs Apply again on the record itself.
 * FinishLockedRegister follows every successful opening, whatever EditOpen returned.
 */
#include "exchange/edit_record.h"

#include <cstring>

#include "exchange/csv_cells.h"
#include "exchange/find_number.h"
#include "exchange/locked_register.h"
#include "register/io_message.h"
#include "register/register_access.h"
#include "text/cp866.h"

namespace {

using Image = std::basic_string<std::uint8_t>;

// A Capacity of 0 marks a two-byte number. Any other is a text with a length byte in front, so a
// capacity of 20 gives 21 bytes.
Image FieldImage(const StudentRec& rec, const EditableField& f) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&rec) + f.Offset;
  return Image(bytes, f.Capacity == 0 ? 2 : 1 + f.Capacity);
}

// The field as the card shows it, UTF-8.
std::string Shown(const Image& image, const EditableField& f) {
  // The low byte comes first: 44 and 1 are 44 + 256 = 300.
  if (f.Capacity == 0) return std::to_string(image[0] | image[1] << 8);
  // A stored length above the capacity is cut, which keeps the reading inside the image.
  std::size_t len = image[0] > f.Capacity ? f.Capacity : image[0];
  return Cp866ToUtf8(Text(reinterpret_cast<const char*>(image.data() + 1), len));
}

// Two images mean the same when their values do: a text's tail behind its
// length means nothing.
bool SameValue(const Image& a, const Image& b, const EditableField& f) {
  return Shown(a, f) == Shown(b, f);
}

struct Wanted {
  const EditableField* Field;
  Image Bytes;
};

// The new images in the order of the card; false, with the problems in io,
// when a value cannot be stored.
bool WantedImages(const EditOptions& options, std::vector<Wanted>& wanted, CommandIo& io) {
  // One place per field puts the changes in card order, and a field given twice keeps its last
  // value. An image stays empty only for a field not asked for: even an empty text has its length
  // byte.
  Image byField[EditableFieldCount];
  bool ok = true;
  for (const FieldEdit& e : options.Changes) {
    const EditableField& f = EditableFields[e.Field];
    Image& image = byField[e.Field];
    if (f.Capacity == 0) {
      image = {static_cast<std::uint8_t>(e.Value & 0xFF), static_cast<std::uint8_t>(e.Value >> 8)};
      continue;
    }
    image.assign(1 + f.Capacity, 0);
    std::string problem;
    bool fits = ArgumentText(e.Text, image.data() + 1, f.Capacity, image[0], problem);
    if (fits && f.Offset == offsetof(StudentRec, SecName) && image[0] == 0) {
      problem = "фамилия не может быть пустой";
      fits = false;
    }
    if (!fits) {
      io.Errors.push_back(std::string("--") + f.Option + ": " + problem);
      // The loop goes on, so the problems of all the options are listed at once.
      ok = false;
    }
  }
  for (int i = 0; i < EditableFieldCount; ++i)
    if (!byField[i].empty()) wanted.push_back({&EditableFields[i], byField[i]});
  return ok;
}

struct Edit {
  // This start is an empty range that min and max can widen. When nothing differs From stays above
  // To, so Lines must be tested before To - From is taken.
  std::size_t From = RecordSize, To = 0;  // the bytes that change
  std::string Lines;
};

// Sets the wanted values that differ in rec and notes them.
Edit Apply(StudentRec& rec, const std::vector<Wanted>& wanted) {
  Edit edit;
  const FieldLabelTexts& labels = FieldLabels();
  for (const Wanted& w : wanted) {
    const EditableField& f = *w.Field;
    Image old = FieldImage(rec, f);
    // An equal value is left alone to the byte, so the unused tail of its text does not widen the
    // range.
    if (SameValue(old, w.Bytes, f)) continue;
    std::memcpy(reinterpret_cast<std::uint8_t*>(&rec) + f.Offset, w.Bytes.data(), w.Bytes.size());
    // One range covers all changes: 2 bytes at 10 and 21 bytes at 40 give 10 to 61, with the
    // unchanged bytes between them.
    edit.From = std::min(edit.From, f.Offset);
    edit.To = std::max(edit.To, f.Offset + w.Bytes.size());
    edit.Lines += Cp866ToUtf8(labels.*f.Label) + Shown(old, f) + ChangeArrow + Shown(w.Bytes, f) +
                  "\n";
  }
  return edit;
}

int EditOpen(const EditOptions& options, const std::vector<Wanted>& wanted, CommandIo& io) {
  const std::string& path = options.RegisterPath;
  const std::string number = std::to_string(options.Number);
  NumberFound found;
  if (!FindNumber(options.Number, found)) {
    io.Errors.push_back(ReadFailedMessage(path));
    return ExitProblems;
  }
  // A number that only deleted records carry gets its own message, which names the command that
  // brings it back.
  if (found.Live == NoRecord) {
    io.Errors.push_back(found.Deleted.empty()
                            ? "нет записи с номером " + number
                            : "запись " + number + " удалена (вернуть её: qorvan undelete " +
                                  number + "); ничего не изменено");
    return ExitProblems;
  }
  StudentRec rec = found.LiveRecord;
  Edit edit = Apply(rec, wanted);
  io.Out += Cp866ToUtf8(FieldLabels().Number) + number + "\n" + edit.Lines;
  if (edit.Lines.empty()) {
    io.Out += "поля уже такие; база не изменена\n";
    return ExitOk;
  }
  // Comes after Apply, so a dry run shows the same lines as a real change.
  if (options.DryRun) {
    io.Out += "проверка: база не изменена\n";
    return ExitOk;
  }
  // Through the one way in which a record is changed in place; the record is
  // read again under the lock, which this command holds all the time.
  RegisterStatus status = ChangeRecordAt(found.Live, options.Number, edit.From,
                                         edit.To - edit.From,
                                         [&wanted](StudentRec& now) { Apply(now, wanted); });
  if (status != RegisterStatus::Done) {
    // The lines already put in Out tell of a change that may not have happened, so they are taken
    // back.
    io.Out.clear();
    io.Errors.push_back(WriteFailedMessage(path) +
                        "; запись, возможно, не изменена");
    return ExitProblems;
  }
  return ExitOk;
}

}  // namespace

bool ArgumentText(const std::string& utf8, std::uint8_t* chars, std::size_t capacity,
                  std::uint8_t& length, std::string& problem) {
  // The whole field is zeroed first, so no earlier bytes stay behind a shorter text.
  std::memset(chars, 0, capacity);
  length = 0;
  return CellText(utf8, false, chars, capacity, length, problem);
}

int EditRecord(const EditOptions& options, CommandIo& io) {
  std::vector<Wanted> wanted;
  if (!WantedImages(options, wanted, io)) {
    io.Errors.push_back("ничего не изменено");
    return ExitProblems;
  }
  if (!OpenRegisterToChange(options.RegisterPath, !options.DryRun, options.Force, io))
    return ExitProblems;
  int code = EditOpen(options, wanted, io);
  return FinishLockedRegister(options.RegisterPath, code, !options.DryRun, io);
}
