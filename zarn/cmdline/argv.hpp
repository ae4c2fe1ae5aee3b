// `Argv`: a read-only view of an argument vector in any of its usual shapes, so that the
// matcher reads the caller's words in place instead of copying them. It views storage the
// caller keeps alive; a list written in place (`{"zarn", "send"}`) is taken by the parse entry
// itself, where it lives as long as the call.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace zarn::cmdline {

class Argv {
 public:
  Argv(std::span<const std::string_view> words)  // NOLINT: implicit by design
      : data_(words.data()), size_(words.size()), shape_(Shape::Views) {}
  // A list written in place dies at the end of the declaration that names it, before the view
  // is read: take such a list at the entry point instead (`zarn::cli::parse({"zarn", "send"})`).
  Argv(std::initializer_list<std::string_view> words) = delete;
  Argv(std::span<const std::string> words)  // NOLINT
      : data_(words.data()), size_(words.size()), shape_(Shape::Strings) {}
  Argv(int argc, const char* const* argv)
      : data_(argv), size_(argc < 0 ? 0 : static_cast<std::size_t>(argc)), shape_(Shape::CStrings) {}

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  std::string_view operator[](std::size_t i) const {
    switch (shape_) {
      case Shape::Views: return static_cast<const std::string_view*>(data_)[i];
      case Shape::Strings: return static_cast<const std::string*>(data_)[i];
      case Shape::CStrings: {
        const char* word = static_cast<const char* const*>(data_)[i];
        return word == nullptr ? std::string_view() : std::string_view(word);
      }
    }
    return {};
  }

 private:
  enum class Shape : unsigned char { Views, Strings, CStrings };
  const void* data_;
  std::size_t size_;
  Shape shape_;
};

}  // namespace zarn::cmdline
