/*
 * Cuts an ordered list of record positions into study groups and words the name and summary of
 * each; the groups hold positions, not copies, so all three functions must be given the same
 * records.
 */
#include "exchange/record_groups.h"

#include <algorithm>
#include <set>

#include "exchange/html_text.h"
#include "exchange/text_fold.h"

std::vector<std::vector<std::size_t>> SplitIntoGroups(const std::vector<StudentRec>& records,
                                                      const std::vector<std::size_t>& picks) {
  std::vector<std::vector<std::size_t>> groups;
  Text current;
  for (std::size_t i : picks) {
    Text group = FieldValue(records[i].Group);
    // Only neighbours are joined, so picks must come ordered by group: ЭК-1, ЭК-2, ЭК-1 makes
    // three groups. The test for no groups yet matters when the first record's group is empty, as
    // it would equal the empty current.
    if (groups.empty() || !FoldedEqual(group, current)) {
      groups.emplace_back();
      current = group;
    }
    groups.back().push_back(i);
  }
  return groups;
}

std::string GroupName(const std::vector<StudentRec>& records,
                      const std::vector<std::size_t>& group) {
  // The smallest position is the earliest record, whatever the sort put first. The group must not
  // be empty, or there is no element to read.
  const StudentRec& earliest = records[*std::min_element(group.begin(), group.end())];
  if (earliest.Group.Len == 0) return "без группы";
  return HtmlText(FieldValue(earliest.Group));
}

namespace {

std::string Listed(const char* one, const char* many, const std::set<std::uint16_t>& values) {
  std::string s = values.size() == 1 ? one : many;
  bool first = true;
  for (std::uint16_t v : values) {
    s += first ? " " : ", ";
    s += std::to_string(v);
    first = false;
  }
  return s;
}

}  // namespace

std::string GroupAbout(const std::vector<StudentRec>& records,
                       const std::vector<std::size_t>& group) {
  // Sets drop repeats and list in rising order: 8, 7, 8 gives "7, 8".
  std::set<std::uint16_t> specialities, years;
  for (std::size_t i : group) {
    // By value: the fields of the packed record bind no reference.
    specialities.insert(std::uint16_t{records[i].Speciality});
    years.insert(std::uint16_t{records[i].Enter});
  }
  return Listed("специальность", "специальности", specialities) + " \u00B7 " +
         Listed("год поступления", "годы поступления", years);
}
