/*
 * Draws mark counts as inline SVG, one chart for each subject, with the same rows in each.
 * MarksPresent finds the marks that are to become rows, and AppendMarkChart takes such a list; a
 * mark left out of it is neither drawn nor considered for the scale. Tallies are indexed by
 * subject from 1, and entry 0 is not read.
 */
#include "exchange/mark_chart.h"

#include <algorithm>

#include "exchange/report_kinds.h"

namespace {

constexpr int LabelWidth = 40;
constexpr int BarRoom = 480;  // the longest bar
constexpr int RowHeight = 14;
constexpr int BarHeight = 10;

// A mark can be any byte value, so those other than 0 and 2 to 5 share the default colour.
const char* Colour(int mark) {
  switch (mark) {
    case 5:
      return "#2e7d32";
    case 4:
      return "#1565c0";
    case 3:
      return "#f9a825";
    case 2:
      return "#c62828";
    case 0:
      return "#757575";
    default:
      return "#6a1b9a";
  }
}

// Tenths written with one decimal at the most: 123 as "12.3", 120 as "12".
std::string Tenths(std::uint64_t tenths) {
  std::string s = std::to_string(tenths / 10);
  if (tenths % 10 != 0) {
    s += '.';
    s += static_cast<char>('0' + tenths % 10);
  }
  return s;
}

// «5», «н/а».
std::string MarkLabel(int mark) {
  std::string label = "«";
  label += mark == 0 ? std::string("н/а") : std::to_string(mark);
  label += "»";
  return label;
}

}  // namespace

std::vector<int> MarksPresent(const MarkTally (&bySubject)[SubjectCount + 1]) {
  std::vector<int> marks;
  // Covers every value a mark byte can have; one subject with the mark is enough to list it.
  for (int mark = 255; mark >= 0; --mark) {
    bool present = false;
    for (int s = 1; s <= SubjectCount; ++s) present = present || bySubject[s].Count[mark] != 0;
    if (present) marks.push_back(mark);
  }
  return marks;
}

void AppendMarkChart(std::string& out, const MarkTally (&bySubject)[SubjectCount + 1],
                     const std::vector<int>& marks) {
  // Starts at 1 so that the division below has no zero divisor when marks is empty or nothing was
  // counted.
  std::uint32_t most = 1;
  for (int s = 1; s <= SubjectCount; ++s)
    for (int mark : marks) most = std::max(most, bySubject[s].Count[mark]);
  int height = static_cast<int>(marks.size()) * RowHeight + 4;
  for (int s = 1; s <= SubjectCount; ++s) {
    out += "<div class=\"block chart\">\n<p>" + std::to_string(s) + ". " + SubjectHtml(s) +
           "</p>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           std::to_string(LabelWidth + BarRoom + 60) + "\" height=\"" + std::to_string(height) +
           "\" role=\"img\">\n";
    int y = 2;
    for (int mark : marks) {
      // The largest count gets the full 480 units. With most at 7, a count of 2 gives (19200 + 7)
      // / 14 = 1371 tenths, written as 137.1.
      std::uint32_t count = bySubject[s].Count[mark];
      // The bar's length in tenths of a unit, rounded half up.
      std::uint64_t tenths = (20ULL * BarRoom * count + most) / (2ULL * most);
      std::string label = MarkLabel(mark);
      // The count's text stands 4 units past the end of the bar: a bar of 137.1 starts at 40, so
      // the text goes to 181.1.
      out += "<text x=\"0\" y=\"" + std::to_string(y + BarHeight - 1) + "\" font-size=\"9\">" +
             label + "</text><rect class=\"bar\" x=\"" + std::to_string(LabelWidth) + "\" y=\"" +
             std::to_string(y) + "\" width=\"" + Tenths(tenths) + "\" height=\"" +
             std::to_string(BarHeight) + "\" fill=\"" + Colour(mark) + "\"><title>" + label + ": " +
             std::to_string(count) + "</title></rect><text x=\"" +
             Tenths(tenths + 10 * (LabelWidth + 4)) + "\" y=\"" +
             std::to_string(y + BarHeight - 1) + "\" font-size=\"9\">" + std::to_string(count) +
             "</text>\n";
      y += RowHeight;
    }
    out += "</svg>\n</div>\n";
  }
}
