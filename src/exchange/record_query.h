#pragma once
#include <string>
#include <vector>

#include "exchange/record_order.h"
#include "exchange/record_selection.h"
#include "register/student_rec.h"

// The register, the selection and the order that list and report work on.
struct RecordQuery {
  std::string RegisterPath = RegisterNameUtf8;  // system path
  RecordSelection Select;
  std::vector<SortField> Order = DefaultOrder();
};
