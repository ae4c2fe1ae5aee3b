#include "zarn/cmdline/spelling.hpp"

namespace zarn::cmdline {
namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace

std::string value_name_of(const Arg& arg) {
  return arg.value_label.empty() ? upper(arg.id) : std::string(arg.value_label);
}

std::string arg_spec(const Arg& arg) {
  const std::string value = value_name_of(arg);
  if (arg.is_positional()) {
    std::string spec = arg.is_required ? "<" + value + ">" : "[" + value + "]";
    if (arg.is_trailing) spec += "...";
    return spec;
  }
  std::string spec =
      arg.long_name.empty() ? std::string{'-', arg.short_name} : "--" + std::string(arg.long_name);
  if (!arg.is_flag()) spec += " <" + value + ">";
  return spec;
}

}  // namespace zarn::cmdline
