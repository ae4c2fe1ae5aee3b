#include "zarn/cmdline/describe.hpp"

#include "zarn/cmdline/listing.hpp"
#include "zarn/cmdline/spelling.hpp"
#include "zarn/cmdline/text.hpp"

namespace zarn::cmdline {

void describe_arg(JsonWriter& out, const Command& c, const Arg& a, std::optional<std::size_t> position) {
  const ArgFacts facts(c, a);
  out.begin('{');
  out.key("id").text(a.id);
  out.key("position");
  if (position)
    out.number(*position);
  else
    out.literal("null");
  out.key("long").text_or_null(a.long_name);
  out.key("short").text_or_null(std::string_view(&a.short_name, a.short_name == '\0' ? 0 : 1));
  out.key("value_name");
  if (a.is_flag())
    out.literal("null");
  else
    out.text(value_name_of(a));
  // A kind of the program's own is "custom", named by its id, with the words that say what it takes:
  // a reader of the description knows every other type, but not what the program reads there.
  if (a.type == ValueType::Custom) {
    out.key("type").text("custom");
    out.key("kind").text(facts.kind().id);
    out.key("accepts").text(facts.kind().accepts);
  } else {
    out.key("type").text(facts.kind().id);
  }
  out.key("trailing_list").boolean(a.is_trailing);
  // Only a list that stops at options has the member: a description without it reads as before.
  if (a.is_trailing && !a.takes_rest) out.key("stops_at_options").boolean(true);
  out.key("required").boolean(a.is_required);
  out.key("default");
  if (facts.has_default())
    out.text(facts.default_text());
  else
    out.literal("null");
  out.key("conflicts").begin('[');
  facts.declared_conflicts([&](std::string_view id) { out.text(id); });
  out.end(']');
  // Only an argument with choices has the member, so that a description without any reads as before.
  if (!facts.choices().empty()) {
    out.key("choices").begin('[');
    for (std::string_view choice : facts.choices()) out.text(choice);
    out.end(']');
  }
  // Only a global option has the member.
  if (facts.global()) out.key("global").boolean(true);
  // Only an option that may be given again, or a flag that counts, has the member.
  if (facts.repeats()) out.key(a.is_flag() ? "counts" : "repeats").boolean(true);
  // A flag that counts has the largest count a call may give it.
  if (a.counts()) out.key("count_max").number(a.count_max());
  // Only a number with a declared range, or an argument with an environment variable, has the
  // member.
  if (facts.has_range()) {
    out.key("range").begin('{');
    out.key("min").literal(spell_bound(a, false));
    out.key("max").literal(spell_bound(a, true));
    out.end('}');
  }
  if (!facts.env().empty()) out.key("env").text(facts.env());
  out.key("path").boolean(facts.kind().storage == Storage::Path);
  out.key("help").text(a.help_text);
  out.key("hidden").boolean(facts.hidden());
  out.end('}');
}

void describe_arg(JsonWriter& out, const Arg& a, std::optional<std::size_t> position) {
  static constexpr Command no_command{};
  describe_arg(out, no_command, a, position);
}

void describe_command(JsonWriter& out, const Command& c, std::string_view path, std::string_view record) {
  out.begin('{');
  out.key("path").text(path);
  out.key("word").text(c.name);
  out.key("about").text(c.about);
  out.key("hidden").boolean(c.hidden);
  out.key("aliases").begin('[');
  for (std::string_view word : c.aliases) {
    // Every alias the engine knows is hidden: accepted, never listed.
    if (!word.empty()) out.begin('{').key("word").text(word).key("hidden").boolean(true).end('}');
  }
  out.end(']');
  out.key("record").text_or_null(record);
  out.key("version").text_or_null(c.version);
  out.key("subcommand_required").boolean(c.subcommand_required);
  out.key("help_on_empty").boolean(c.help_on_empty);
  out.key("subcommands").begin('[');
  for (const Command* sub : c.subcommands) out.text(sub->name);
  out.end(']');
  out.key("groups").begin('[');
  for (const Group& g : c.groups) {
    out.begin('{').key("name").text(g.name).key("members").begin('[');
    for (std::string_view id : g.members) out.text(id);
    out.end(']').key("required").boolean(g.required).key("multiple").boolean(g.multiple).end('}');
  }
  out.end(']');
  out.key("arguments").begin('[');
  std::size_t position = 0;
  for (const Arg& a : c.args)
    describe_arg(out, c, a, a.is_positional() ? std::optional(position++) : std::nullopt);
  out.end(']');
  out.end('}');
}

}  // namespace zarn::cmdline
