/*
 * Stores a parsed table compactly and answers lookups by row number and column key. A reader calls
 * SetHeader once, then BeginRow and EndRow in pairs for each row it keeps, and only then wraps the
 * finished TableData in a LocalisationTable. The table and its rows are light handles sharing that
 * data: a lookup turns the key into a number and uses it as an offset into the row's cells. Failed
 * checked lookups become exceptions whose messages are put together here.
 */
#include "localisation/LocalisationTable.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>

namespace slant {
namespace {

std::string Quoted(std::string_view s) {
  std::string out = "\"";
  out += s;
  out += '"';
  return out;
}

std::string RowPlace(const std::string& source, std::size_t row, std::size_t line) {
  return "row " + std::to_string(row) + " (line " + std::to_string(line) + ") of " + Quoted(source);
}

bool SameValue(const TableValue& a, const TableValue& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

}  // namespace

std::string DescribeValue(const TableValue& value) {
  if (const auto* s = std::get_if<std::string_view>(&value)) return "the text " + Quoted(*s);
  if (const auto* i = std::get_if<std::int32_t>(&value)) return "the integer " + std::to_string(*i);
  const float f = std::get<float>(value);
  if (std::isnan(f)) return "the real NaN";
  if (std::isinf(f)) return f > 0 ? "the real Infinity" : "the real -Infinity";
  char buf[64];
  // Writes the shortest digits that read back as the same float, without a terminating zero, so
  // the string is cut at r.ptr.
  const auto r = std::to_chars(buf, buf + sizeof buf, f);
  return "the real " + std::string(buf, r.ptr);
}

MissingResource::MissingResource(const std::string& name, const std::string& detail)
    : LocalisationError("localisation resource " + Quoted(name) + " not found" +
                        (detail.empty() ? std::string() : " (" + detail + ")")) {}

TableTooLarge::TableTooLarge(const std::string& source, const std::string& what)
    : LocalisationError(Quoted(source) + " " + what + "; the table is not read") {}

RowOutOfRange::RowOutOfRange(const std::string& source, std::size_t row, std::size_t rowCount)
    : LocalisationError("row " + std::to_string(row) + " is past the end of " + Quoted(source) + ", which has " +
                        std::to_string(rowCount) + (rowCount == 1 ? " row" : " rows")) {}

MissingKey::MissingKey(const std::string& source, std::size_t row, std::size_t line, std::string_view key)
    : LocalisationError(RowPlace(source, row, line) + " has no entry under the key " + Quoted(key)) {}

NotAText::NotAText(const std::string& source, std::size_t row, std::size_t line, std::string_view key,
                   const TableValue& value)
    : LocalisationError(RowPlace(source, row, line) + " holds " + DescribeValue(value) + " under the key " +
                        Quoted(key) + ", not a text") {}

// For the header fields id, en, id, ko the keys become id, en, ko, slot becomes 0, 1, 0, 2 and
// prefixKeys 0, 1, 2, 2, 3. A line of three fields therefore fills two cells, its third field
// overwriting the first.
void TableData::SetHeader(std::vector<std::string> fields) {
  keys.clear();
  slot.clear();
  index.clear();
  prefixKeys.assign(1, 0);
  slot.reserve(fields.size());
  prefixKeys.reserve(fields.size() + 1);
  for (const std::string& field : fields) {
    const auto [it, added] = index.try_emplace(field, static_cast<std::uint32_t>(keys.size()));
    if (added) keys.push_back(field);
    slot.push_back(it->second);
    prefixKeys.push_back(static_cast<std::uint32_t>(keys.size()));
  }
  // Moved last, since the loop still reads the fields.
  header = std::move(fields);
}

std::optional<std::uint32_t> TableData::Find(std::string_view key) const {
  const auto it = index.find(key);
  if (it == index.end()) return std::nullopt;
  return it->second;
}

TableValue* TableData::BeginRow(std::size_t line) {
  const std::size_t room = keys.size();
  // The test asks for full width because the row's field count is not known yet. Cells left over
  // in the old block stay unused.
  if (freeCount_ < room) {
    // Blocks grow from small (a short table stays small) to a size that makes their count
    // negligible; a row always fits in one block.
    constexpr std::size_t kFirstBlock = 256, kLargestBlock = 8192;
    blockSize_ = std::clamp(blockSize_ * 2, kFirstBlock, kLargestBlock);
    freeCount_ = std::max(blockSize_, room);
    blocks_.push_back(std::make_unique<TableValue[]>(freeCount_));
    free_ = blocks_.back().get();
  }
  // The cells are not taken until EndRow moves free_ on; a second BeginRow before that would hand
  // out the same ones.
  rows.push_back({line, free_, 0});
  return free_;
}

void TableData::EndRow(std::size_t fields) {
  // Throws std::out_of_range when fields exceeds the header's length. Otherwise a short row takes
  // only the cells it filled, and the next row starts right after them.
  const std::size_t count = prefixKeys.at(fields);
  rows.back().count = count;
  free_ += count;
  freeCount_ -= count;
}

TableRow::TableRow(std::shared_ptr<const TableData> data, std::size_t index) : data_(std::move(data)), index_(index) {}

const TableValue* TableRow::find(std::string_view key) const {
  const auto k = data_->Find(key);
  const TableData::RowSpan& s = span();
  // A short row holds the first keys only: with a count of 2, key number 2 is in the header but
  // has no cell here.
  if (!k || *k >= s.count) return nullptr;
  return &s.cells[*k];
}

const TableValue& TableRow::at(std::string_view key) const {
  if (const TableValue* v = find(key)) return *v;
  throw MissingKey(data_->source, index_, line(), key);
}

std::string_view TableRow::text(std::string_view key) const {
  const TableValue& v = at(key);
  if (const auto* s = std::get_if<std::string_view>(&v)) return *s;
  throw NotAText(data_->source, index_, line(), key, v);
}

bool operator==(const TableRow& a, const TableRow& b) {
  // Equal key lists and, below, equal counts make cell k stand for the same key in both rows.
  if (a.index_ != b.index_ || a.line() != b.line() || a.data_->keys != b.data_->keys) return false;
  const TableData::RowSpan& sa = a.span();
  const TableData::RowSpan& sb = b.span();
  if (sa.count != sb.count) return false;
  for (std::size_t k = 0; k < sa.count; ++k)
    if (!SameValue(sa.cells[k], sb.cells[k])) return false;
  return true;
}

LocalisationTable::LocalisationTable() : LocalisationTable(std::make_shared<TableData>()) {}

// The data must not be null and must already hold all its rows: one handle is made per row now,
// and rows added later would not show up.
LocalisationTable::LocalisationTable(std::shared_ptr<const TableData> data) : data_(std::move(data)) {
  rows_.reserve(data_->rows.size());
  for (std::size_t r = 0; r < data_->rows.size(); ++r) rows_.emplace_back(data_, r);
}

const TableRow& LocalisationTable::at(std::size_t row) const {
  if (row >= rows_.size()) throw RowOutOfRange(data_->source, row, rows_.size());
  return rows_[row];
}

bool operator==(const LocalisationTable& a, const LocalisationTable& b) {
  // The header is compared as well because the rows compare distinct keys only: the headers "en"
  // and "en,en" have the same keys.
  return a.data_->header == b.data_->header && a.rows_ == b.rows_;
}

}  // namespace slant
