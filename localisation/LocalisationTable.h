#pragma once
// The localisation table: what the CSV table reader makes of a text resource. An ordered
// list of rows, numbered from 0; each row maps a column key (a header field, exactly as
// written) to a value that is a text, a 32-bit integer or a 32-bit real.
//
// The menu and stage texts read it by row number and column key. Lookups that cannot be
// served throw an exception whose message names the resource, the row and the key, so the
// runtime's log says exactly which cell a translator has to fix.
//
// Storage: a table keeps its own copy of the resource text, and its texts are views into
// that copy, so reading a table allocates nothing per cell. The storage lives as long as
// the table or any copy of one of its rows; copy a text into a std::string to keep it
// longer.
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

// The bounds on a table's shape. The game's two tables have about 70 rows of 31 columns,
// and lines of a few KiB; these leave room for many times that, and keep a table of the
// largest size (16 MiB) within a few tens of MB however its bytes are laid out.
inline constexpr std::size_t kMaxTableRows = 4096;            // rows kept (skipped lines do not count)
inline constexpr std::size_t kMaxTableColumns = 64;           // header fields
inline constexpr std::size_t kMaxTableLineBytes = 64 * 1024;  // bytes of one line, the header included

// A cell's value. The reader never makes any other kind. A text views the table's storage.
using TableValue = std::variant<std::string_view, std::int32_t, float>;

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

// A table past one of the bounds on its shape (kMaxTableRows, kMaxTableColumns,
// kMaxTableLineBytes): refused whole, so its cost stays small whatever it holds.
class TableTooLarge : public LocalisationError {
 public:
  TableTooLarge(const std::string& source, const std::string& what);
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

// Everything one table holds, shared by the table and its rows; filled by the reader, then
// never changed. It stays where it was made (the texts view `text`), so it cannot be copied
// or moved.
struct TableData {
  TableData() = default;
  TableData(const TableData&) = delete;
  TableData& operator=(const TableData&) = delete;

  std::string source;                                       // resource name or file path, for messages
  std::vector<std::string> header;                          // the header fields, in order, exactly as written
  std::vector<std::string> keys;                            // the distinct keys, in order of first appearance
  std::vector<std::uint32_t> slot;                          // header field j -> index into keys
  std::map<std::string, std::uint32_t, std::less<>> index;  // key -> index into keys
  // prefixKeys[w]: how many distinct keys the first w header fields hold (w <= header size);
  // keys are numbered in order of first appearance, so these are keys 0 to prefixKeys[w]-1,
  // and a line of w fields sets every one of them.
  std::vector<std::uint32_t> prefixKeys;

  std::string text;  // the resource text; the texts of the cells view it

  struct RowSpan {
    std::size_t line;         // text line, from 1 (the header is line 1)
    const TableValue* cells;  // one per key the row has: keys 0 to count - 1
    std::size_t count;
  };
  std::vector<RowSpan> rows;

  // Sets the header: the later of two equal fields shares the earlier one's key.
  void SetHeader(std::vector<std::string> fields);
  // The index into keys of `key`, or nullopt when no header field is `key`.
  std::optional<std::uint32_t> Find(std::string_view key) const;
  // Appends a row for text line `line` with room for every key and returns its cells; the
  // caller stores field j's value at cells[slot[j]] and then calls EndRow with the number
  // of fields it stored. Cells are kept in blocks that never move.
  TableValue* BeginRow(std::size_t line);
  void EndRow(std::size_t fields);

 private:
  std::vector<std::unique_ptr<TableValue[]>> blocks_;
  TableValue* free_ = nullptr;  // the unused end of the last block
  std::size_t freeCount_ = 0;
  std::size_t blockSize_ = 0;  // cells in the last block made for rows of ordinary width
};

class TableRow {
 public:
  TableRow(std::shared_ptr<const TableData> data, std::size_t index);

  // The row number, counted from 0 over the data lines that were kept.
  std::size_t index() const { return index_; }
  // The text line the row came from, counted from 1 (the header is line 1).
  std::size_t line() const { return span().line; }
  const std::string& source() const { return data_->source; }

  bool contains(std::string_view key) const { return find(key) != nullptr; }
  // The value under `key`, or nullptr when the row has none.
  const TableValue* find(std::string_view key) const;
  // The value under `key`; throws MissingKey when the row has none.
  const TableValue& at(std::string_view key) const;
  // The text under `key`; throws MissingKey when absent, NotAText when it is a number.
  std::string_view text(std::string_view key) const;

  // The number of keys the row has an entry under.
  std::size_t size() const { return span().count; }
  // Calls f(key, value) for every entry, keys in header order (first appearance).
  template <typename F>
  void ForEach(F&& f) const {
    const TableData::RowSpan& s = span();
    for (std::size_t k = 0; k < s.count; ++k) f(std::string_view(data_->keys[k]), s.cells[k]);
  }

  // Same row number and line, and the same keys with the same values (reals compared bit
  // for bit, so a NaN equals the same NaN).
  friend bool operator==(const TableRow& a, const TableRow& b);

 private:
  const TableData::RowSpan& span() const { return data_->rows[index_]; }

  std::shared_ptr<const TableData> data_;
  std::size_t index_;
};

class LocalisationTable {
 public:
  // An empty table from nowhere.
  LocalisationTable();
  // The table over what a reader has filled in.
  explicit LocalisationTable(std::shared_ptr<const TableData> data);

  const std::string& source() const { return data_->source; }
  // The header fields as written (empty when the text had fewer than two lines).
  const std::vector<std::string>& header() const { return data_->header; }
  // The distinct column keys, in order of first appearance in the header.
  const std::vector<std::string>& keys() const { return data_->keys; }
  // True when a header field is `key`.
  bool HasColumn(std::string_view key) const { return data_->Find(key).has_value(); }

  std::size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  const TableRow& operator[](std::size_t row) const { return rows_[row]; }
  // Row `row`; throws RowOutOfRange when row >= size().
  const TableRow& at(std::size_t row) const;
  std::vector<TableRow>::const_iterator begin() const { return rows_.begin(); }
  std::vector<TableRow>::const_iterator end() const { return rows_.end(); }

  // What the table reads from, shared with every table made over the same data.
  const std::shared_ptr<const TableData>& data() const { return data_; }

  // Same header and the same rows; the source names may differ.
  friend bool operator==(const LocalisationTable& a, const LocalisationTable& b);

 private:
  std::shared_ptr<const TableData> data_;
  std::vector<TableRow> rows_;
};

}  // namespace slant
