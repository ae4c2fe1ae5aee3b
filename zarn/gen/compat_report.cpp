/*
 * Turns the differences between two descriptions into the text the gate prints and the status it
 * exits with. render first counts the differences by class and settles, from the breaking count
 * and the two versions, whether breaking ones are allowed. The three formats then write out that
 * one decision, so the status does not depend on the format. Text and GitHub output end with the
 * same summary, while JSON carries the counts and the verdict as members. codes_table stands apart
 * and lays out the table of codes in columns.
 */
#include "zarn/gen/compat_report.hpp"

#include <array>

#include "zarn/gen/compat_text.hpp"
#include "zarn/gen/json.hpp"

namespace zarn::gen::compat {

std::optional<Format> format_named(std::string_view name) {
  if (name == "text") return Format::Text;
  if (name == "json") return Format::Json;
  if (name == "github") return Format::Github;
  return std::nullopt;
}

namespace {

// The class as a JSON value names it.
std::string_view class_id(Class c) { return c == Class::TextOnly ? "text_only" : class_name(c); }

// GitHub's workflow commands read '%', CR and LF in a message, and ':' and ',' too in a
// property, as syntax: each is written as its percent code.
std::string annotation_escaped(std::string_view text, bool property) {
  // A single pass over the input, so the '%' of a code just written is not escaped again: "50%\n"
  // becomes "50%25%0A".
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '%': out += "%25"; break;
      case '\r': out += "%0D"; break;
      case '\n': out += "%0A"; break;
      case ':': out += property ? "%3A" : ":"; break;
      case ',': out += property ? "%2C" : ","; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

Report render(Format format, const ReportInput& in) {
  // Indexed by the enumerator's value: the code below reads 0 as breaking, 1 as additive and 2 as
  // text only. Class must keep that order, and a further class needs a larger array.
  std::array<std::size_t, 3> counts{};
  for (const Difference& d : in.differences) ++counts[static_cast<std::size_t>(d.kind)];
  const std::string was = in.released_version ? said(*in.released_version) : "(no version)";
  const std::string now = in.current_version ? said(*in.current_version) : "(no version)";
  // True only when something breaks and both versions are known: with either one missing there is
  // nothing to compare, and a breaking difference stays breaking. With no breaking difference it
  // is false too, which is why the status and the verdict test counts[0] first.
  const bool allowed = counts[0] != 0 && in.released_version && in.current_version &&
                       may_break(*in.released_version, *in.current_version);
  const int status = counts[0] == 0 || allowed ? exit_compatible : exit_breaking;

  std::string summary = now + " against the released " + was + ": " + std::to_string(counts[0]) +
                        " breaking, " + std::to_string(counts[1]) + " additive, " +
                        std::to_string(counts[2]) + " text only\n";
  // With no breaking difference neither sentence is added, and the line of counts is the whole
  // summary.
  if (allowed) {
    summary += now + " is a new minor or major version after " + was + ": breaking differences are allowed\n";
  } else if (status == exit_breaking) {
    summary +=
        now + " breaks compatibility with " + was +
        ", which only a new minor or major version may do: undo the breaking differences above, or give "
        "the program a new minor or major version\n";
  }
  const auto file_of = [&](const Difference& d) {
    return d.side == Side::Released ? in.released_file : in.current_file;
  };

  std::string out;
  switch (format) {
    case Format::Text:
      for (const Difference& d : in.differences)
        out += std::string(class_name(d.kind)) + ": " + d.what + "\n";
      out += summary;
      break;
    case Format::Github:
      // A breaking difference that the new version allows is a warning: the job passes.
      for (const Difference& d : in.differences) {
        const std::string_view level = d.kind != Class::Breaking ? "notice" : allowed ? "warning" : "error";
        // The file name is made printable by said before its percent codes are written. In a
        // property ':' and ',' must be coded, or they would end the value early: "a:b,c" is
        // written "a%3Ab%2Cc". The message after the second "::" keeps them.
        out += "::" + std::string(level) + " file=" + annotation_escaped(said(file_of(d)), true) + ",title=" +
               annotation_escaped(std::string(info(d.code).id) + " (" + std::string(class_name(d.kind)) + ")",
                                  true) +
               "::" + annotation_escaped(d.what, false) + "\n";
      }
      out += summary;
      break;
    case Format::Json: {
      json::Value findings = json::Value::array();
      for (const Difference& d : in.differences) {
        findings.push(
            json::Value::object()
                .set("code", json::Value::of(info(d.code).id))
                .set("class", json::Value::of(class_id(d.kind)))
                .set("contract", json::Value::of(contract_name(info(d.code).contract)))
                .set("location", json::Value::object()
                                     .set("file", json::Value::of(file_of(d)))
                                     .set("description",
                                          json::Value::of(d.side == Side::Released ? "released" : "current"))
                                     .set("pointer", json::Value::of(d.pointer)))
                .set("message", json::Value::of(d.what)));
      }
      // A missing version is null here, not the "(no version)" of the summary, so a program need
      // not know that wording.
      const auto side = [](std::string_view file, const std::optional<std::string_view>& version) {
        return json::Value::object()
            .set("file", json::Value::of(file))
            .set("version", version ? json::Value::of(*version) : json::Value::null());
      };
      const json::Value report =
          json::Value::object()
              .set("format", json::Value::of(std::int64_t{1}))
              .set("released", side(in.released_file, in.released_version))
              .set("current", side(in.current_file, in.current_version))
              .set("findings", std::move(findings))
              .set("counts", json::Value::object()
                                 .set("breaking", json::Value::of(static_cast<std::int64_t>(counts[0])))
                                 .set("additive", json::Value::of(static_cast<std::int64_t>(counts[1])))
                                 .set("text_only", json::Value::of(static_cast<std::int64_t>(counts[2]))))
              .set("verdict", json::Value::of(counts[0] == 0 ? "compatible"
                                              : allowed      ? "allowed"
                                                             : "breaking"))
              .set("status", json::Value::of(std::int64_t{status}));
      out = json::write(report);
      break;
    }
  }
  return {std::move(out), status};
}

std::string codes_table() {
  std::string out;
  for (const CodeInfo& c : codes()) {
    std::string line = "  " + std::string(c.id);
    line.resize(std::max<std::size_t>(line.size() + 1, 34), ' ');
    line += std::string(class_name(c.kind));
    line.resize(std::max<std::size_t>(line.size() + 1, 45), ' ');
    out += line + std::string(contract_name(c.contract)) + "\n      " + std::string(c.meaning) + "\n";
  }
  return out;
}

}  // namespace zarn::gen::compat
