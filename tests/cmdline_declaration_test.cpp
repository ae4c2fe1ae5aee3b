// Declarations and their faults: what the grammar check reports for a hand-built command, what
// a record's declaration derives (argument settings from member types, subcommands, names) and
// the fault each single wrong setting in a declaration is reported as.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "zarn/cmdline/check.hpp"
#include "zarn/cmdline/record.hpp"

namespace declaration_test {

using cmdline::Fault;

void print(const Fault& f, std::ostream* os) {
  *os << "{\"" << f.what << "\", \"" << f.where << "\", \"" << f.command << "\"}";
}

struct Row {
  std::string_view name;
  Fault found;
  Fault expected;
};

void PrintTo(const Row& r, std::ostream* os) {
  *os << r.name << ": ";
  print(r.found, os);
}

void expect_fault(const Row& r) {
  EXPECT_EQ(r.found.what, r.expected.what) << r.name;
  EXPECT_EQ(r.found.where, r.expected.where) << r.name;
  EXPECT_EQ(r.found.command, r.expected.command) << r.name;
}

// -- the grammar check on hand-built commands --------------------------------------------------------

constexpr cmdline::Arg dup_id[] = {cmdline::flag("a", "a"), cmdline::flag("a", "b")};
constexpr cmdline::Arg dup_long[] = {cmdline::flag("a", "same"), cmdline::flag("b", "same")};
constexpr cmdline::Arg dup_short[] = {cmdline::flag("a", "a").short_option('s'),
                                      cmdline::flag("b", "b").short_option('s')};
constexpr cmdline::Arg help_long[] = {cmdline::flag("a", "help")};
constexpr cmdline::Arg help_short[] = {cmdline::flag("a", "a").short_option('h')};
constexpr cmdline::Arg required_after_optional[] = {cmdline::positional("a"),
                                                    cmdline::positional("b").required()};
constexpr cmdline::Arg trailing_not_last[] = {cmdline::positional("a").trailing(), cmdline::positional("b")};
constexpr cmdline::Arg bad_default[] = {cmdline::option("a", "a").u64().default_value("ten")};
constexpr cmdline::Arg unknown_conflict[] = {cmdline::flag("a", "a").conflicts_with("b")};
constexpr cmdline::Arg required_flag[] = {cmdline::flag("a", "a").required()};
constexpr cmdline::Arg positional_arg[] = {cmdline::positional("a")};

constexpr cmdline::Command leaf = cmdline::command("leaf", "");
constexpr cmdline::Command other = cmdline::command("other", "").alias("o");
constexpr cmdline::Command aliased_help = cmdline::command("aliased", "").alias("help");
constexpr cmdline::Command aliased_leaf = cmdline::command("aliased", "").alias("leaf");
constexpr cmdline::Command aliased_o = cmdline::command("aliased", "").alias("o");
constexpr cmdline::Command help_word = cmdline::command("help", "");
constexpr cmdline::Command versioned = cmdline::command("v", "").with_version("1");
constexpr const cmdline::Command* child[] = {&leaf};
constexpr const cmdline::Command* twice[] = {&leaf, &leaf};
constexpr const cmdline::Command* help_first[] = {&aliased_help, &leaf};
constexpr const cmdline::Command* help_later[] = {&leaf, &aliased_help};
constexpr const cmdline::Command* alias_is_name[] = {&leaf, &aliased_leaf};
constexpr cmdline::Command named_o = cmdline::command("o", "");
constexpr const cmdline::Command* name_is_alias[] = {&other, &named_o};
constexpr const cmdline::Command* shared_alias[] = {&other, &aliased_o};
constexpr const cmdline::Command* help_child[] = {&help_word};
constexpr const cmdline::Command* versioned_child[] = {&versioned};

constexpr cmdline::Command x = cmdline::command("x", "");

const Row check_rows[] = {
    {"duplicate id", cmdline::check(x.with_args(dup_id)), {"two arguments share an id", "a", "x"}},
    {"duplicate long name",
     cmdline::check(x.with_args(dup_long)),
     {"two options share a long name", "b", "x"}},
    {"duplicate short letter",
     cmdline::check(x.with_args(dup_short)),
     {"two options share a short letter", "b", "x"}},
    {"--help",
     cmdline::check(x.with_args(help_long)),
     {"a long name must be a word other than the built-in help and version", "a", "x"}},
    {"-h",
     cmdline::check(x.with_args(help_short)),
     {"a short letter must be an ASCII letter or digit other than the built-in -h and -V", "a", "x"}},
    {"required after optional",
     cmdline::check(x.with_args(required_after_optional)),
     {"a required positional cannot follow an optional one", "b", "x"}},
    {"trailing list not last",
     cmdline::check(x.with_args(trailing_not_last)),
     {"a trailing list must be the last positional argument", "b", "x"}},
    {"bad default",
     cmdline::check(x.with_args(bad_default)),
     {"a default value is not valid for its value type", "a", "x"}},
    {"unknown conflict",
     cmdline::check(x.with_args(unknown_conflict)),
     {"a conflict must name another argument or a group (at most max_conflicts)", "a", "x"}},
    {"required flag",
     cmdline::check(x.with_args(required_flag)),
     {"a flag cannot be required, defaulted or trailing", "a", "x"}},
    {"positionals and subcommands",
     cmdline::check(x.with_args(positional_arg).with_subcommands(child)),
     {"a command cannot take both positional values and subcommands", "x", "x"}},
    {"two subcommands, one word",
     cmdline::check(x.with_subcommands(twice)),
     {"two subcommands share a word", "leaf", "x"}},
    {"subcommand named help",
     cmdline::check(x.with_subcommands(help_child)),
     {"`help` is a built-in subcommand", "help", "x"}},
    {"first subcommand aliased help",
     cmdline::check(x.with_subcommands(help_first)),
     {"a subcommand cannot take the alias `help`, which is built in", "aliased", "x"}},
    {"later subcommand aliased help",
     cmdline::check(x.with_subcommands(help_later)),
     {"a subcommand cannot take the alias `help`, which is built in", "aliased", "x"}},
    {"alias repeats an earlier name",
     cmdline::check(x.with_subcommands(alias_is_name)),
     {"an alias repeats another subcommand's word", "leaf", "x"}},
    {"name repeats an earlier alias",
     cmdline::check(x.with_subcommands(name_is_alias)),
     {"an alias repeats another subcommand's word", "o", "x"}},
    {"shared alias",
     cmdline::check(x.with_subcommands(shared_alias)),
     {"two subcommands share an alias", "o", "x"}},
    {"version below the root",
     cmdline::check(x.with_subcommands(versioned_child)),
     {"only the root command has a version", "v", "v"}},
    {"required subcommand without any",
     cmdline::check(x.require_subcommand()),
     {"a command that requires a subcommand must have subcommands", "x", "x"}},
    {"bad command name",
     cmdline::check(cmdline::command("-x", "")),
     {"a command name must be a non-empty word not starting with '-'", "-x", "-x"}},
};

class GrammarCheck : public ::testing::TestWithParam<Row> {};
TEST_P(GrammarCheck, ReportsTheFaultWhereItIs) { expect_fault(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Faults, GrammarCheck, ::testing::ValuesIn(check_rows));

// -- what a declaration derives --------------------------------------------------------------------------

struct Leaf {
  std::string text;
  std::string named = "n";
  std::uint64_t big = 0;
  std::uint32_t small = 0;
  std::optional<std::uint64_t> maybe;
  std::optional<std::filesystem::path> file;
  bool on = false;
  std::vector<std::string> rest;
  static constexpr auto declaration() {
    return cmdline::record(
        cmdline::command("_leaf-word", ""), cmdline::option<&Leaf::text>("text", "text"),
        cmdline::option<&Leaf::named>("named", "named").default_value("n"),
        cmdline::option<&Leaf::big>("big", "big"), cmdline::option<&Leaf::small>("small", "small"),
        cmdline::option<&Leaf::maybe>("maybe", "maybe"), cmdline::option<&Leaf::file>("file", "file"),
        cmdline::flag<&Leaf::on>("on", "on"), cmdline::positional<&Leaf::rest>("rest"));
  }
};

struct Required {
  std::variant<Leaf> command;
  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("required", ""),
                           cmdline::subcommands<&Required::command>("command"));
  }
};

struct Optional {
  bool flag = false;
  std::optional<std::variant<Leaf, Required>> command;
  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("optional", ""), cmdline::flag<&Optional::flag>("flag", "flag"),
                           cmdline::subcommands<&Optional::command>("command"));
  }
};

struct Derived {
  cmdline::ValueType type;
  bool required;
  bool trailing;
};

TEST(Declaration, MemberTypesGiveValueTypeAndPresence) {
  const cmdline::Command& c = cmdline::command_of<Leaf>;
  ASSERT_EQ(c.args.size(), 8U);
  const Derived expected[] = {
      {cmdline::ValueType::Text, true, false},  {cmdline::ValueType::Text, false, false},
      {cmdline::ValueType::U64, true, false},   {cmdline::ValueType::U32, true, false},
      {cmdline::ValueType::U64, false, false},  {cmdline::ValueType::Path, false, false},
      {cmdline::ValueType::Flag, false, false}, {cmdline::ValueType::Text, false, true},
  };
  for (std::size_t i = 0; i < c.args.size(); ++i) {
    EXPECT_EQ(c.args[i].type, expected[i].type) << c.args[i].id;
    EXPECT_EQ(c.args[i].is_required, expected[i].required) << c.args[i].id;
    EXPECT_EQ(c.args[i].is_trailing, expected[i].trailing) << c.args[i].id;
  }
  EXPECT_TRUE(c.args[1].has_default);
  EXPECT_EQ(c.args[1].default_text, "n");
}

TEST(Declaration, AVariantFieldGivesTheSubcommandsInOrder) {
  const cmdline::Command& required = cmdline::command_of<Required>;
  ASSERT_EQ(required.subcommands.size(), 1U);
  EXPECT_EQ(required.subcommands[0], &cmdline::command_of<Leaf>);
  EXPECT_TRUE(required.subcommand_required);
  EXPECT_TRUE(required.args.empty());

  const cmdline::Command& optional = cmdline::command_of<Optional>;
  ASSERT_EQ(optional.subcommands.size(), 2U);
  EXPECT_EQ(optional.subcommands[1], &cmdline::command_of<Required>);
  EXPECT_FALSE(optional.subcommand_required);
  ASSERT_EQ(optional.args.size(), 1U);
  EXPECT_EQ(optional.args[0].id, "flag");
}

TEST(Declaration, ARecordIsNamedAfterItsCommandWord) {
  EXPECT_EQ(cmdline::variant_name<Leaf>, "LeafWord");
  EXPECT_EQ(cmdline::variant_name<Required>, "Required");
}

// Settings that the member's type refuses cannot be written.
template <auto P>
concept takes_default = requires {
  cmdline::positional<P>("x").default_value("1");
};
template <auto P>
concept can_be_option = requires {
  cmdline::option<P>("x", "x");
};
template <auto P>
concept can_be_flag = requires {
  cmdline::flag<P>("x", "x");
};
template <auto P>
concept can_be_positional = requires {
  cmdline::positional<P>("x");
};

static_assert(takes_default<&Leaf::text> && takes_default<&Leaf::big>);
static_assert(!takes_default<&Leaf::maybe> && !takes_default<&Leaf::rest>);
static_assert(!can_be_option<&Leaf::rest> && !can_be_option<&Leaf::on> && can_be_option<&Leaf::file>);
static_assert(can_be_flag<&Leaf::on> && !can_be_flag<&Leaf::text>);
static_assert(!can_be_positional<&Leaf::on> && !can_be_positional<&Required::command>);

// -- faults of a declaration, one wrong setting each
// ----------------------------------------------------------

struct MisspelledId {
  std::string name;
  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("r", ""), cmdline::positional<&MisspelledId::name>("nmae"));
  }
};

struct UnknownConflict {
  bool a = false;
  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("r", ""),
                           cmdline::flag<&UnknownConflict::a>("a", "a").conflicts_with("nothing"));
  }
};

struct RefusedDefault {
  std::uint32_t count = 0;
  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("r", ""),
                           cmdline::option<&RefusedDefault::count>("count", "count").default_value("-1"));
  }
};

struct SameLongName {
  bool a = false;
  bool b = false;
  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("r", ""), cmdline::flag<&SameLongName::a>("a", "same"),
                           cmdline::flag<&SameLongName::b>("b", "same"));
  }
};

struct SameShortLetter {
  bool a = false;
  std::optional<std::string> b;
  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("r", ""),
                           cmdline::flag<&SameShortLetter::a>("a", "a").short_option('m'),
                           cmdline::option<&SameShortLetter::b>("b", "b").short_option('m'));
  }
};

struct RequiredAfterOptional {
  std::optional<std::string> first;
  std::string second;
  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("r", ""),
                           cmdline::positional<&RequiredAfterOptional::first>("first"),
                           cmdline::positional<&RequiredAfterOptional::second>("second"));
  }
};

struct ListNotLast {
  std::vector<std::string> words;
  std::optional<std::string> last;
  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("r", ""), cmdline::positional<&ListNotLast::words>("words"),
                           cmdline::positional<&ListNotLast::last>("last"));
  }
};

struct HelpOption {
  bool help = false;
  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("r", ""), cmdline::flag<&HelpOption::help>("help", "help"));
  }
};

struct HelpAlias {
  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("assist", "").alias("help"));
  }
};

struct FirstAliasedHelp {
  std::variant<HelpAlias, Leaf> command;
  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("r", ""),
                           cmdline::subcommands<&FirstAliasedHelp::command>("command"));
  }
};

struct PositionalAndSubcommands {
  std::string id;
  std::variant<Leaf> command;
  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("r", ""),
                           cmdline::positional<&PositionalAndSubcommands::id>("id"),
                           cmdline::subcommands<&PositionalAndSubcommands::command>("command"));
  }
};

struct TwoSubcommandFields {
  std::variant<Leaf> one;
  std::optional<std::variant<Leaf>> two;
  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("r", ""), cmdline::subcommands<&TwoSubcommandFields::one>("one"),
                           cmdline::subcommands<&TwoSubcommandFields::two>("two"));
  }
};

constexpr cmdline::Arg extra_args[] = {cmdline::flag("extra", "extra")};
struct ArgsBesideFields {
  bool a = false;
  static constexpr auto declaration() {
    return cmdline::record(cmdline::command("r", "").with_args(extra_args),
                           cmdline::flag<&ArgsBesideFields::a>("a", "a"));
  }
};

const Row record_rows[] = {
    {"id unlike its member",
     cmdline::record_fault<MisspelledId>(),
     {"a field's id is not its member's name", "nmae", "r"}},
    {"conflict with an unknown id",
     cmdline::record_fault<UnknownConflict>(),
     {"a conflict must name another argument or a group (at most max_conflicts)", "a", "r"}},
    {"default the type refuses",
     cmdline::record_fault<RefusedDefault>(),
     {"a default value is not valid for its value type", "count", "r"}},
    {"duplicate option name",
     cmdline::record_fault<SameLongName>(),
     {"two options share a long name", "b", "r"}},
    {"duplicate short letter",
     cmdline::record_fault<SameShortLetter>(),
     {"two options share a short letter", "b", "r"}},
    {"required after optional",
     cmdline::record_fault<RequiredAfterOptional>(),
     {"a required positional cannot follow an optional one", "second", "r"}},
    {"list not last",
     cmdline::record_fault<ListNotLast>(),
     {"a trailing list must be the last positional argument", "last", "r"}},
    {"option named help",
     cmdline::record_fault<HelpOption>(),
     {"a long name must be a word other than the built-in help and version", "help", "r"}},
    {"subcommand aliased help",
     cmdline::record_fault<FirstAliasedHelp>(),
     {"a subcommand cannot take the alias `help`, which is built in", "assist", "r"}},
    {"positional beside subcommands",
     cmdline::record_fault<PositionalAndSubcommands>(),
     {"a command cannot take both positional values and subcommands", "r", "r"}},
    {"two subcommand fields",
     cmdline::record_fault<TwoSubcommandFields>(),
     {"a record has more than one subcommand field", "", "r"}},
    {"arguments beside the fields",
     cmdline::record_fault<ArgsBesideFields>(),
     {"a record's command takes its arguments and subcommands from the fields", "", "r"}},
};

class RecordDeclaration : public ::testing::TestWithParam<Row> {};
TEST_P(RecordDeclaration, ReportsTheFaultOfOneWrongSetting) { expect_fault(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Faults, RecordDeclaration, ::testing::ValuesIn(record_rows));

// The text a compiler shows for a fault.
TEST(FaultText, NamesTheFaultTheArgumentAndTheCommand) {
  EXPECT_STREQ(cmdline::detail::fault_text(cmdline::record_fault<SameShortLetter>()).text,
               "two options share a short letter: `b` in command `r`");
  EXPECT_STREQ(cmdline::detail::fault_text(Fault{}).text, "");
}

}  // namespace declaration_test
