#include "zarn/cmdline/json.hpp"

#include "zarn/cmdline/describe.hpp"
#include "zarn/cmdline/help.hpp"
#include "zarn/cmdline/listing.hpp"
#include "zarn/cmdline/spelling.hpp"
#include "zarn/cmdline/text.hpp"

namespace zarn::cmdline {

std::string json_kind_name(ErrorKind kind) {
  std::string name(kind_name(kind));
  for (char& c : name) c = c == '-' ? '_' : c;
  return name;
}

}  // namespace zarn::cmdline

namespace zarn::cmdline::detail {

void json_fields(std::string& out, std::string_view name, std::span<const FieldWriter> fields,
                 const void* const* members, JsonWriter* path, std::string_view word) {
  if (path != nullptr) path->text(word);
  // The one place that writes JSON beside the writer: a record is most of what a parse writes,
  // and the writer's separators cost it about half again over its dump (measured with
  // parse_bench's json/ against dump/). Names and ids are identifiers, which JSON takes as they
  // are; each value is written by its member type's writer (cmdline/binding.hpp), texts through
  // the one escaper.
  out += "{\"record\":\"";
  out += name;
  out += "\",\"fields\":{";
  for (std::size_t i = 0; i < fields.size(); ++i) {
    out += i == 0 ? "\"" : ",\"";
    out += fields[i].id;
    out += "\":";
    fields[i].write(out, members[i], path);
  }
  out += "}}";
}

namespace {

// "zarn live start" as ["zarn","live","start"].
void path_words(JsonWriter& out, std::string_view path) {
  out.begin('[');
  while (!path.empty()) {
    const std::size_t space = path.find(' ');
    out.text(path.substr(0, space));
    path.remove_prefix(space == std::string_view::npos ? path.size() : space + 1);
  }
  out.end(']');
}

void texts(JsonWriter& out, const std::vector<std::string>& items) {
  out.begin('[');
  for (const std::string& item : items) out.text(item);
  out.end(']');
}

}  // namespace

std::string error_json(const Error& e, const RenderOptions& options, std::span<const RecordEntry> records) {
  const std::string path = e.grammar_path(records[0].command->name);
  const std::string_view record = record_name(records, e.command());
  const RenderOptions plain{false, options.width};
  std::string line;
  JsonWriter out(line);
  out.begin('{').key("format").number(json_format);
  const Command& command = e.command();
  switch (e.kind()) {
    case ErrorKind::DisplayVersion:
      out.key("type").text("version").key("program").text(command.name).key("version").text(command.version);
      break;
    case ErrorKind::DisplayHelp:
      out.key("type").text("help").key("path");
      path_words(out, path);
      out.key("command");
      describe_command(out, command, path, record);
      // What a reader goes on to, without a call for each: the commands below by word and about,
      // and at the root where the whole description lies, under the installation's prefix.
      out.key("children").begin('[');
      Listing(command).commands([&](const Command& sub) {
        out.begin('{').key("word").text(sub.name).key("about").text(
            sub.about.substr(0, sub.about.find('\n')));
        out.end('}');
      });
      out.end(']');
      if (&command == records[0].command) {
        std::string where = "share/";
        where += command.name;
        where += "/commands.json";
        out.key("description").text(where);
      }
      break;
    default: {
      const std::string kind = json_kind_name(e.kind());
      const std::string message = e.message();
      const std::optional<std::size_t> index = e.word_index();
      const std::string_view word = e.offending_word();
      const std::string argument = e.argument();
      const std::string rendered = e.render(plain);
      out.key("type").text("error").key("kind").text(kind).key("code").text(code_name(e.code()));
      out.key("message").text(std::string_view(message).substr(0, message.find('\n')));
      out.key("word");
      if (index || !word.empty())
        out.text(word);
      else
        out.literal("null");
      out.key("index");
      if (index)
        out.number(*index);
      else
        out.literal("null");
      out.key("path");
      path_words(out, path);
      out.key("argument").text_or_null(argument);
      out.key("argument_id").text_or_null(e.argument_id());
      out.key("other");
      if (const Arg* other = e.other_arg()) {
        out.begin('{').key("argument").text(arg_spec(*other)).key("argument_id").text(other->id).key("index");
        if (const std::optional<std::size_t> at = e.other_index())
          out.number(*at);
        else
          out.literal("null");
        out.end('}');
      } else {
        out.literal("null");
      }
      out.key("missing");
      texts(out, e.kind() == ErrorKind::MissingRequiredArgument ? e.items() : std::vector<std::string>());
      out.key("missing_ids");
      texts(out, e.missing_ids());
      out.key("suggestions");
      texts(out, e.suggestions());
      // The tips of the text form, a line each: "a similar subcommand exists: 'send'".
      out.key("tips").begin('[');
      for (const std::string& tip : e.tips()) out.text(tip);
      out.end(']');
      out.key("fixes").begin('[');
      for (const Fix& f : e.fixes()) {
        out.begin('{').key("applicability").text(applicability_name(f.applicability)).key("edits").begin('[');
        for (const Edit& edit : f.edits) {
          out.begin('{').key("op").text(op_name(edit.op)).key("index").number(edit.index);
          if (edit.op != Edit::Op::Remove) out.key("text").text(edit.text);
          out.end('}');
        }
        out.end(']').end('}');
      }
      out.end(']');
      out.key("usage").text(usage(command, e.command_path(), plain));
      out.key("rendered").text(rendered);
      out.key("command");
      if (e.kind() == ErrorKind::DisplayHelpOnMissing)
        describe_command(out, command, path, record);
      else
        out.literal("null");
    }
  }
  out.end('}');
  line += '\n';
  return line;
}

}  // namespace zarn::cmdline::detail
