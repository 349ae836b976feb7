/*
 * Reads a CSV file of points into a Pattern, strictly: malformed input stops the run with the file
 * and, where it applies, the line. RecordReader turns buffered bytes into records; read_pattern
 * takes the first as the header, finds the columns in it, and then tells the reader which fields
 * to hold for the data rows. The vectors of a Pattern run in parallel, one entry per row, with
 * labels and row positions only when asked for. The byte order mark must be dealt with before the
 * first record, and the stream's error state checked after the last.
 */
#include "csv_input.h"

#include <cerrno>
#include <cstring>

#include "analysis/memory.h"
#include "failure.h"
#include "input_file.h"

namespace hxcli {

namespace {

constexpr std::size_t max_name_length = 4096;  // of a column name, and of a label

// CSV records read byte by byte from a stream. Only the fields of wanted
// columns are held, each up to its length limit, so a long line costs only
// what is kept of it.
class RecordReader {
 public:
  // Only a reference to the name is kept, so the string must outlive the reader; read_pattern
  // passes the file name held in its own Pattern.
  RecordReader(std::FILE *in, const std::string &name) : in_(in), name_(name) {}

  long line() const { return line_; }

  // The next record that is not blank, or false at the end of the input.
  // fields[c] receives the text of field c when its limit (limit[c], or rest
  // beyond limit's end) is above 0; a longer field fails, naming columns[c].
  // raw, when given, receives the record as written; count() its fields.
  bool next(const std::vector<std::size_t> &limit, std::size_t rest,
            const std::vector<std::string> &columns, std::vector<std::string> &fields,
            std::string *raw) {
    while (true) {
      if (peek() == EOF) return false;
      // Blank lines are counted too, and a quoted field may not span lines, so line_ is the true
      // line number of the current record.
      ++line_;
      // Remembers where this record starts in raw, so that a blank line can be cut off again.
      const std::size_t raw_from = raw ? raw->size() : 0;
      for (auto &f : fields) f.clear();
      std::size_t count = 0, length = 0;
      bool quoted = false, blank = true;
      auto field_limit = [&](std::size_t c) { return c < limit.size() ? limit[c] : rest; };
      // For the header, fields starts empty and grows with the columns found. For data rows it is
      // already sized and rest is 0, so extra fields are counted but never stored.
      if (fields.empty() && field_limit(0) > 0) fields.resize(1);
      auto add = [&](char ch) {
        // A limit of 0 marks an unwanted column: its characters are dropped here, whatever the
        // length.
        const std::size_t lim = field_limit(count);
        if (lim == 0) return;
        if (++length > lim)
          fail("{}:{}: field {} is longer than {} characters", name_, line_,
               count < columns.size() ? columns[count] : std::to_string(count + 1), lim);
        fields[count].push_back(ch);
      };
      // A newline inside quotes does not end the loop; it is let through so that the body can
      // report the unclosed quote at this line.
      for (int c = get(); c != EOF && !(c == '\n' && !quoted); c = get()) {
        const char ch = static_cast<char>(c);
        // The '\r' of a CRLF line end is dropped before raw sees it; any other '\r' stays part of
        // the field.
        if (ch == '\r' && !quoted && peek() == '\n') continue;
        if (raw) raw->push_back(ch);
        if (quoted) {
          if (ch == '\n') fail("{}:{}: unclosed quote", name_, line_);
          if (ch != '"') {
            // A doubled quote stands for one: "a""b" gives a"b, while raw keeps both characters.
            add(ch);
          } else if (peek() == '"') {
            get();
            if (raw) raw->push_back('"');
            add('"');
          } else {
            quoted = false;
          }
        } else if (ch == '"') {
          quoted = true;
          // A quote or a comma makes a record count as data even when all its fields are empty;
          // only spaces and tabs leave it blank.
          blank = false;
        } else if (ch == ',') {
          blank = false;
          ++count;
          length = 0;
          if (count >= fields.size() && field_limit(count) > 0) fields.resize(count + 1);
        } else {
          if (ch != ' ' && ch != '\t') blank = false;
          add(ch);
        }
      }
      // Reached when the input ends inside a quoted field.
      if (quoted) fail("{}:{}: unclosed quote", name_, line_);
      if (blank) {
        if (raw) raw->resize(raw_from);
        continue;
      }
      count_ = count + 1;
      return true;
    }
  }

  std::size_t count() const { return count_; }

  // The start of the input: a UTF-8 byte order mark is skipped; UTF-16 is
  // refused with a hint.
  void skip_byte_order_mark() {
    // Looks at the start of the buffer and moves pos_ past three bytes, so it is valid only before
    // the first call of next.
    fill();
    const auto *b = reinterpret_cast<const unsigned char *>(buf_);
    if (end_ >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF)))
      fail("{}: starts with a UTF-16 byte order mark: save the file as UTF-8 (or ASCII) text",
           name_);
    if (end_ >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) pos_ = 3;
  }

  // peek reports a read error as EOF, just like the real end, so this tells them apart once next
  // has returned false.
  void check_read() const {
    if (std::ferror(in_)) fail("{}: read error: {}", name_, std::strerror(errno));
  }

 private:
  void fill() {
    // Refills only when the buffer is used up. eof_ is remembered, so an ended stream, such as a
    // terminal, is not read again.
    if (pos_ < end_ || eof_) return;
    pos_ = 0;
    end_ = std::fread(buf_, 1, sizeof buf_, in_);
    if (end_ == 0) eof_ = true;
  }
  int peek() {
    fill();
    // Through unsigned char the byte 0xFF becomes 255 and cannot be mistaken for EOF.
    return pos_ < end_ ? static_cast<unsigned char>(buf_[pos_]) : EOF;
  }
  int get() {
    const int c = peek();
    if (c != EOF) ++pos_;
    return c;
  }

  std::FILE *in_;
  const std::string &name_;
  char buf_[1 << 16];
  std::size_t pos_ = 0, end_ = 0, count_ = 0;
  bool eof_ = false;
  long line_ = 0;
};

double parse_value(const Pattern &p, long line, const std::string &column,
                   const std::string &text) {
  double value = 0;
  const NumberStatus status = read_number(text, value);
  if (status == NumberStatus::ok) return value;
  if (status == NumberStatus::empty) fail("{}:{}: field {} is empty", p.file, line, column);
  fail("{}:{}: field {}: '{}' {}", p.file, line, column, text, number_problem(status));
}

// Bytes held per row: the coordinates and line number, and what else is kept.
double row_bytes(const Pattern &p, const ReadOptions &o) {
  // With 8-byte doubles and longs this is 24 bytes a row, and 40 when the rows' start and end
  // positions are kept.
  double bytes = 2 * sizeof(double) + sizeof(long);
  if (p.label_column >= 0) bytes += sizeof(std::string);
  if (o.keep_rows) bytes += 2 * sizeof(std::uint64_t);
  return bytes;
}

// Before the rows' vectors grow: refuses a file whose rows would not fit.
void check_room(const Pattern &p, const ReadOptions &o) {
  const std::size_t n = p.x.size();
  // Room is needed only when the next push_back would reallocate, so most rows cost just this
  // comparison.
  if (n < p.x.capacity()) return;
  // Growing doubles the capacity while the old block is still held.
  const double next = 3.0 * static_cast<double>(n > 0 ? n : 1);
  // The factor 3 is the old block plus one twice its size: 1000 full rows of 24 bytes ask for
  // 72,000 bytes. Half as much again is allowed for the kept text.
  hxpp::analysis::check_memory(next * row_bytes(p, o) + 1.5 * static_cast<double>(p.text.size()),
                               p.file + ": " + std::to_string(n) + " rows");
}

}  // namespace

// Follows the reader's quoting rules on a single line held in memory. An empty line gives one
// empty field; the result is false when a quote is left open, with the fields still filled.
bool split_csv_line(std::string_view line, std::vector<std::string> &fields) {
  fields.clear();
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(field);
  return !quoted;
}

// Overwrites entry to and leaves from in place, its label moved out, so it suits closing gaps
// downwards before a resize. Row positions move but text does not, so they still point at the
// right characters.
void Pattern::move_point(std::size_t from, std::size_t to) {
  if (from == to) return;
  x[to] = x[from];
  y[to] = y[from];
  line[to] = line[from];
  if (!label.empty()) label[to] = std::move(label[from]);
  if (!row_begin.empty()) {
    row_begin[to] = row_begin[from];
    row_end[to] = row_end[from];
  }
}

// Shortens all parallel vectors together. Those not in use stay empty, because move_point and
// others take emptiness to mean "not kept".
void Pattern::resize(std::size_t n) {
  x.resize(n);
  y.resize(n);
  line.resize(n);
  if (!label.empty()) label.resize(n);
  if (!row_begin.empty()) {
    row_begin.resize(n);
    row_end.resize(n);
  }
}

Pattern read_pattern(const std::string &path, const ReadOptions &o) {
  InputFile input(path);
  return read_pattern(input.get(), input.name(), o);
}

Pattern read_pattern(std::FILE *in, const std::string &name, const ReadOptions &o) {
  Pattern p;
  p.file = name;
  RecordReader reader(in, p.file);
  reader.skip_byte_order_mark();
  std::vector<std::string> fields;
  // An empty limit list with a positive rest holds every header field, as the columns are not
  // known yet.
  if (!reader.next({}, max_name_length, {}, fields, nullptr)) {
    reader.check_read();
    fail("{}: empty file (expected a header with x and y)", p.file);
  }
  for (std::size_t c = 0; c < reader.count(); ++c) {
    std::string name = fields[c];
    // UTF-16 text without a byte order mark shows up as NUL bytes between ASCII letters.
    if (name.find('\0') != std::string::npos)
      fail("{}:{}: the header holds NUL bytes: if the file is UTF-16, save it as UTF-8 (or "
           "ASCII) text",
           p.file, reader.line());
    // Spaces and tabs around a name are removed, so " x " is found as x; a name of nothing else
    // becomes empty.
    const std::size_t b = name.find_first_not_of(" \t");
    name = b == std::string::npos ? "" : name.substr(b, name.find_last_not_of(" \t") - b + 1);
    p.header.push_back(std::move(name));
  }
  const long header_line = reader.line();
  check_column_names(p.header, p.file, header_line);
  const long xcol = find_column(p.header, "x"), ycol = find_column(p.header, "y");
  if (xcol < 0 || ycol < 0)
    fail("{}:{}: the header has no {} column (it needs x and y)", p.file, header_line,
         xcol < 0 ? "x" : "y");
  // A label column missing from the header is no error here: the index is negative and no labels
  // are collected.
  if (!o.label.empty()) p.label_column = find_column(p.header, o.label);

  // Everything but x, y and the label gets limit 0, so other columns are checked for quoting and
  // count but not stored.
  std::vector<std::size_t> limit(p.header.size(), 0);
  limit[static_cast<std::size_t>(xcol)] = max_number_length;
  limit[static_cast<std::size_t>(ycol)] = max_number_length;
  if (p.label_column >= 0) limit[static_cast<std::size_t>(p.label_column)] = max_name_length;
  fields.assign(p.header.size(), "");
  std::string *raw = o.keep_rows ? &p.text : nullptr;
  while (true) {
    check_room(p, o);
    // The text length before and after the record gives the row's bounds in p.text; a skipped
    // blank line adds nothing, so the start stays right.
    const std::size_t from = p.text.size();
    if (!reader.next(limit, 0, p.header, fields, raw)) break;
    const long number = reader.line();
    // The count is compared before any field is used, so a short row fails instead of being read
    // with empty values.
    if (reader.count() != p.header.size())
      fail("{}:{}: {} fields, the header has {}", p.file, number, reader.count(),
           p.header.size());
    p.x.push_back(parse_value(p, number, p.header[xcol], fields[xcol]));
    p.y.push_back(parse_value(p, number, p.header[ycol], fields[ycol]));
    p.line.push_back(number);
    if (p.label_column >= 0) p.label.push_back(fields[static_cast<std::size_t>(p.label_column)]);
    if (raw) {
      p.row_begin.push_back(from);
      p.row_end.push_back(p.text.size());
    }
  }
  // Without this check a read error part-way would pass for a shorter file.
  reader.check_read();
  return p;
}

}  // namespace hxcli
