// The reader of a call written as JSON: a small reader of its one shape (an object naming a
// command and holding an object of arguments), which builds no tree and takes text exactly as
// the JSON output writes it, so that what a program reads back it can give again.
#include "zarn/cmdline/from_json.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "zarn/cmdline/text.hpp"

namespace zarn::cmdline {
namespace {

// A name from the text, quoted and escaped as a refusal shows a word, so that it cannot move the
// cursor of the terminal the fault is read on.
std::string named(std::string_view name) {
  std::string out = "'";
  append_escaped(out, name, false);
  return out + "'";
}

// Nesting deeper than this, in a value no argument takes anyway, is a fault rather than a walk.
constexpr int max_depth = 64;

// A member of "arguments" as read, owning its text: the GivenValue made of it views it.
struct Member {
  std::string id;
  GivenValue::Kind kind = GivenValue::Kind::String;
  bool boolean = false;
  std::string text;
  std::vector<std::string> items;
};

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // The first fault met, with where it was met; empty while there is none.
  const std::string& fault() const { return fault_; }
  bool failed() const { return !fault_.empty(); }

  bool fail(std::string_view what) { return fail_at(what, at_); }
  bool fail_at(std::string_view what, std::size_t at) {
    if (fault_.empty()) fault_ = std::string(what) + " at byte " + std::to_string(at);
    return false;
  }
  // A fault of what was read as a whole, which no one byte is the place of.
  void fail_whole(std::string_view what) {
    if (fault_.empty()) fault_ = what;
  }
  // Where the key of the member being read begins.
  std::size_t key_at() const { return key_at_; }

  void space() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }
  bool peek(char c) {
    space();
    return at_ < text_.size() && text_[at_] == c;
  }
  bool eat(char c) {
    if (!peek(c)) return false;
    ++at_;
    return true;
  }
  bool expect(char c) {
    if (eat(c)) return true;
    const char what[] = {'e', 'x', 'p', 'e', 'c', 't', 'e', 'd', ' ', '\'', c, '\'', '\0'};
    return fail(what);
  }
  bool at_end() {
    space();
    return at_ == text_.size();
  }

  // The members of an object, each read by `member(key)` once its key and colon are read.
  template <class Member>
  bool object(Member&& member) {
    if (!expect('{')) return false;
    if (eat('}')) return true;
    do {
      std::string key;
      if (!peek('"')) return fail("expected a member's name");
      const std::size_t at = at_;
      if (!string(key)) return false;
      key_at_ = at;
      if (!expect(':') || !member(key)) return false;
    } while (eat(','));
    return expect('}');
  }

  // A string, its escapes decoded; a lone \udc80 to \udcff is the byte it stands for.
  bool string(std::string& out) {
    if (!expect('"')) return false;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return fail("a control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      const std::size_t escape = at_ - 1;
      if (at_ == text_.size()) break;
      const char e = text_[at_++];
      switch (e) {
        case '"':
        case '\\':
        case '/': out += e; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u':
          if (!code_point(out, escape)) return false;
          break;
        default: return fail_at("an unknown escape", escape);
      }
    }
    return fail("an unterminated string");
  }

  // A number as written, checked against JSON's grammar and handed on as its text, so that no
  // digit is lost to a conversion; the parser reads it as it reads the word.
  bool number(std::string_view& out) {
    space();
    const std::size_t start = at_;
    const auto digits = [&] {
      const std::size_t from = at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      return at_ > from;
    };
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    const std::size_t whole = at_;
    if (!digits() || (text_[whole] == '0' && at_ - whole > 1)) return fail("a malformed number");
    if (at_ < text_.size() && text_[at_] == '.' && (++at_, !digits())) return fail("a malformed number");
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
      if (!digits()) return fail("a malformed number");
    }
    out = text_.substr(start, at_ - start);
    return true;
  }

  bool word(std::string_view w) {
    space();
    if (text_.substr(at_, w.size()) != w) return fail("an unexpected character");
    at_ += w.size();
    return true;
  }

  // One value of an argument: a boolean, a number, a string, or a list of numbers and strings;
  // anything else is read through and marked as no argument's.
  bool value(Member& m) {
    space();
    if (at_ == text_.size()) return fail("expected a value");
    const char c = text_[at_];
    std::string_view number_text;
    if (c == '"') {
      m.kind = GivenValue::Kind::String;
      return string(m.text);
    }
    if (c == 't' || c == 'f') {
      m.kind = GivenValue::Kind::Bool;
      m.boolean = c == 't';
      return word(c == 't' ? "true" : "false");
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      m.kind = GivenValue::Kind::Number;
      if (!number(number_text)) return false;
      m.text = number_text;
      return true;
    }
    if (c == '[') {
      ++at_;
      m.kind = GivenValue::Kind::List;
      if (eat(']')) return true;
      do {
        space();
        if (peek('"')) {
          if (!string(m.items.emplace_back())) return false;
        } else if (at_ < text_.size() && (text_[at_] == '-' || (text_[at_] >= '0' && text_[at_] <= '9'))) {
          if (!number(number_text)) return false;
          m.items.emplace_back(number_text);
        } else {
          m.kind = GivenValue::Kind::Other;
          if (!skip(1)) return false;
        }
      } while (eat(','));
      return expect(']');
    }
    m.kind = GivenValue::Kind::Other;
    return skip(0);
  }

  // Reads through any value, checking its form.
  bool skip(int depth) {
    if (depth > max_depth) return fail("values nested too deeply");
    space();
    if (at_ == text_.size()) return fail("expected a value");
    const char c = text_[at_];
    std::string ignored;
    std::string_view number_text;
    switch (c) {
      case '"': return string(ignored);
      case 't': return word("true");
      case 'f': return word("false");
      case 'n': return word("null");
      case '[':
        ++at_;
        if (eat(']')) return true;
        do {
          if (!skip(depth + 1)) return false;
        } while (eat(','));
        return expect(']');
      case '{': {
        std::vector<std::string> keys;
        return object([&](const std::string& key) { return unique(keys, key) && skip(depth + 1); });
      }
      default: return number(number_text);
    }
  }

  // A key not given before in its object.
  bool unique(std::vector<std::string>& keys, const std::string& key) {
    for (const std::string& k : keys) {
      if (k == key) return fail_at("the member " + named(key) + " given twice", key_at_);
    }
    keys.push_back(key);
    return true;
  }

 private:
  // After "\u": four hex digits, a surrogate pair's second half with them, as UTF-8.
  bool code_point(std::string& out, std::size_t escape) {
    std::uint32_t cp = 0;
    if (!hex4(cp)) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      std::uint32_t low = 0;
      if (text_.substr(at_, 2) != "\\u") return fail_at("a lone surrogate", escape);
      at_ += 2;
      if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return fail_at("a lone surrogate", escape);
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    } else if (cp >= 0xDC80 && cp <= 0xDCFF) {
      out += static_cast<char>(cp - 0xDC00);  // a byte that is not UTF-8, as the output writes it
      return true;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return fail_at("a lone surrogate", escape);
    }
    append_utf8(out, cp);
    return true;
  }

  bool hex4(std::uint32_t& cp) {
    for (int i = 0; i < 4; ++i, ++at_) {
      const char c = at_ < text_.size() ? text_[at_] : '\0';
      const int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
      if (digit < 0) return fail("a malformed \\u escape");
      cp = cp * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t key_at_ = 0;
  std::string fault_;
};

// The command whose tool is named `name`: its words below the root joined to the root's name
// with hyphens, as the tool list names it.
bool find_tool(const Command& c, std::string_view name, std::string prefix, std::vector<std::string>& path) {
  if (prefix == name) return true;
  for (const Command* sub : c.subcommands) {
    path.emplace_back(sub->name);
    if (find_tool(*sub, name, prefix + "-" + std::string(sub->name), path)) return true;
    path.pop_back();
  }
  return false;
}

}  // namespace

JsonLine argv_from_json(const Command& root, std::string_view program, std::string_view text) {
  JsonLine out;
  Reader r(text);
  std::vector<std::string> path;
  bool have_path = false;
  std::string name;
  bool have_name = false;
  std::vector<Member> members;
  std::vector<std::string> keys;
  const bool read = r.object([&](const std::string& key) {
    if (!r.unique(keys, key)) return false;
    if (key == "command") {
      have_path = true;
      if (!r.expect('[')) return false;
      if (r.eat(']')) return true;
      do {
        if (!r.peek('"')) return r.fail("expected a command word");
        if (!r.string(path.emplace_back())) return false;
      } while (r.eat(','));
      return r.expect(']');
    }
    if (key == "name") {
      have_name = true;
      if (!r.peek('"')) return r.fail("expected the tool's name");
      return r.string(name);
    }
    if (key == "arguments") {
      std::vector<std::string> seen;
      return r.object([&](const std::string& id) {
        if (!r.unique(seen, id)) return false;
        Member& m = members.emplace_back();
        m.id = id;
        return r.value(m);
      });
    }
    return r.fail_at("an unknown member " + named(key), r.key_at());
  });
  if (read && !r.at_end()) r.fail("text after the object");
  if (!r.failed() && have_path == have_name) {
    r.fail_whole(have_path ? "both 'command' and 'name' given" : "neither 'command' nor 'name' given");
  }
  if (!r.failed() && have_name && !find_tool(root, name, std::string(root.name), path)) {
    r.fail_whole("no command's tool is named " + named(name));
  }
  if (r.failed()) {
    out.fault = r.fault();
    return out;
  }
  // Views of what the members own, made once no member moves any more.
  std::vector<std::vector<std::string_view>> items(members.size());
  std::vector<GivenValue> given(members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    const Member& m = members[i];
    items[i].assign(m.items.begin(), m.items.end());
    given[i].id = m.id;
    given[i].kind = m.kind;
    given[i].boolean = m.boolean;
    given[i].text = m.text;
    given[i].items = items[i];
  }
  const std::vector<std::string_view> words(path.begin(), path.end());
  out.argv = argv_from_values(root, program, words, given);
  return out;
}

}  // namespace zarn::cmdline
