#pragma once
// Turns a comma-separated text resource packaged with the game into a localisation table.
//
// The text is cut into lines at every CR LF, LF CR, LF or CR (a pair counts as one break;
// quotes do not protect a break). The first line is the header: its fields are the column
// keys, exactly as written. Every further line is a data line; one whose first field is
// empty is skipped, every other one becomes the next row. A comma separates fields only
// when the rest of its line holds an even number of double quotes. Each data field loses
// every double quote at its start and at its end, then every backslash, and becomes a
// 32-bit integer, a 32-bit real or a text (see TypeValue). Field j goes under header
// field j, for j below both field counts; a later equal header field wins.
//
// Malformed content is never an error: unbalanced quotes only move where commas count. A
// table past a bound on its shape (rows, columns, line length) is refused whole.
#include <string>
#include <string_view>
#include <vector>

#include "localisation/LocalisationTable.h"

namespace slant {

class CSVReader {
 public:
  // Loads the text resource `file` (its name, without extension) and reads it. Every call
  // loads the resource and returns a new table; the bytes are parsed once per run, and a
  // later call that loads the same bytes shares that parse's data. Throws MissingResource
  // when there is no such resource, TableTooLarge when it is past a bound on its shape.
  static LocalisationTable Read(std::string_view file);

  // Reads a table from already decoded text; `source` names it in lookup errors. Throws
  // TableTooLarge for a text of more than kMaxTableRows rows or kMaxTableColumns header
  // fields, or with a line longer than kMaxTableLineBytes.
  static LocalisationTable Parse(std::string_view text, std::string source = "(text)");

  // Parse over a text the table keeps as its own storage, without a copy.
  static LocalisationTable ParseOwned(std::string text, std::string source);

  // Decoding of a resource's bytes into the text Parse reads: a leading UTF-8 byte order
  // mark is an encoding marker, not part of the first column key, and is dropped.
  static std::string_view DecodeText(std::string_view bytes);

  // The pieces between line breaks, including empty pieces at both ends: a text without a
  // break is one piece, the empty text one empty piece.
  static std::vector<std::string_view> SplitLines(std::string_view text);
  // The pieces of one line between separating commas, including empty pieces at the ends.
  static std::vector<std::string_view> SplitFields(std::string_view line);
  // A data field's text: leading then trailing double quotes stripped (all of them), then
  // every backslash removed.
  static std::string CleanField(std::string_view field);
  // Types a cleaned field; a text value views `text`:
  // - a 32-bit signed integer when the whole text is optional white space, an optional
  //   + or -, decimal digits (leading zeros allowed) and optional white space, and the
  //   number fits in 32 bits ("42", " -7 ", "007");
  // - else a 32-bit real when it reads as a decimal number in the invariant ("C") number
  //   format: optional white space and sign, digits with an optional point and fraction
  //   (at least one digit: "5.", ".5", "3.5"), an optional exponent (e or E, optional sign,
  //   digits), optional white space; or the name Infinity or NaN in any letter case after
  //   an optional sign. Digit grouping: the whole-number part may be grouped in thousands
  //   with commas, a first group of one to three digits and then groups of exactly three
  //   ("1,000", "12,345.5"; not "1,00", "1000,000" or ",100"). Integers take no grouping,
  //   so "1,000" is the real 1000. Values beyond the real range become infinities, values
  //   too small for it zero (or the nearest tiny real), correctly rounded otherwise;
  // - else the text itself.
  // White space is space, tab, LF, vertical tab, form feed and CR.
  static TableValue TypeValue(std::string_view text);

 private:
  // The field separator: a comma followed, up to the end of its line, by pairs of double
  // quotes and then by no further quote.
  static constexpr std::string_view SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
  // The line separator: CR LF, LF CR, LF, CR, tried in this order at each position.
  static constexpr std::string_view LINE_SPLIT_RE = R"(\r\n|\n\r|\n|\r)";
  // Stripped from both ends of every data field.
  static constexpr std::string_view TRIM_CHARS = "\"";

  // The hand-written scanner that cuts lines and fields exactly where the two expressions
  // above match.
  struct Scanner;
  // The tests' regular-expression reader is built from the two expressions above.
  friend struct CSVReaderReference;
};

}  // namespace slant
