// The few text styles of help and errors, as ANSI sequences or as nothing at all.
#pragma once

#include <string>
#include <string_view>

namespace zarn::cmdline::internal {

class Styles {
 public:
  explicit Styles(bool color) : color_(color) {}
  bool colored() const { return color_; }
  std::string header(std::string_view t) const { return wrap("\x1b[1m\x1b[4m", t); }  // bold, underlined
  std::string literal(std::string_view t) const { return wrap("\x1b[1m", t); }        // bold
  std::string error(std::string_view t) const { return wrap("\x1b[1m\x1b[31m", t); }  // bold red
  std::string invalid(std::string_view t) const { return wrap("\x1b[33m", t); }       // yellow
  std::string valid(std::string_view t) const { return wrap("\x1b[32m", t); }         // green

 private:
  std::string wrap(std::string_view on, std::string_view t) const {
    if (!color_) return std::string(t);
    std::string out(on);
    out += t;
    out += "\x1b[0m";
    return out;
  }
  bool color_;
};

}  // namespace zarn::cmdline::internal
