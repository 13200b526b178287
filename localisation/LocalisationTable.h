#pragma once
// The localisation table: what the CSV table reader makes of a text resource. An ordered
// list of rows, numbered from 0; each row maps a column key (a header field, exactly as
// written) to a value that is a text, a 32-bit integer or a 32-bit real.
//
// The menu and stage texts read it by row number and column key. Lookups that cannot be
// served throw an exception whose message names the resource, the row and the key, so the
// runtime's log says exactly which cell a translator has to fix.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace slant {

// A cell's value. The reader never makes any other kind.
using TableValue = std::variant<std::string, std::int32_t, float>;

// "the text \"Yes\"", "the integer 42", "the real 3.5": for messages.
std::string DescribeValue(const TableValue& value);

// Base of every failure a reader of the table can meet.
class LocalisationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text resource asked for does not exist (or cannot be read as text).
class MissingResource : public LocalisationError {
 public:
  explicit MissingResource(const std::string& name, const std::string& detail = {});
};

// A row number at or past the table's row count.
class RowOutOfRange : public LocalisationError {
 public:
  RowOutOfRange(const std::string& source, std::size_t row, std::size_t rowCount);
};

// A row without an entry under the key.
class MissingKey : public LocalisationError {
 public:
  MissingKey(const std::string& source, std::size_t row, std::size_t line, std::string_view key);
};

// A cell that the reader turned into a number where a text is needed.
class NotAText : public LocalisationError {
 public:
  NotAText(const std::string& source, std::size_t row, std::size_t line, std::string_view key, const TableValue& value);
};

// The columns of one table, shared by all its rows.
struct TableColumns {
  std::string source;                                       // resource name or file path, for messages
  std::vector<std::string> header;                          // the header fields, in order, exactly as written
  std::vector<std::string> keys;                            // the distinct keys, in order of first appearance
  std::vector<std::uint32_t> slot;                          // header field j -> index into keys
  std::map<std::string, std::uint32_t, std::less<>> index;  // key -> index into keys
  // prefixKeys[w]: how many distinct keys the first w header fields hold (w <= header size).
  std::vector<std::uint32_t> prefixKeys;

  // Columns for a header, the later of two equal fields sharing the earlier one's key.
  static std::shared_ptr<const TableColumns> Make(std::string source, std::vector<std::string> header);

  // The index into keys of `key`, or nullopt when no header field is `key`.
  std::optional<std::uint32_t> Find(std::string_view key) const;
};

class TableRow {
 public:
  // `width`: how many header fields the row can take values from (its line's field count,
  // capped at the header's), so a short line costs no room for keys it cannot have.
  TableRow(std::shared_ptr<const TableColumns> columns, std::size_t index, std::size_t line, std::size_t width);

  // The row number, counted from 0 over the data lines that were kept.
  std::size_t index() const { return index_; }
  // The text line the row came from, counted from 1 (the header is line 1).
  std::size_t line() const { return line_; }
  const std::string& source() const { return columns_->source; }

  bool contains(std::string_view key) const { return find(key) != nullptr; }
  // The value under `key`, or nullptr when the row has none.
  const TableValue* find(std::string_view key) const;
  // The value under `key`; throws MissingKey when the row has none.
  const TableValue& at(std::string_view key) const;
  // The text under `key`; throws MissingKey when absent, NotAText when it is a number.
  const std::string& text(std::string_view key) const;

  // The number of keys the row has an entry under.
  std::size_t size() const;
  // Calls f(key, value) for every entry, keys in header order (first appearance).
  template <typename F>
  void ForEach(F&& f) const {
    for (std::size_t k = 0; k < cells_.size(); ++k)
      if (cells_[k]) f(std::string_view(columns_->keys[k]), *cells_[k]);
  }

  // Stores `value` under the key of header field `column`, replacing an earlier value
  // under the same key. Used by the reader while it builds the row; `column` must be below
  // the width the row was made with.
  void Set(std::size_t column, TableValue value) { cells_[columns_->slot[column]] = std::move(value); }

  friend bool operator==(const TableRow& a, const TableRow& b);

 private:
  std::shared_ptr<const TableColumns> columns_;
  std::size_t index_;
  std::size_t line_;
  // One per distinct key of the row's first `width` header fields (keys are numbered in
  // order of first appearance, so these are the first keys); later keys are absent.
  std::vector<std::optional<TableValue>> cells_;
};

class LocalisationTable {
 public:
  LocalisationTable();
  explicit LocalisationTable(std::shared_ptr<const TableColumns> columns);

  const std::string& source() const { return columns_->source; }
  // The header fields as written (empty when the text had fewer than two lines).
  const std::vector<std::string>& header() const { return columns_->header; }
  // The distinct column keys, in order of first appearance in the header.
  const std::vector<std::string>& keys() const { return columns_->keys; }
  const std::shared_ptr<const TableColumns>& columns() const { return columns_; }

  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  const TableRow& operator[](std::size_t row) const { return rows_[row]; }
  // Row `row`; throws RowOutOfRange when row >= size().
  const TableRow& at(std::size_t row) const;
  std::vector<TableRow>::const_iterator begin() const { return rows_.begin(); }
  std::vector<TableRow>::const_iterator end() const { return rows_.end(); }

  // Appends an empty row for text line `line` taking the first `width` header fields;
  // used by the reader.
  TableRow& AddRow(std::size_t line, std::size_t width);

  // Same header and the same rows with the same values (reals compared bit for bit, so a
  // NaN equals the same NaN); the source names may differ.
  friend bool operator==(const LocalisationTable& a, const LocalisationTable& b);

 private:
  std::shared_ptr<const TableColumns> columns_;
  std::vector<TableRow> rows_;
};

}  // namespace slant
