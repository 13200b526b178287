// Feeds arbitrary bytes to the table reader: splitting, quote and backslash stripping,
// typing, row building and every lookup must hold up on any input, never crash, hang or
// read out of bounds. Short inputs are also read by the std::regex reference, and the two
// tables must be the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "localisation/CSVReader.h"
#include "localisation/TableTools.h"
#include "tests/localisation/ReferenceReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  slant::LocalisationTable table;
  try {
    table = slant::CSVReader::Parse(slant::CSVReader::DecodeText(text), "fuzz");
  } catch (const slant::TableTooLarge&) {
    // Refused only past a bound on its shape: too many columns here (the other bounds
    // take more bytes than a fuzz input holds, unless the fuzzer is given longer ones).
    const auto lines = slant::CSVReader::SplitLines(slant::CSVReader::DecodeText(text));
    bool past = lines.size() > slant::kMaxTableRows + 1;
    for (const auto line : lines) past = past || line.size() > slant::kMaxTableLineBytes;
    if (!past && slant::CSVReader::SplitFields(lines[0]).size() <= slant::kMaxTableColumns) std::abort();
    return 0;
  }

  std::size_t seen = 0;
  for (const slant::TableRow& row : table) {
    row.ForEach([&](std::string_view key, const slant::TableValue& value) {
      if (row.find(key) == nullptr) std::abort();  // every entry can be looked up by its key
      seen += std::holds_alternative<std::string_view>(value) ? std::get<std::string_view>(value).size() : 1;
    });
    for (const std::string& key : table.keys())
      if (row.contains(key) != (row.find(key) != nullptr)) std::abort();
    // The throwing lookups, on a few keys: the first and last column, and one no header has.
    const std::string_view probes[] = {table.keys().empty() ? std::string_view() : table.keys().front(),
                                       table.keys().empty() ? std::string_view() : table.keys().back(),
                                       std::string_view("\x01no such key")};
    for (const std::string_view key : probes) {
      try {
        (void)row.text(key);
      } catch (const slant::LocalisationError&) {
      }
    }
    if (slant::ToJson(row).empty()) std::abort();
  }
  try {
    (void)table.at(table.size());
    std::abort();  // one past the end must throw
  } catch (const slant::RowOutOfRange&) {
  }

  // The regular-expression reader is slow and deeply recursive; short inputs say enough.
  if (size <= 256) {
    const std::string copy(text);
    if (!(slant::ToReference(slant::CSVReader::Parse(copy)) == slant::CSVReaderReference::Parse(copy))) std::abort();
  }
  return seen == static_cast<std::size_t>(-1);
}
