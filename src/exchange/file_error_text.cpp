/*
 * Turns a failure of the file layer into the Russian phrase that ends a command's message.
 * FileErrorText works from the error it is given alone, while WithFileCause asks LastFileError for
 * the latest one, so call it before another file operation can put a different failure in its
 * place.
 */
#include "exchange/file_error_text.h"

std::string FileErrorText(FileError error) {
  switch (error.Cause) {
    case FileCause::NotFound:
      return "нет такого файла или каталога";
    case FileCause::Exists:
      return "файл с таким именем уже есть";
    case FileCause::NoPermission:
      return "нет прав доступа";
    case FileCause::ReadOnly:
      return "файл открыт только для чтения";
    case FileCause::NoSpace:
      return "нет места на диске";
    case FileCause::TooLarge:
      return "файл превысил наибольший размер, который допускает система";
    case FileCause::NameTooLong:
      return "слишком длинное имя файла";
    case FileCause::IsFolder:
      return "это каталог, а не файл";
    case FileCause::NotRegular:
      return "это не обычный файл, а канал или устройство";
    case FileCause::SharingViolation:
      return "файл открыт в другой программе, закройте его";
    // These leave the switch for the numeric text below.
    case FileCause::None:
    case FileCause::Other:
      break;
  }
  return "ошибка ввода-вывода (код " + std::to_string(error.Code) + ")";
}

std::string WithFileCause(const std::string& what) {
  // Fetched once, so that the test and the phrase speak of the same failure.
  FileError error = LastFileError();
  return error.Cause == FileCause::None ? what : what + ": " + FileErrorText(error);
}
