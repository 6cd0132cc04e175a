// FixedText<N>: the fixed-width text of every record, always N characters, columns counted from 1.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace velt {

// A range of record columns, first..last, counted from 1.
struct ColumnRange {
  std::size_t first;
  std::size_t last;
  constexpr std::size_t width() const { return last - first + 1; }
};

template <std::size_t N>
class FixedText {
 public:
  static constexpr std::size_t width = N;

  FixedText() { chars_.fill(' '); }
  FixedText(std::string_view text) { assign(text); }  // NOLINT: records are assigned from texts
  FixedText& operator=(std::string_view text) {
    assign(text);
    return *this;
  }

  // Assignment pads with blanks or cuts at the width.
  void assign(std::string_view text) {
    chars_.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), N), chars_.begin());
  }

  // The whole text, N characters.
  std::string str() const { return std::string(chars_.begin(), chars_.end()); }
  std::string_view view() const { return std::string_view(chars_.data(), N); }
  operator std::string() const { return str(); }  // NOLINT

  // Columns first..last (from 1, inclusive), clipped to the width.
  std::string columns(std::size_t first, std::size_t last) const {
    if (first < 1) first = 1;
    if (last > N) last = N;
    if (first > last) return {};
    return std::string(chars_.begin() + (first - 1), chars_.begin() + last);
  }
  std::string columns(ColumnRange range) const { return columns(range.first, range.last); }
  // Like BASIC's MID$: count characters from column first.
  std::string mid(std::size_t first, std::size_t count) const {
    if (count == 0 || first > N) return {};
    return columns(first, first + count - 1);
  }
  // Overwrites columns from first with text, cut at the record's end (the record keeps its width).
  void setColumns(std::size_t first, std::string_view text) {
    if (first < 1) return;
    for (std::size_t i = 0; i < text.size() && first - 1 + i < N; ++i)
      chars_[first - 1 + i] = text[i];
  }
  // Overwrites columns first..last with text padded or cut to that width.
  void setColumns(std::size_t first, std::size_t last, std::string_view text) {
    if (first < 1 || last < first) return;
    std::string field(text.substr(0, std::min(text.size(), last - first + 1)));
    field.resize(last - first + 1, ' ');
    setColumns(first, field);
  }
  void setColumns(ColumnRange range, std::string_view text) {
    setColumns(range.first, range.last, text);
  }
  char at(std::size_t column) const {
    return column >= 1 && column <= N ? chars_[column - 1] : ' ';
  }
  void setAt(std::size_t column, char c) {
    if (column >= 1 && column <= N) chars_[column - 1] = c;
  }
  // The text without its trailing blanks.
  std::string trimmed() const {
    std::size_t end = N;
    while (end > 0 && chars_[end - 1] == ' ') --end;
    return std::string(chars_.begin(), chars_.begin() + end);
  }
  bool blank() const {
    return std::all_of(chars_.begin(), chars_.end(), [](char c) { return c == ' '; });
  }

  friend bool operator==(const FixedText& a, const FixedText& b) { return a.chars_ == b.chars_; }
  friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }

 private:
  std::array<char, N> chars_;
};

}  // namespace velt
