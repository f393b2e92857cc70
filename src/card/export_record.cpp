#include "card/export_record.h"

#include "card/export_sink.h"
#include "card/print_card.h"
#include "card/print_marks.h"
#include "console/console.h"
#include "os/file_layer.h"
#include "register/ask_record.h"
#include "register/io_message.h"
#include "text/cp866.h"
#include "text/text_utils.h"

namespace {

constexpr std::uint8_t BlockEndLength = 19;

void ExportAt(RecordPos pos) {
  static const Text namePrompt = Utf8ToCp866("Имя файла: ");
  static const Text written = Utf8ToCp866("Данные записаны в файл ");
  StudentRec rec;
  // The register is closed again before the file name is asked for.
  if (!ReadRecordAt(pos, rec)) {
    WriteIoErrorLine();
    return;
  }
  Write(namePrompt);
  Text name = ReadField(MaxTextLength);
  if (InputEnded()) return;  // a name cut off is no name to write to
  TextSink sink;
  bool created = false;
  // The register is never an export file: the text would become records,
  // and cutting at a Ctrl-Z (a byte of any number 26) would cut records off.
  if (FileSameAs(name, RegisterName) || !OpenExportSink(name, sink, created)) {
    WriteIoErrorLine();
    return;
  }
  PrintCard(sink, rec);
  PrintMarksReport(sink, rec.Marks);
  SinkText(sink, RepeatChar('-', BlockEndLength));
  SinkLineEnd(sink);
  SinkSync(sink);
  SinkClose(sink);
  // The status covers every write of the block, its flush and the close.
  bool failed = TakeSinkFailure(sink);
  if (failed || (created && !FileSyncDirectory(name))) {
    WriteIoErrorLine();
    return;
  }
  Write(written);
  // The name the file got: only its first characters count.
  Write(name.substr(0, FileNameLength));
  WriteLine();
}

}  // namespace

void ExportRecord() {
  static const Text title = Utf8ToCp866("----- Вывод в файл -----");
  RecordPos pos = AskRecord(title);
  if (pos != NoRecord) ExportAt(pos);
  WriteLine();
}
