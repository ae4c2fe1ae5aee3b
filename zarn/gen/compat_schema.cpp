/*
 * Walks a JSON value and a schema side by side and stops at the first place where they disagree.
 * schema_error starts a Check at the top; its value method tests the keywords that apply to one
 * value, and its array and object methods call value again for the children, each with a longer
 * pointer. A failing step stores its message through fail and returns false, which the callers
 * pass straight up. description_schema supplies the built-in schema, parsed once.
 */
#include "zarn/gen/compat_schema.hpp"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>

#include "zarn/cmdline/json_writer.hpp"
#include "zarn/gen/compat_pattern.hpp"
#include "zarn/gen/compat_schema_text.hpp"
#include "zarn/gen/compat_text.hpp"

namespace zarn::gen::compat {

namespace {

using K = json::Value::Kind;

std::string_view kind_name(const json::Value& v) {
  switch (v.kind) {
    case K::Null: return "null";
    case K::Bool: return "a boolean";
    case K::Number: return "a number";
    case K::String: return "a string";
    case K::Array: return "an array";
    case K::Object: return "an object";
  }
  return {};
}

// A member's name as a JSON pointer writes it, escaped as every text from a file is shown.
std::string pointer_token(std::string_view name) {
  // Escaped for display first, then for the pointer, one character at a time so that the '~' of a
  // code is not coded again: "a/b~c" becomes "a~1b~0c".
  const std::string key = said(name);
  std::string out;
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

// Judges the number as written, not by its value: "-12" is an integer, "1.0" and "1e3" are not.
// below relies on this, since it compares the digits themselves.
bool is_integer(const json::Value& v) {
  if (v.kind != K::Number) return false;
  const std::string_view t = std::string_view(v.text).substr(!v.text.empty() && v.text[0] == '-' ? 1 : 0);
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Two values alike as JSON Schema compares them (numbers by value, objects by their members).
bool same(const json::Value& a, const json::Value& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case K::Null: return true;
    case K::Bool: return a.boolean == b.boolean;
    // The second test makes 1 and 1.0 alike, though they are written differently.
    case K::Number: return a.text == b.text || a.number == b.number;
    case K::String: return a.text == b.text;
    case K::Array:
      return a.items.size() == b.items.size() &&
             std::equal(a.items.begin(), a.items.end(), b.items.begin(), same);
    case K::Object:
      // Equal counts, and each name of a found in b with a like value, make two objects alike in
      // whatever order their members stand. This holds as long as neither gives a name twice.
      return a.members.size() == b.members.size() &&
             std::all_of(a.members.begin(), a.members.end(), [&](const json::Member& m) {
               const json::Value* other = b.find(m.key);
               return other != nullptr && same(m.value, *other);
             });
  }
  return false;
}

// The keywords that value lets through. A name added here without code that enforces it would be
// accepted and its rule silently skipped; "title" and "description" are listed because they set no
// rule.
constexpr std::string_view known_keywords[] = {
    "$schema",    "$defs",       "$ref",
    "title",      "description", "type",
    "properties", "required",    "additionalProperties",
    "items",      "enum",        "const",
    "pattern",    "minLength",   "minimum",
    "maximum",    "minItems",    "uniqueItems",
};

// Checks one value against one schema, and is made afresh for each call of schema_error. It keeps
// a reference to the whole schema, since a $ref deep inside is looked up from the top.
class Check {
 public:
  explicit Check(const json::Value& root) : root_(root) {}

  // Set by fail, and meaningful only after value has returned false.
  std::string error;

  // `at` is the JSON pointer of v, empty at the top. `depth` grows by one for each $ref followed
  // and each item or member entered.
  bool value(const json::Value& v, const json::Value& s, const std::string& at, int depth = 0) {
    // A $ref that leads back to itself uses up none of the value, so without this limit the
    // recursion would not end. Depth 64 is still checked, 65 is refused; a deeply nested value
    // meets the same limit.
    if (depth > 64) return fail(at, "the schema refers to itself too deeply");
    if (s.kind != K::Object) return fail(at, "the schema here is not an object");
    for (const json::Member& m : s.members) {
      if (std::find(std::begin(known_keywords), std::end(known_keywords), m.key) == std::end(known_keywords))
        return fail(at, "the schema uses \"" + m.key + "\", which this checker does not read");
    }
    if (v.kind == K::Object && !unique_members(v, at)) return false;
    // The target is checked in addition to the keywords beside $ref, not in place of them: the
    // value must satisfy both. The pointer stays the same, as it is still the same value.
    if (const json::Value* ref = s.find("$ref")) {
      const json::Value* target = resolve(ref->text);
      if (target == nullptr)
        return fail(at, "the schema refers to " + ref->text + ", which it does not define");
      if (!value(v, *target, at, depth + 1)) return false;
    }
    if (!type(v, s, at)) return false;
    if (const json::Value* c = s.find("const"); c != nullptr && !same(v, *c))
      return fail(
          at, "expected " + json::write(*c).substr(0, json::write(*c).size() - 1) + ", found " + shown(v));
    if (const json::Value* e = s.find("enum")) {
      // With the options "a" and "b", the string "c" is answered by the list of options, while the
      // number 3 gets "expected a string, found a number", named after the first option. An empty
      // list accepts no value.
      if (std::none_of(e->items.begin(), e->items.end(), [&](const json::Value& x) { return same(v, x); })) {
        // A value of another kind than every option is told so, as a wrong type is.
        if (std::none_of(e->items.begin(), e->items.end(),
                         [&](const json::Value& x) { return x.kind == v.kind; }))
          return fail(at, "expected " +
                              std::string(e->items.empty() ? "nothing" : kind_name(e->items.front())) +
                              ", found " + std::string(kind_name(v)));
        std::string options;
        for (const json::Value& x : e->items) options += (options.empty() ? "" : ", ") + shown(x);
        return fail(at, shown(v) + " is not one of " + options);
      }
    }
    // Keywords meant for another kind have no effect: minLength says nothing about a number, since
    // string is not called for one.
    if (v.kind == K::String && !string(v, s, at)) return false;
    if (v.kind == K::Array && !array(v, s, at, depth)) return false;
    if (v.kind == K::Object && !object(v, s, at, depth)) return false;
    return true;
  }

 private:
  // Returns false so that a check can end with `return fail(...)`. Callers hand that false on
  // without calling fail again, which keeps the message of the innermost place.
  bool fail(const std::string& at, std::string what) {
    error = (at.empty() ? "the top" : at) + ": " + std::move(what);
    return false;
  }

  static std::string shown(const json::Value& v) {
    if (v.kind == K::String) return quoted(v.text);
    if (v.kind == K::Number) return v.text;
    return std::string(kind_name(v));
  }

  // Finds only direct entries of the top's $defs: "#/$defs/arg" looks up "arg". Any other form of
  // reference gives null, which value reports as not defined. The rest of the reference is taken
  // as the name as it stands.
  const json::Value* resolve(std::string_view ref) const {
    constexpr std::string_view prefix = "#/$defs/";
    if (ref.substr(0, prefix.size()) != prefix) return nullptr;
    const json::Value* defs = root_.find("$defs");
    return defs == nullptr ? nullptr : defs->find(ref.substr(prefix.size()));
  }

  // The set holds views of the member names in v, so it must not outlive v.
  bool unique_members(const json::Value& v, const std::string& at) {
    std::map<std::string_view, bool> seen;
    for (const json::Member& m : v.members) {
      if (!seen.emplace(m.key, true).second) return fail(at + "/" + pointer_token(m.key), "given twice");
    }
    return true;
  }

  // What `type`, `minimum` and `maximum` together ask for, in words: "a whole number from 0 or
  // null".
  static std::string wanted(const json::Value& s) {
    const json::Value* t = s.find("type");
    std::vector<std::string_view> names;
    if (t != nullptr && t->kind == K::String) names.push_back(t->text);
    if (t != nullptr) {
      for (const json::Value& n : t->items) names.push_back(n.text);
    }
    std::string out;
    for (std::string_view n : names) {
      std::string one = n == "string"    ? "a string"
                        : n == "boolean" ? "a boolean"
                        : n == "array"   ? "an array"
                        : n == "object"  ? "an object"
                        : n == "null"    ? "null"
                        : n == "integer" ? "a whole number"
                                         : "a number";
      if (n == "integer" || n == "number") {
        if (const json::Value* min = s.find("minimum")) one += " from " + min->text;
        if (const json::Value* max = s.find("maximum")) one += " to " + max->text;
      }
      out += (out.empty() ? "" : " or ") + one;
    }
    return out;
  }

  bool type(const json::Value& v, const json::Value& s, const std::string& at) {
    const json::Value* t = s.find("type");
    // Without a `type` every kind fits. A `type` that is neither a string nor an array leaves this
    // false, so the value is refused.
    bool ok = t == nullptr;
    const auto fits = [&](std::string_view name) {
      return (name == "string" && v.kind == K::String) || (name == "boolean" && v.kind == K::Bool) ||
             (name == "array" && v.kind == K::Array) || (name == "object" && v.kind == K::Object) ||
             (name == "null" && v.kind == K::Null) || (name == "number" && v.kind == K::Number) ||
             (name == "integer" && is_integer(v));
    };
    if (t != nullptr && t->kind == K::String) ok = fits(t->text);
    if (t != nullptr && t->kind == K::Array)
      ok = std::any_of(t->items.begin(), t->items.end(), [&](const json::Value& n) { return fits(n.text); });
    // Bounds apply to numbers alone: with the types integer and null and a minimum of 0, null
    // passes without being compared.
    if (ok && v.kind == K::Number) {
      const json::Value* min = s.find("minimum");
      const json::Value* max = s.find("maximum");
      // An integer's digits are compared as written, so that no rounding lets one past a bound.
      ok = (min == nullptr || !below(v, *min)) && (max == nullptr || !below(*max, v));
    }
    return ok || fail(at, "expected " + wanted(s) + ", found " + std::string(kind_name(v)));
  }

  // a < b for two numbers; integers exactly, whatever their size.
  static bool below(const json::Value& a, const json::Value& b) {
    // Unless both are written as integers, the parsed numbers are compared.
    if (!is_integer(a) || !is_integer(b)) return a.number < b.number;
    const bool a_neg = a.text[0] == '-', b_neg = b.text[0] == '-';
    std::string_view x = std::string_view(a.text).substr(a_neg ? 1 : 0);
    std::string_view y = std::string_view(b.text).substr(b_neg ? 1 : 0);
    // Keeps the last digit, so "000" becomes "0" and not an empty text.
    const auto trim = [](std::string_view d) {
      while (d.size() > 1 && d[0] == '0') d.remove_prefix(1);
      return d;
    };
    x = trim(x);
    y = trim(y);
    // "-0" counts as zero, not as negative, so it is neither below nor above "0".
    const bool x_zero = x == "0", y_zero = y == "0";
    const bool a_negative = a_neg && !x_zero, b_negative = b_neg && !y_zero;
    if (a_negative != b_negative) return a_negative;
    // Without leading zeros the longer number is the larger, so 9 is below 10 by length; at equal
    // length the order of the texts is that of the numbers.
    const bool less = x.size() != y.size() ? x.size() < y.size() : x < y;
    const bool equal = x == y;
    // Between two negatives the order turns round: for -12 and -5 the digits "12" are not less
    // than "5" and not equal, so -12 is below -5.
    return a_negative ? !less && !equal : less;
  }

  bool string(const json::Value& v, const json::Value& s, const std::string& at) {
    if (const json::Value* min = s.find("minLength")) {
      std::size_t points = 0;
      // Counts code points by skipping UTF-8's continuation bytes, those of the form 10xxxxxx: "é"
      // is two bytes and counts as one.
      for (const char c : v.text) points += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
      if (static_cast<double>(points) < min->number)
        return fail(at, "expected a string of at least " + min->text + " character" +
                            (min->text == "1" ? "" : "s") + ", found " + quoted(v.text));
    }
    if (const json::Value* p = s.find("pattern")) {
      const std::optional<Pattern> pattern = Pattern::compile(p->text);
      // A pattern that cannot be compiled fails the check rather than passing it, as nothing would
      // be known of the text.
      if (!pattern)
        return fail(
            at, "the schema's pattern " + zarn::cmdline::json_string(p->text) + " is beyond this checker");
      if (!pattern->search(v.text))
        return fail(at, "expected a string matching " + zarn::cmdline::json_string(p->text) + ", found " +
                            quoted(v.text));
    }
    return true;
  }

  bool array(const json::Value& v, const json::Value& s, const std::string& at, int depth) {
    if (const json::Value* min = s.find("minItems");
        min != nullptr && static_cast<double>(v.items.size()) < min->number)
      return fail(
          at, "expected at least " + min->text + " item" + (min->text == "1" ? "" : "s") + ", found none");
    if (const json::Value* items = s.find("items")) {
      // Items are checked against their own schema before they are compared with each other, so a
      // malformed item is reported ahead of a repeated one.
      for (std::size_t i = 0; i < v.items.size(); ++i) {
        if (!value(v.items[i], *items, at + "/" + std::to_string(i), depth + 1)) return false;
      }
    }
    if (const json::Value* u = s.find("uniqueItems"); u != nullptr && u->boolean) {
      // Items are mostly strings: those are compared through a set, the rest pairwise.
      std::map<std::string_view, std::size_t> strings;
      for (std::size_t i = 0; i < v.items.size(); ++i) {
        const json::Value& item = v.items[i];
        if (item.kind == K::String) {
          // When the text is already there, emplace changes nothing and returns the earlier entry:
          // in ["a", "b", "a"] index 2 finds 0 as the first place.
          const auto [first, fresh] = strings.emplace(item.text, i);
          if (!fresh)
            return fail(at + "/" + std::to_string(i), quoted(item.text) + " is listed twice, first at " + at +
                                                          "/" + std::to_string(first->second));
          continue;
        }
        // Compares with all earlier items, so the cost grows with the square of the count for
        // items that are not strings. Earlier strings differ in kind and are dismissed at once.
        for (std::size_t k = 0; k < i; ++k) {
          if (same(v.items[k], item))
            return fail(at + "/" + std::to_string(i),
                        "listed twice, first at " + at + "/" + std::to_string(k));
        }
      }
    }
    return true;
  }

  bool object(const json::Value& v, const json::Value& s, const std::string& at, int depth) {
    const json::Value* properties = s.find("properties");
    const json::Value* additional = s.find("additionalProperties");
    for (const json::Member& m : v.members) {
      const json::Value* rule = properties == nullptr ? nullptr : properties->find(m.key);
      const std::string place = at + "/" + pointer_token(m.key);
      // With additionalProperties false, a member that properties does not name is refused;
      // without that keyword it passes unchecked.
      if (rule == nullptr && additional != nullptr && additional->kind == K::Bool && !additional->boolean)
        return fail(place, "a member this checker does not know, so it cannot tell what a change to it does");
      if (rule != nullptr && !value(m.value, *rule, place, depth + 1)) return false;
    }
    // Comes after the loop over the members, so a faulty member is reported before a missing one.
    if (const json::Value* required = s.find("required")) {
      for (const json::Value& key : required->items) {
        if (v.find(key.text) == nullptr) return fail(at, "no member " + zarn::cmdline::json_string(key.text));
      }
    }
    return true;
  }

  const json::Value& root_;
};

}  // namespace

// The schema serves both as the rules for the top value and as the place where each $ref is looked
// up, so it must be the whole document, not a part cut out of it.
std::string schema_error(const json::Value& schema, const json::Value& value) {
  Check check(schema);
  return check.value(value, schema, "") ? std::string() : std::move(check.error);
}

const json::Value& description_schema() {
  // Parsed on the first call and kept for the life of the program, so the returned reference stays
  // valid. If parsing failed the schema would be null, which value refuses as not an object: no
  // description would then pass unchecked.
  static const json::Value schema = [] {
    json::ParseResult parsed = json::parse(schema_text::commands_schema_json);
    return parsed.value ? std::move(*parsed.value) : json::Value::null();
  }();
  return schema;
}

}  // namespace zarn::gen::compat
