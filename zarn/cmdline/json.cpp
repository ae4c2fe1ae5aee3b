#include "zarn/cmdline/json.hpp"

#include "zarn/cmdline/describe.hpp"
#include "zarn/cmdline/help.hpp"

namespace zarn::cmdline::detail {

namespace {

// "zarn live start" as ["zarn","live","start"].
void path_words(JsonText& out, std::string_view path) {
  out.begin('[');
  while (!path.empty()) {
    const std::size_t space = path.find(' ');
    out.text(path.substr(0, space));
    path.remove_prefix(space == std::string_view::npos ? path.size() : space + 1);
  }
  out.end(']');
}

void texts(JsonText& out, const std::vector<std::string>& items) {
  out.begin('[');
  for (const std::string& item : items) out.text(item);
  out.end(']');
}

}  // namespace

std::string error_json(const Error& e, const RenderOptions& options, std::string_view path,
                       std::string_view record) {
  const RenderOptions plain{false, options.width};
  std::string line;
  JsonText out(line, -1);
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
      break;
    default: {
      std::string kind(kind_name(e.kind()));
      for (char& c : kind) c = c == '-' ? '_' : c;
      const std::string message = e.message();
      const std::optional<std::size_t> index = e.word_index();
      const std::string_view word = e.offending_word();
      const std::string argument = e.argument();
      out.key("type").text("error").key("kind").text(kind);
      out.key("message").text(std::string_view(message).substr(0, message.find('\n')));
      out.key("word");
      if (index || !word.empty())
        out.text(word);
      else
        out.literal("null");
      out.key("index");
      if (index)
        out.number(static_cast<long long>(*index));
      else
        out.literal("null");
      out.key("path");
      path_words(out, path);
      out.key("argument").text_or_null(argument);
      out.key("missing");
      texts(out, e.kind() == ErrorKind::MissingRequiredArgument ? e.items() : std::vector<std::string>());
      out.key("suggestions");
      texts(out, e.suggestions());
      out.key("tips");
      texts(out, e.tips());
      out.key("usage").text(usage(command, e.command_path(), plain));
      out.key("rendered").text(e.render(plain));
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
