/*
 * Builds the menu's title line in code page 866.
 */
#include "menu/banner.h"

#include "text/cp866.h"
#include "version.h"

Text Banner() {
  return Utf8ToCp866("qorvan " QORVAN_VERSION " - Картотека студентов факультета");
}
