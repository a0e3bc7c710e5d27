/*
 * Splits a symbol file's text into lines and turns each line into a symbol and market entry. Lines
 * holding any of "/^$~." are skipped, unless the symbol before the comma starts with the program's
 * own name prefix; a line without a comma throws an error naming the file and line.
 */
#include "market_data/symbol_file.h"

#include "market_data/own_table_names.h"
#include "platform/runtime/error.h"

std::vector<std::string> SplitFileLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    // A final "\n" makes start equal the text's size, so "A\nB\n" yields two lines and no empty
    // third.
    start = end + 1;
  }
  return lines;
}

namespace {

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

}  // namespace

std::optional<SymbolEntry> ParseSymbolLine(const std::string& line, const std::string& fileName, int lineNumber) {
  size_t comma = line.find(',');
  // A symbol beginning like the program's own names is not passed over in
  // silence: the import names its line.
  const bool ownName = comma != std::string::npos && Trim(line.substr(0, comma)).starts_with(kAuxiliaryNamePrefix);
  // The own-name check comes first, so such a symbol is returned for the import to refuse rather
  // than silently skipped.
  if (!ownName && line.find_first_of("/^$~.") != std::string::npos) return std::nullopt;
  if (comma == std::string::npos)
    throw rt::Error(rt::kErrInvalidProcedureCall, "Line " + std::to_string(lineNumber) + " of " + fileName +
                                                      " is not of the form SYMBOL,market: \"" + line + "\"");
  SymbolEntry entry;
  entry.symbol = Trim(line.substr(0, comma));
  // Only the two characters after the comma are read, so "IBM, ny" gives market "n".
  for (char c : line.substr(comma + 1, 2))
    if (c != ' ') entry.market += c;
  return entry;
}
