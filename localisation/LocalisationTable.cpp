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
  if (const auto* s = std::get_if<std::string>(&value)) return "the text " + Quoted(*s);
  if (const auto* i = std::get_if<std::int32_t>(&value)) return "the integer " + std::to_string(*i);
  const float f = std::get<float>(value);
  if (std::isnan(f)) return "the real NaN";
  if (std::isinf(f)) return f > 0 ? "the real Infinity" : "the real -Infinity";
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, f);
  return "the real " + std::string(buf, r.ptr);
}

MissingResource::MissingResource(const std::string& name, const std::string& detail)
    : LocalisationError("localisation resource " + Quoted(name) + " not found" +
                        (detail.empty() ? std::string() : " (" + detail + ")")) {}

RowOutOfRange::RowOutOfRange(const std::string& source, std::size_t row, std::size_t rowCount)
    : LocalisationError("row " + std::to_string(row) + " is past the end of " + Quoted(source) + ", which has " +
                        std::to_string(rowCount) + (rowCount == 1 ? " row" : " rows")) {}

MissingKey::MissingKey(const std::string& source, std::size_t row, std::size_t line, std::string_view key)
    : LocalisationError(RowPlace(source, row, line) + " has no entry under the key " + Quoted(key)) {}

NotAText::NotAText(const std::string& source, std::size_t row, std::size_t line, std::string_view key,
                   const TableValue& value)
    : LocalisationError(RowPlace(source, row, line) + " holds " + DescribeValue(value) + " under the key " +
                        Quoted(key) + ", not a text") {}

std::shared_ptr<const TableColumns> TableColumns::Make(std::string source, std::vector<std::string> header) {
  auto c = std::make_shared<TableColumns>();
  c->source = std::move(source);
  c->slot.reserve(header.size());
  c->prefixKeys.reserve(header.size() + 1);
  c->prefixKeys.push_back(0);
  for (const std::string& field : header) {
    const auto [it, added] = c->index.try_emplace(field, static_cast<std::uint32_t>(c->keys.size()));
    if (added) c->keys.push_back(field);
    c->slot.push_back(it->second);
    c->prefixKeys.push_back(static_cast<std::uint32_t>(c->keys.size()));
  }
  c->header = std::move(header);
  return c;
}

std::optional<std::uint32_t> TableColumns::Find(std::string_view key) const {
  const auto it = index.find(key);
  if (it == index.end()) return std::nullopt;
  return it->second;
}

TableRow::TableRow(std::shared_ptr<const TableColumns> columns, std::size_t index, std::size_t line, std::size_t width)
    : columns_(std::move(columns)), index_(index), line_(line), cells_(columns_->prefixKeys.at(width)) {}

const TableValue* TableRow::find(std::string_view key) const {
  const auto k = columns_->Find(key);
  if (!k || *k >= cells_.size() || !cells_[*k]) return nullptr;
  return &*cells_[*k];
}

const TableValue& TableRow::at(std::string_view key) const {
  if (const TableValue* v = find(key)) return *v;
  throw MissingKey(columns_->source, index_, line_, key);
}

const std::string& TableRow::text(std::string_view key) const {
  const TableValue& v = at(key);
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  throw NotAText(columns_->source, index_, line_, key, v);
}

std::size_t TableRow::size() const {
  std::size_t n = 0;
  for (const auto& c : cells_) n += c.has_value();
  return n;
}

bool operator==(const TableRow& a, const TableRow& b) {
  if (a.index_ != b.index_ || a.line_ != b.line_ || a.columns_->keys != b.columns_->keys) return false;
  static const std::optional<TableValue> absent;
  const auto cell = [](const TableRow& r, std::size_t k) -> const std::optional<TableValue>& {
    return k < r.cells_.size() ? r.cells_[k] : absent;
  };
  for (std::size_t k = 0; k < std::max(a.cells_.size(), b.cells_.size()); ++k) {
    const auto& ca = cell(a, k);
    const auto& cb = cell(b, k);
    if (ca.has_value() != cb.has_value()) return false;
    if (ca && !SameValue(*ca, *cb)) return false;
  }
  return true;
}

LocalisationTable::LocalisationTable() : columns_(TableColumns::Make({}, {})) {}

LocalisationTable::LocalisationTable(std::shared_ptr<const TableColumns> columns) : columns_(std::move(columns)) {}

const TableRow& LocalisationTable::at(std::size_t row) const {
  if (row >= rows_.size()) throw RowOutOfRange(columns_->source, row, rows_.size());
  return rows_[row];
}

TableRow& LocalisationTable::AddRow(std::size_t line, std::size_t width) {
  return rows_.emplace_back(columns_, rows_.size(), line, width);
}

bool operator==(const LocalisationTable& a, const LocalisationTable& b) {
  return a.columns_->header == b.columns_->header && a.rows_ == b.rows_;
}

}  // namespace slant
