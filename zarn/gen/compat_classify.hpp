// The classification of the differences between two descriptions, shared by its two files:
// compat_classify.cpp (the program, its commands and their settings) and
// compat_classify_arguments.cpp (each argument, and the conflicts and requirements among them).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zarn/gen/compat.hpp"
#include "zarn/gen/compat_model.hpp"

namespace zarn::gen::compat {

// The findings as they are made; `sorted()` gives them breaking first, then additive, then text
// only, each class in the order found.
class Findings {
 public:
  void add(Code code, std::string what, Side side, std::string pointer) {
    found_.push_back(Difference{info(code).kind, std::move(what), code, side, std::move(pointer)});
  }
  // A finding about what both descriptions hold, placed in the current one.
  void add(Code code, std::string what, const std::string& pointer) {
    add(code, std::move(what), Side::Current, pointer);
  }
  std::vector<Difference> sorted() &&;

 private:
  std::vector<Difference> found_;
};

// A text that only a person reads, when it differs: "AT: NAME changed" with what it was and is.
void compare_text(Findings& out, const std::string& at, std::string_view name, std::string_view was,
                  std::string_view now, const std::string& pointer);

// Whether the entries that both lists hold come in another order.
bool common_order_differs(const std::vector<std::string_view>& was, const std::vector<std::string_view>& now);

// One argument in both descriptions; `record` names the record whose member holds it, when both
// descriptions have one. `at` is how the finding names it ("tool copy: option --mode").
void compare_argument(Findings& out, const std::string& path, const std::optional<std::string_view>& record,
                      const Argument& was, const Argument& now);

// The arguments of a command in both descriptions: removed, added, changed, the pairs a line
// cannot give together and what a line must give.
void compare_arguments(Findings& out, const Command& was, const Command& now);

std::vector<Difference> classify(const Description& released, const Description& current);

}  // namespace zarn::gen::compat
