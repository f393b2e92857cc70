/*
 * Keeps one output kind for the whole program; the last SetOutputKind decides.
 */
#include "os/output_kind.h"

namespace {
OutputKind current = OutputKind::HumanText;
}

void SetOutputKind(OutputKind kind) {
  current = kind;
}

OutputKind CurrentOutputKind() {
  return current;
}
