// The generator as a program: every file it writes for a grammar, written all or none, and the
// one line that says why when a file cannot be written.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zarn/cmdline/complete_shell.hpp"
#include "zarn/cmdline/text.hpp"
#include "zarn/gen/docs.hpp"
#include "zarn/gen/json.hpp"

namespace zarn::gen::docs {

namespace {

// A text for standard error: a file name or the program's, in its debug form, so that no byte of
// it acts on the terminal.
std::string shown(std::string_view text) {
  std::string out;
  zarn::cmdline::append_escaped(out, text, false);
  return out;
}

// One line on standard error naming the program, the file and the reason.
void report(std::string_view program, const std::filesystem::path& file, std::string_view reason) {
  std::fprintf(stderr, "%s: cannot write %s: %s\n", shown(program).c_str(), shown(file.string()).c_str(),
               shown(reason).c_str());
}

// Writes all of `text` to `fd`, or says why not.
bool write_all(int fd, std::string_view text, int& error) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool write_files(std::string_view program, std::span<const Output> outputs) {
  // Each file is written whole beside its target and synced, then all are renamed over their
  // targets: a failure before the renames (a full disk, a folder that cannot be written) leaves
  // every target as it was. A target that exists and is no regular file (a terminal, a pipe,
  // /dev/stdout) is written in place, since renaming would replace the device itself.
  std::vector<std::filesystem::path> staged(outputs.size());
  const auto discard = [&] {
    for (const std::filesystem::path& p : staged) {
      if (!p.empty()) ::unlink(p.c_str());
    }
  };
  // A target that is a symbolic link to a regular file is replaced where the link leads, and the
  // link kept.
  std::vector<std::filesystem::path> targets;
  for (const Output& o : outputs) {
    std::error_code ec;
    const bool link = std::filesystem::is_symlink(o.file, ec) && std::filesystem::is_regular_file(o.file, ec);
    const std::filesystem::path real = link ? std::filesystem::weakly_canonical(o.file, ec) : o.file;
    targets.push_back(link && !ec ? real : o.file);
  }
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const std::filesystem::path& file = targets[i];
    std::error_code ec;
    if (file.has_parent_path()) {
      std::filesystem::create_directories(file.parent_path(), ec);
      if (ec) {
        discard();
        report(program, file, ec.message());
        return false;
      }
    }
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    const bool in_place = std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
    std::filesystem::path target = file;
    int fd = -1;
    if (in_place) {
      fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    } else {
      // Hidden beside the target, so that the rename stays within one file system.
      target = file.parent_path() / ("." + file.filename().string() + ".tmp" + std::to_string(::getpid()));
      fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }
    int error = 0;
    if (fd < 0) {
      error = errno;
    } else {
      if (!in_place) staged[i] = target;
      const bool written = write_all(fd, outputs[i].text, error);
      // A file written in place may be a terminal or a pipe, which cannot be synced.
      if (written && !in_place && ::fsync(fd) != 0) error = errno;
      if (::close(fd) != 0 && error == 0) error = errno;
    }
    if (error != 0) {
      discard();
      report(program, file, std::strerror(error));
      return false;
    }
  }
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (staged[i].empty()) continue;
    if (::rename(staged[i].c_str(), targets[i].c_str()) != 0) {
      const int error = errno;
      discard();
      report(program, targets[i], std::strerror(error));
      return false;
    }
    staged[i].clear();
  }
  return true;
}

namespace {

// `text` with each `{datadir}` replaced by `folder`.
std::string with_folder(std::string_view text, std::string_view folder) {
  constexpr std::string_view mark = "{datadir}";
  std::string out;
  for (std::size_t at = text.find(mark); at != std::string_view::npos; at = text.find(mark)) {
    out.append(text.substr(0, at)).append(folder);
    text.remove_prefix(at + mark.size());
  }
  return out.append(text);
}

// The notes with `{datadir}` replaced, holding views of `texts`.
ProgramNotes notes_for(const ProgramNotes& notes, std::string_view folder, std::deque<std::string>& texts) {
  const auto each = [&](const std::vector<Note>& items) {
    std::vector<Note> out;
    for (const Note& n : items) {
      texts.push_back(with_folder(n.term, folder));
      const std::string_view term = texts.back();
      texts.push_back(with_folder(n.text, folder));
      out.push_back(Note{term, texts.back()});
    }
    return out;
  };
  return ProgramNotes{each(notes.exit_status), each(notes.environment), each(notes.files)};
}

}  // namespace

int generator_main(const zarn::cmdline::Command& root, int argc, const char* const* argv,
                   std::span<const zarn::cmdline::RecordEntry> records, const ProgramNotes& given_notes) {
  const std::string_view invoked = argc > 0 && argv[0] != nullptr ? argv[0] : "generator";
  const std::string program = std::filesystem::path(invoked).filename().string();
  std::vector<std::string_view> args(argv + 1, argv + argc);
  // Where the description is installed, DATADIR/NAME, which a note names as {datadir}.
  std::string datadir = "/usr/local/share";
  constexpr std::string_view datadir_option = "--datadir=";
  if (!args.empty() && args.back().starts_with(datadir_option)) {
    datadir = std::string(args.back().substr(datadir_option.size()));
    args.pop_back();
  }
  std::deque<std::string> texts;
  const ProgramNotes notes = notes_for(given_notes, datadir + "/" + std::string(root.name), texts);

  const std::string description = json_description(root, records, notes);
  const std::optional<json::Value> described = json::parse(description).value;
  if (!described) {
    std::fprintf(stderr, "%s: the description of the grammar is no JSON\n", shown(program).c_str());
    return 1;
  }
  const std::string name(root.name);
  std::vector<Output> outputs;
  // The files a project checks in, which say what its command line is.
  const auto checked_in = [&](const std::filesystem::path& dir) {
    outputs.push_back({dir / "commands.md", markdown_reference(root)});
    outputs.push_back({dir / "commands.json", description});
    outputs.push_back({dir / "commands.tools.json", tool_list(*described)});
    outputs.push_back({dir / "commands.opencli.json", opencli(*described)});
  };
  if (args.size() == 2 && args[0] == "reference") {
    outputs.push_back({args[1], markdown_reference(root)});
  } else if (args.size() == 2 && args[0] == "description") {
    outputs.push_back({args[1], description});
  } else if (args.size() == 2 && args[0] == "tools") {
    outputs.push_back({args[1], tool_list(*described)});
  } else if (args.size() == 2 && args[0] == "opencli") {
    outputs.push_back({args[1], opencli(*described)});
  } else if (args.size() == 2 && args[0] == "docs") {
    checked_in(args[1]);
  } else if (args.size() == 3 && args[0] == "all") {
    const std::filesystem::path dir(args[1]);
    checked_in(dir);
    for (Page& p : tool_schemas(*described))
      outputs.push_back({dir / "tools" / (p.name + ".schema.json"), std::move(p.text)});
    for (Page& p : man_pages(root, args[2], notes))
      outputs.push_back({dir / "share/man/man1" / (p.name + ".1"), std::move(p.text)});
    outputs.push_back({dir / "fuzz" / (name + ".dict"), fuzz_dictionary(root)});
    outputs.push_back(
        {dir / "share/bash-completion/completions" / name, zarn::cmdline::registration_script(root, "bash")});
    outputs.push_back({dir / "share/zsh/vendor-completions" / ("_" + name),
                       zarn::cmdline::registration_script(root, "zsh")});
    outputs.push_back({dir / "share/fish/vendor_completions.d" / (name + ".fish"),
                       zarn::cmdline::registration_script(root, "fish")});
    outputs.push_back(
        {dir / "share/elvish/lib" / (name + ".elv"), zarn::cmdline::registration_script(root, "elvish")});
  } else {
    std::fprintf(stderr,
                 "usage: %s all DIR DATE | docs DIR | reference FILE | description FILE | tools FILE | "
                 "opencli FILE, then --datadir=DATADIR if need be\n",
                 shown(invoked).c_str());
    return 2;
  }
  return write_files(program, outputs) ? 0 : 1;
}

}  // namespace zarn::gen::docs
