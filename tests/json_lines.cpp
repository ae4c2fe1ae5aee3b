// Writes, one JSON object a line, what ZARN_OUTPUT=json makes of every command line of the
// grammar's tests and of the 42 cases, of the requests for help and the version, and of lines
// with random bytes; then random byte strings as JSON strings. validate_output.py reads them:
//
//   {"argv_hex":["7a61726e",...],"stream":"stdout","status":0,"line":"{\"format\":1,...}\n","dump":"Send {
//   ... }"}
//   {"bytes_hex":"ff00c3","string":"\"\udcff\u0000\u00c3\""}
//
// `dump` is the dump of the command a line parses to, null for a refusal. Words are given in hex,
// so that what the reader compares them with is not written by the writer it checks.
#include <cstdio>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/accepted_lines.hpp"
#include "tests/cli_parse.hpp"
#include "tests/refused_lines.hpp"
#include "zarn/cli/root.hpp"
#include "zarn/cmdline/json_writer.hpp"
#include "zarn/cmdline/text.hpp"

namespace {

std::string hex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += digits[b >> 4];
    out += digits[b & 0xF];
  }
  return out;
}

void write_line(const std::vector<std::string_view>& argv) {
  const auto cli = zarn::cli::parse(zarn::cmdline::Argv(std::span<const std::string_view>(argv)));
  std::string out = "{\"argv_hex\":[";
  for (std::size_t i = 0; i < argv.size(); ++i) out += (i == 0 ? "\"" : ",\"") + hex(argv[i]) + "\"";
  out += "],";
  std::string line;
  if (cli) {
    line = zarn::cli::json_line(*cli);
    out += "\"stream\":\"stdout\",\"status\":0,\"line\":";
  } else {
    line = zarn::cli::json_line(cli.error(), zarn::cmdline::RenderOptions{});
    out += cli.error().is_requested_output() ? "\"stream\":\"stdout\"," : "\"stream\":\"stderr\",";
    out += "\"status\":" + std::to_string(cli.error().exit_code()) + ",\"line\":";
  }
  zarn::cmdline::append_json_string(out, line);
  out += ",\"dump\":";
  if (cli && cli->command)
    zarn::cmdline::append_json_string(out, zarn::cli::dump(*cli->command));
  else
    out += "null";
  out += "}\n";
  std::fputs(out.c_str(), stdout);
}

void write_words(const zarn::test::Words& words) {
  std::vector<std::string_view> argv{"zarn"};
  argv.insert(argv.end(), words.begin(), words.end());
  write_line(argv);
}

std::string random_bytes(std::mt19937& random, std::size_t most) {
  std::string out(std::uniform_int_distribution<std::size_t>(1, most)(random), '\0');
  for (char& c : out) {
    // Mostly bytes of the high half, where UTF-8 goes wrong; never NUL, which ends a C string.
    const int b = std::uniform_int_distribution<int>(1, 383)(random);
    c = static_cast<char>(b > 255 ? 0x80 + (b - 256) : b);
  }
  return out;
}

}  // namespace

int main() {
  for (const auto& c : zarn::test::accepted_lines) write_words(c.words);
  for (const auto& c : zarn::test::accepted_live_lines) write_words(c.words);
  for (const auto& c : zarn::test::refused_lines) write_words(c.words);
  for (const auto& c : zarn::cases::suite_cases()) write_line(c.words);
  // Help and the version asked for, help shown because nothing was given, and the edges of
  // the numbers.
  for (const zarn::test::Words& words : std::initializer_list<zarn::test::Words>{
           {},
           {"--help"},
           {"-V"},
           {"live"},
           {"live", "--help"},
           {"help", "live", "start"},
           {"help", "help"},
           {"help", "nosuch"},
           {"live", "pulse-wait", "18446744073709551615"},
           {"_psyche-wrapper", "alpha", "18446744073709551615", "4294967295", "main"},
           {"new-alarm", "a", "10m", "-x"},
           {"new-alarm", "a", "10m", "--message-file", "--", "-x"},
           {"send", "--reply-to=", "t"},
           {"poll", "myid", "--timeout", ""},
           {"list", "-ao"},
       }) {
    write_words(words);
  }
  std::mt19937 random(21);
  for (int i = 0; i < 200; ++i) {
    const std::string bytes = random_bytes(random, 24);
    write_words({"new-alarm", "a", "10m", "--message-file", bytes});
    write_words({"new-alarm", "a", "10m", "note", bytes});
    write_words({"send", bytes});
    write_words({bytes});
  }
  for (int i = 0; i < 2000; ++i) {
    std::string bytes = random_bytes(random, 40);
    if (i % 3 == 0) bytes[bytes.size() / 2] = '\0';
    std::string out = "{\"bytes_hex\":\"" + hex(bytes) + "\",\"string\":";
    std::string string;
    zarn::cmdline::append_json_string(string, bytes);
    zarn::cmdline::append_json_string(out, string);
    out += "}\n";
    std::fputs(out.c_str(), stdout);
  }
  return 0;
}
