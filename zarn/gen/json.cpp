#include "zarn/gen/json.hpp"

#include <cstdlib>

#include "zarn/cmdline/json_writer.hpp"
#include "zarn/cmdline/text.hpp"

namespace zarn::gen::json {

Value Value::null() { return {}; }

Value Value::of(const char* s) { return of(std::string_view(s)); }

Value Value::of(bool b) {
  Value v;
  v.kind = Kind::Bool;
  v.boolean = b;
  return v;
}

Value Value::of(std::int64_t n) {
  Value v;
  v.kind = Kind::Number;
  v.number = static_cast<double>(n);
  v.text = std::to_string(n);
  return v;
}

Value Value::of(std::string_view s) {
  Value v;
  v.kind = Kind::String;
  v.text = std::string(s);
  return v;
}

Value Value::array() {
  Value v;
  v.kind = Kind::Array;
  return v;
}

Value Value::object() {
  Value v;
  v.kind = Kind::Object;
  return v;
}

Value& Value::push(Value v) {
  items.push_back(std::move(v));
  return *this;
}

Value& Value::set(std::string key, Value v) {
  members.push_back(Member{std::move(key), std::move(v)});
  return *this;
}

const Value* Value::find(std::string_view key) const {
  if (kind != Kind::Object) return nullptr;
  for (const auto& [k, v] : members) {
    if (k == key) return &v;
  }
  return nullptr;
}

namespace {

void write_value(zarn::cmdline::JsonWriter& out, const Value& v) {
  switch (v.kind) {
    case Value::Kind::Null: out.null(); return;
    case Value::Kind::Bool: out.boolean(v.boolean); return;
    case Value::Kind::Number: out.literal(v.text); return;
    case Value::Kind::String: out.text(v.text); return;
    case Value::Kind::Array:
      out.begin('[');
      for (const Value& item : v.items) write_value(out, item);
      out.end(']');
      return;
    case Value::Kind::Object:
      out.begin('{');
      for (const Member& m : v.members) {
        out.key(m.key);
        write_value(out, m.value);
      }
      out.end('}');
      return;
  }
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  ParseResult run() {
    Value v;
    skip_space();
    if (value(v, 0)) {
      skip_space();
      if (at_ < text_.size()) fail("unexpected text after the value");
    }
    if (!error_.empty()) return {std::nullopt, error_};
    return {std::move(v), {}};
  }

 private:
  static constexpr std::size_t max_depth = 200;

  bool fail(std::string_view what) {
    if (!error_.empty()) return false;
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) {
      if (text_[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    error_ = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + std::string(what);
    return false;
  }

  void skip_space() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }

  bool take(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  bool word(std::string_view w) {
    if (text_.substr(at_, w.size()) != w) return fail("expected a value");
    at_ += w.size();
    return true;
  }

  bool value(Value& out, std::size_t depth) {
    if (depth > max_depth) return fail("nested too deeply");
    if (at_ >= text_.size()) return fail("expected a value");
    switch (text_[at_]) {
      case 'n': return word("null");
      case 't': out = Value::of(true); return word("true");
      case 'f': out = Value::of(false); return word("false");
      case '"': out.kind = Value::Kind::String; return string(out.text);
      case '[': return array(out, depth);
      case '{': return object(out, depth);
      default: return number(out);
    }
  }

  bool array(Value& out, std::size_t depth) {
    out = Value::array();
    ++at_;
    skip_space();
    if (take(']')) return true;
    for (;;) {
      Value item;
      skip_space();
      if (!value(item, depth + 1)) return false;
      out.items.push_back(std::move(item));
      skip_space();
      if (take(']')) return true;
      if (!take(',')) return fail("expected ',' or ']'");
    }
  }

  bool object(Value& out, std::size_t depth) {
    out = Value::object();
    ++at_;
    skip_space();
    if (take('}')) return true;
    for (;;) {
      skip_space();
      std::string key;
      if (at_ >= text_.size() || text_[at_] != '"') return fail("expected a member name");
      if (!string(key)) return false;
      skip_space();
      if (!take(':')) return fail("expected ':'");
      skip_space();
      Value member;
      if (!value(member, depth + 1)) return false;
      out.members.push_back(Member{std::move(key), std::move(member)});
      skip_space();
      if (take('}')) return true;
      if (!take(',')) return fail("expected ',' or '}'");
    }
  }

  bool hex4(unsigned& out) {
    if (at_ + 4 > text_.size()) return fail("expected four hexadecimal digits");
    out = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text_[at_++];
      out <<= 4;
      if (c >= '0' && c <= '9') {
        out |= static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        out |= static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        out |= static_cast<unsigned>(c - 'A' + 10);
      } else {
        return fail("expected four hexadecimal digits");
      }
    }
    return true;
  }

  bool string(std::string& out) {
    ++at_;
    for (;;) {
      if (at_ >= text_.size()) return fail("unterminated string");
      const auto byte = static_cast<unsigned char>(text_[at_]);
      if (byte == '"') {
        ++at_;
        return true;
      }
      if (byte < 0x20) return fail("control character in a string");
      if (byte >= 0x80) {
        char32_t cp = 0;
        const std::size_t length = zarn::cmdline::decode_utf8(text_.substr(at_), cp);
        if (length == 0) return fail("invalid UTF-8");
        out.append(text_, at_, length);
        at_ += length;
        continue;
      }
      ++at_;
      if (byte != '\\') {
        out += static_cast<char>(byte);
        continue;
      }
      if (at_ >= text_.size()) return fail("unterminated string");
      switch (text_[at_++]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned high = 0;
          if (!hex4(high)) return false;
          char32_t cp = high;
          if (high >= 0xD800 && high <= 0xDBFF) {
            unsigned low = 0;
            if (!take('\\') || !take('u') || !hex4(low) || low < 0xDC00 || low > 0xDFFF)
              return fail("a high surrogate without its low surrogate");
            cp = 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
          } else if (high >= 0xDC80 && high <= 0xDCFF) {
            // A byte that is not part of valid UTF-8, as the engine writes one.
            out += static_cast<char>(high - 0xDC00);
            break;
          } else if (high >= 0xDC00 && high <= 0xDFFF) {
            return fail("a low surrogate that stands for no byte");
          }
          zarn::cmdline::append_utf8(out, cp);
          break;
        }
        default: --at_; return fail("unknown escape");
      }
    }
  }

  bool number(Value& out) {
    const std::size_t start = at_;
    take('-');
    const auto digits = [&] {
      const std::size_t from = at_;
      while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
      return at_ > from;
    };
    if (at_ < text_.size() && text_[at_] == '0') {
      ++at_;
    } else if (!digits()) {
      at_ = start;
      return fail("expected a value");
    }
    if (take('.') && !digits()) return fail("expected a digit");
    if (take('e') || take('E')) {
      if (!take('+')) take('-');
      if (!digits()) return fail("expected a digit");
    }
    out.kind = Value::Kind::Number;
    out.text = std::string(text_.substr(start, at_ - start));
    out.number = std::strtod(out.text.c_str(), nullptr);
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string error_;
};

}  // namespace

std::string write(const Value& value) {
  std::string out;
  zarn::cmdline::JsonWriter writer(out, 0);
  write_value(writer, value);
  out += '\n';
  return out;
}

ParseResult parse(std::string_view text) { return Reader(text).run(); }

}  // namespace zarn::gen::json
