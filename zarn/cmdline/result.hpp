// `Result<T>`: a value or the `Error` that took its place. The parse path returns these
// instead of throwing, so a refusal or a help request is a value like any other.
#pragma once

#include "zarn/cmdline/internal/cxx20.hpp"
// The guard above stops a mode older than C++20 before any other header is read.

#include <type_traits>
#include <utility>
#include <variant>

#include "zarn/cmdline/error.hpp"

namespace zarn::cmdline {

namespace detail {
// Reading the side a `Result` does not hold is a programming error, in every build: it stops
// the program with a message naming what was read instead of reading through a wrong type.
[[noreturn]] void bad_result_access(const char* read, const Error* held);
}  // namespace detail

template <class T>
class [[nodiscard]] Result {
 public:
  // Implicit by design. By reference, not by value: a record or an error is moved once, into
  // its place, and a record can be large.
  Result(T&& value) : state_(std::in_place_index<0>, std::move(value)) {}      // NOLINT
  Result(const T& value) : state_(std::in_place_index<0>, value) {}            // NOLINT
  Result(Error&& error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT
  Result(const Error& error) : state_(std::in_place_index<1>, error) {}        // NOLINT

  // The destructor is defined below the class, not inline, so that a program may instantiate
  // the `Result` of a large record once, in one unit (`extern template`), and spare every unit
  // that only holds one the destruction of all the record's alternatives.
  ~Result();
  Result(Result&&) = default;
  Result(const Result&) = default;
  Result& operator=(Result&&) = default;
  Result& operator=(const Result&) = default;

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Reading the value of an error, or the error of a value, aborts with a message that names
  // what was read.
  T& value() & { return held_value("value()"); }
  const T& value() const& { return held_value("value()"); }
  T&& value() && { return std::move(held_value("value()")); }
  T& operator*() & { return held_value("operator*"); }
  const T& operator*() const& { return held_value("operator*"); }
  T* operator->() { return &held_value("operator->"); }
  const T* operator->() const { return &held_value("operator->"); }

  Error& error() & { return held_error(); }
  const Error& error() const& { return held_error(); }
  Error&& error() && { return std::move(held_error()); }

 private:
  T& held_value(const char* read) {
    if (T* value = std::get_if<0>(&state_)) return *value;
    detail::bad_result_access(read, std::get_if<1>(&state_));
  }
  const T& held_value(const char* read) const {
    if (const T* value = std::get_if<0>(&state_)) return *value;
    detail::bad_result_access(read, std::get_if<1>(&state_));
  }
  Error& held_error() {
    if (Error* error = std::get_if<1>(&state_)) return *error;
    detail::bad_result_access("error()", nullptr);
  }
  const Error& held_error() const {
    if (const Error* error = std::get_if<1>(&state_)) return *error;
    detail::bad_result_access("error()", nullptr);
  }

  std::variant<T, Error> state_;
};

template <class T>
Result<T>::~Result() = default;

}  // namespace zarn::cmdline
