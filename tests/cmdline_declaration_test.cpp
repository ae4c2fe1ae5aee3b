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

using zarn::cmdline::Fault;

// Writes the members in the order in which the tables list them, `named` last, so a printed fault
// can be compared with a row directly.
void print(const Fault& f, std::ostream* os) {
  *os << "{\"" << f.what << "\", \"" << f.where << "\", \"" << f.command << "\", \"" << f.named << "\"}";
}

// One expected fault. `found` is computed while the table is built, so the test itself only
// compares two values.
struct Row {
  std::string_view name;
  Fault found;
  Fault expected;
};

// Shows only the fault that was found; the expected one appears in the failures of `expect_fault`,
// member by member.
void PrintTo(const Row& r, std::ostream* os) {
  *os << r.name << ": ";
  print(r.found, os);
}

// Uses EXPECT throughout, so one run reports each member that differs. A row that leaves out
// `named` expects it as it is in a default `Fault`, which means a fault that names an id by
// surprise is caught as well.
void expect_fault(const Row& r) {
  EXPECT_EQ(r.found.what, r.expected.what) << r.name;
  EXPECT_EQ(r.found.where, r.expected.where) << r.name;
  EXPECT_EQ(r.found.command, r.expected.command) << r.name;
  EXPECT_EQ(r.found.named, r.expected.named) << r.name;
}

// -- the grammar check on hand-built commands --------------------------------------------------------

constexpr zarn::cmdline::Arg dup_id[] = {zarn::cmdline::flag("a", "a"), zarn::cmdline::flag("a", "b")};
// The first word given to `flag` is the id and the second the long name. The ids differ here, so
// only the long name clashes; the arrays below likewise hold one wrong setting each, so that the
// reported fault does not depend on which rule is checked first.
constexpr zarn::cmdline::Arg dup_long[] = {zarn::cmdline::flag("a", "same"),
                                           zarn::cmdline::flag("b", "same")};
constexpr zarn::cmdline::Arg dup_short[] = {zarn::cmdline::flag("a", "a").short_option('s'),
                                            zarn::cmdline::flag("b", "b").short_option('s')};
constexpr zarn::cmdline::Arg help_long[] = {zarn::cmdline::flag("a", "help")};
constexpr zarn::cmdline::Arg help_short[] = {zarn::cmdline::flag("a", "a").short_option('h')};
// A hand-built positional is optional until `required()` is called, so `a` is the optional one and
// `b` the required one after it.
constexpr zarn::cmdline::Arg required_after_optional[] = {zarn::cmdline::positional("a"),
                                                          zarn::cmdline::positional("b").required()};
constexpr zarn::cmdline::Arg trailing_not_last[] = {zarn::cmdline::positional("a").trailing(),
                                                    zarn::cmdline::positional("b")};
// "ten" is text but not a decimal number, so it cannot be the default of a `u64` option.
constexpr zarn::cmdline::Arg bad_default[] = {zarn::cmdline::option("a", "a").u64().default_value("ten")};
// The command has no argument or group called `b`, so the conflict points at nothing.
constexpr zarn::cmdline::Arg unknown_conflict[] = {zarn::cmdline::flag("a", "a").conflicts_with("b")};
constexpr zarn::cmdline::Arg self_conflict[] = {zarn::cmdline::flag("a", "a").conflicts_with("a")};
// Five conflicts are taken to be over `max_conflicts`; if the limit is raised to five or more,
// this needs more calls. `b` is a real argument, so that the count is the only thing wrong.
constexpr zarn::cmdline::Arg too_many_conflicts[] = {zarn::cmdline::flag("a", "a")
                                                         .conflicts_with("b")
                                                         .conflicts_with("b")
                                                         .conflicts_with("b")
                                                         .conflicts_with("b")
                                                         .conflicts_with("b"),
                                                     zarn::cmdline::flag("b", "b")};
constexpr zarn::cmdline::Arg one_flag[] = {zarn::cmdline::flag("a", "a")};
// `a` exists in `one_flag` and `c` does not, so the fault must name `c` and not simply the first
// member.
constexpr std::string_view grouped[] = {"a", "c"};
constexpr zarn::cmdline::Group unknown_member[] = {{"g", grouped}};
constexpr zarn::cmdline::Arg required_flag[] = {zarn::cmdline::flag("a", "a").required()};
constexpr zarn::cmdline::Arg positional_arg[] = {zarn::cmdline::positional("a")};

// These commands are at namespace scope because the arrays below store their addresses, and a
// constexpr pointer needs an object with static storage.
constexpr zarn::cmdline::Command leaf = zarn::cmdline::command("leaf", "");
constexpr zarn::cmdline::Command other = zarn::cmdline::command("other", "").alias("o");
constexpr zarn::cmdline::Command aliased_help = zarn::cmdline::command("aliased", "").alias("help");
constexpr zarn::cmdline::Command aliased_leaf = zarn::cmdline::command("aliased", "").alias("leaf");
constexpr zarn::cmdline::Command aliased_o = zarn::cmdline::command("aliased", "").alias("o");
constexpr zarn::cmdline::Command help_word = zarn::cmdline::command("help", "");
constexpr zarn::cmdline::Command versioned = zarn::cmdline::command("v", "").with_version("1");
constexpr const zarn::cmdline::Command* child[] = {&leaf};
// The same command listed twice is the simplest way to give two subcommands one name.
constexpr const zarn::cmdline::Command* twice[] = {&leaf, &leaf};
// The alias `help` is tried in the first place here and after another subcommand in `help_later`,
// so a check that only compares a subcommand with the ones before it would not pass both.
constexpr const zarn::cmdline::Command* help_first[] = {&aliased_help, &leaf};
constexpr const zarn::cmdline::Command* help_later[] = {&leaf, &aliased_help};
// The later alias `leaf` repeats the earlier name. `name_is_alias` turns this round, with the
// later name `o` repeating the earlier alias, and both rows expect the same message with the
// repeated word as the place.
constexpr const zarn::cmdline::Command* alias_is_name[] = {&leaf, &aliased_leaf};
constexpr zarn::cmdline::Command named_o = zarn::cmdline::command("o", "");
constexpr const zarn::cmdline::Command* name_is_alias[] = {&other, &named_o};
// Here neither name is involved: `other` and `aliased` differ, and only the alias `o` is common to
// both, which has a message of its own.
constexpr const zarn::cmdline::Command* shared_alias[] = {&other, &aliased_o};
constexpr const zarn::cmdline::Command* help_child[] = {&help_word};
constexpr const zarn::cmdline::Command* versioned_child[] = {&versioned};

// The common starting point of the rows. It is constexpr, so the `with_` calls cannot alter it and
// each row begins from the same empty command.
constexpr zarn::cmdline::Command x = zarn::cmdline::command("x", "");

// The expected members are the message, the place, the command and, where a setting refers to
// another id, that id. A fault of the command itself gives its name as the place too, as in `x`,
// `x`. The version row expects `v` as the command although `x` is what is checked, so the check
// has to go down into subcommands and report the one at fault.
const Row check_rows[] = {
    {"duplicate id", zarn::cmdline::check(x.with_args(dup_id)), {"two arguments share an id", "a", "x"}},
    {"duplicate long name",
     zarn::cmdline::check(x.with_args(dup_long)),
     {"two options share a long name", "b", "x"}},
    {"duplicate short letter",
     zarn::cmdline::check(x.with_args(dup_short)),
     {"two options share a short letter", "b", "x"}},
    {"--help",
     zarn::cmdline::check(x.with_args(help_long)),
     {"a long name must be a word other than the built-in help and version", "a", "x"}},
    {"-h",
     zarn::cmdline::check(x.with_args(help_short)),
     {"a short letter must be an ASCII letter or digit other than the built-in -h and -V", "a", "x"}},
    {"required after optional",
     zarn::cmdline::check(x.with_args(required_after_optional)),
     {"a required positional cannot follow an optional one", "b", "x"}},
    {"trailing list not last",
     zarn::cmdline::check(x.with_args(trailing_not_last)),
     {"a trailing list must be the last positional argument", "b", "x"}},
    {"bad default",
     zarn::cmdline::check(x.with_args(bad_default)),
     {"a default value is not valid for its value type", "a", "x"}},
    {"unknown conflict",
     zarn::cmdline::check(x.with_args(unknown_conflict)),
     {"a conflict must name another argument or a group of its command", "a", "x", "b"}},
    {"conflict with itself",
     zarn::cmdline::check(x.with_args(self_conflict)),
     {"a conflict must name another argument or a group of its command", "a", "x", "a"}},
    {"too many conflicts",
     zarn::cmdline::check(x.with_args(too_many_conflicts)),
     {"an argument has more than max_conflicts conflicts", "a", "x"}},
    {"unknown group member",
     zarn::cmdline::check(x.with_args(one_flag).with_groups(unknown_member)),
     {"a group member must be an argument of its command", "g", "x", "c"}},
    {"required flag",
     zarn::cmdline::check(x.with_args(required_flag)),
     {"a flag cannot be required, defaulted or trailing", "a", "x"}},
    {"positionals and subcommands",
     zarn::cmdline::check(x.with_args(positional_arg).with_subcommands(child)),
     {"a command cannot take both positional values and subcommands", "x", "x"}},
    {"two subcommands, one word",
     zarn::cmdline::check(x.with_subcommands(twice)),
     {"two subcommands share a word", "leaf", "x"}},
    {"subcommand named help",
     zarn::cmdline::check(x.with_subcommands(help_child)),
     {"`help` is a built-in subcommand", "help", "x"}},
    {"first subcommand aliased help",
     zarn::cmdline::check(x.with_subcommands(help_first)),
     {"a subcommand cannot take the alias `help`, which is built in", "aliased", "x"}},
    {"later subcommand aliased help",
     zarn::cmdline::check(x.with_subcommands(help_later)),
     {"a subcommand cannot take the alias `help`, which is built in", "aliased", "x"}},
    {"alias repeats an earlier name",
     zarn::cmdline::check(x.with_subcommands(alias_is_name)),
     {"an alias repeats another subcommand's word", "leaf", "x"}},
    {"name repeats an earlier alias",
     zarn::cmdline::check(x.with_subcommands(name_is_alias)),
     {"an alias repeats another subcommand's word", "o", "x"}},
    {"shared alias",
     zarn::cmdline::check(x.with_subcommands(shared_alias)),
     {"two subcommands share an alias", "o", "x"}},
    {"version below the root",
     zarn::cmdline::check(x.with_subcommands(versioned_child)),
     {"only the root command has a version", "v", "v"}},
    {"required subcommand without any",
     zarn::cmdline::check(x.require_subcommand()),
     {"a command that requires a subcommand must have subcommands", "x", "x"}},
    {"bad command name",
     zarn::cmdline::check(zarn::cmdline::command("-x", "")),
     {"a command name must be a non-empty word not starting with '-'", "-x", "-x"}},
};

// The rows become separate tests, so one wrong fault does not hide the next. No name generator is
// given, so the tests are numbered and the row's own name comes from `PrintTo` and the failure
// messages.
class GrammarCheck : public ::testing::TestWithParam<Row> {};
TEST_P(GrammarCheck, ReportsTheFaultWhereItIs) { expect_fault(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Faults, GrammarCheck, ::testing::ValuesIn(check_rows));

// -- what a declaration derives --------------------------------------------------------------------------

struct Leaf {
  // A plain member with no default in the declaration becomes a required argument.
  std::string text;
  // What makes this one optional is `default_value("n")` in the declaration, not the initializer:
  // `big` has `= 0` and is still expected to be required.
  std::string named = "n";
  std::uint64_t big = 0;
  std::uint32_t small = 0;
  // `optional` changes only the presence: the value type stays the one inside, here `U64`.
  std::optional<std::uint64_t> maybe;
  std::optional<std::filesystem::path> file;
  bool on = false;
  // A list becomes a trailing argument and is not required, so no words at all is a valid input
  // for it.
  std::vector<std::string> rest;
  // A function rather than a static data member, because the class is complete inside a member
  // function's body and pointers such as `&Leaf::text` can be used there.
  static constexpr auto declaration() {
    // The order of the fields here is the order of the derived `args`, which the tests below index
    // by position.
    return zarn::cmdline::record(zarn::cmdline::command("_leaf-word", ""),
                                 zarn::cmdline::option<&Leaf::text>(),
                                 zarn::cmdline::option<&Leaf::named>().default_value("n"),
                                 zarn::cmdline::option<&Leaf::big>(), zarn::cmdline::option<&Leaf::small>(),
                                 zarn::cmdline::option<&Leaf::maybe>(), zarn::cmdline::option<&Leaf::file>(),
                                 zarn::cmdline::flag<&Leaf::on>(), zarn::cmdline::positional<&Leaf::rest>());
  }
};

// A bare variant means that a subcommand must be given.
struct Required {
  std::variant<Leaf> command;
  static constexpr auto declaration() {
    return zarn::cmdline::record(zarn::cmdline::command("required", ""),
                                 zarn::cmdline::subcommands<&Required::command>());
  }
};

// Wrapping the variant in `optional` makes the subcommand optional. `Required` is one of the
// alternatives and has subcommands itself, so this also covers a nested level.
struct Optional {
  bool flag = false;
  std::optional<std::variant<Leaf, Required>> command;
  static constexpr auto declaration() {
    return zarn::cmdline::record(zarn::cmdline::command("optional", ""),
                                 zarn::cmdline::flag<&Optional::flag>(),
                                 zarn::cmdline::subcommands<&Optional::command>());
  }
};

// The three settings that are derived from a member's type and its builder.
struct Derived {
  zarn::cmdline::ValueType type;
  bool required;
  bool trailing;
};

TEST(Declaration, MemberTypesGiveValueTypeAndPresence) {
  const zarn::cmdline::Command& c = zarn::cmdline::command_of<Leaf>;
  // The loop below indexes `expected` with the positions of `args`, so the sizes must agree before
  // it runs.
  ASSERT_EQ(c.args.size(), 8U);
  // In the order of `Leaf`'s declaration: text, named, big, small, maybe, file, on, rest.
  const Derived expected[] = {
      {zarn::cmdline::ValueType::Text, true, false},  {zarn::cmdline::ValueType::Text, false, false},
      {zarn::cmdline::ValueType::U64, true, false},   {zarn::cmdline::ValueType::U32, true, false},
      {zarn::cmdline::ValueType::U64, false, false},  {zarn::cmdline::ValueType::Path, false, false},
      {zarn::cmdline::ValueType::Flag, false, false}, {zarn::cmdline::ValueType::Text, false, true},
  };
  for (std::size_t i = 0; i < c.args.size(); ++i) {
    EXPECT_EQ(c.args[i].type, expected[i].type) << c.args[i].id;
    EXPECT_EQ(c.args[i].is_required, expected[i].required) << c.args[i].id;
    EXPECT_EQ(c.args[i].is_trailing, expected[i].trailing) << c.args[i].id;
  }
  // Position 1 is `named`, the one field declared with a default.
  EXPECT_TRUE(c.args[1].has_default);
  EXPECT_EQ(c.args[1].default_text, "n");
}

TEST(Declaration, AVariantFieldGivesTheSubcommandsInOrder) {
  const zarn::cmdline::Command& required = zarn::cmdline::command_of<Required>;
  ASSERT_EQ(required.subcommands.size(), 1U);
  // Addresses are compared: the parent must point at the command derived for `Leaf` and not hold
  // another one like it.
  EXPECT_EQ(required.subcommands[0], &zarn::cmdline::command_of<Leaf>);
  EXPECT_TRUE(required.subcommand_required);
  // The variant field supplies subcommands only and must not show up as an argument as well.
  EXPECT_TRUE(required.args.empty());

  const zarn::cmdline::Command& optional = zarn::cmdline::command_of<Optional>;
  ASSERT_EQ(optional.subcommands.size(), 2U);
  EXPECT_EQ(optional.subcommands[1], &zarn::cmdline::command_of<Required>);
  EXPECT_FALSE(optional.subcommand_required);
  // Only `flag` counts, although the record has two fields.
  ASSERT_EQ(optional.args.size(), 1U);
  EXPECT_EQ(optional.args[0].id, "flag");
}

TEST(Declaration, ARecordIsNamedAfterItsCommandWord) {
  // The record's name is made from the command word, not from the C++ type: `_leaf-word` loses its
  // leading underscore, and `leaf` and `word` are capitalized and joined to give `LeafWord`, while
  // the struct is called `Leaf`.
  EXPECT_EQ(zarn::cmdline::variant_name<Leaf>, "LeafWord");
  EXPECT_EQ(zarn::cmdline::variant_name<Required>, "Required");
}

// A subcommand field takes no argument's builder. A builder that does not fit any other member
// type is written, and its mistake is reported where the record's command is derived, as one
// error naming the field (tests/declaration_errors/), as are a default on a field other than one
// value and a member type that is not supported.
template <auto P>
concept can_be_option = requires {
  zarn::cmdline::option<P>();
};
// Asks only whether the call compiles. A builder that does not suit the member still satisfies it,
// and the misuse is then read from `mistake()`.
template <auto P>
concept can_be_flag = requires {
  zarn::cmdline::flag<P>();
};
template <auto P>
concept can_be_positional = requires {
  zarn::cmdline::positional<P>();
};

using LeafMistake = zarn::cmdline::Field<&Leaf::on>::Mistake;
// These checks run at compile time, so a change that breaks one stops the build of this test
// instead of failing a run.
static_assert(can_be_option<&Leaf::rest> && can_be_option<&Leaf::file> && can_be_flag<&Leaf::on>);
// The one case where the call itself must not compile: a variant field accepts neither `option`
// nor `positional`.
static_assert(!can_be_positional<&Required::command> && !can_be_option<&Required::command>);
static_assert(zarn::cmdline::option<&Leaf::on>().mistake() == LeafMistake::BoolNotFlag);
static_assert(zarn::cmdline::positional<&Leaf::on>().mistake() == LeafMistake::BoolNotFlag);
// `Mistake` is reached through the `Field` of the same member as the builder, so the member has to
// be changed in both places.
static_assert(zarn::cmdline::flag<&Leaf::text>().mistake() ==
              zarn::cmdline::Field<&Leaf::text>::Mistake::FlagNotCounting);
// A `uint32_t` member suits `flag` as well as `bool` does, while the text member above does not.
static_assert(zarn::cmdline::flag<&Leaf::small>().mistake() ==
              zarn::cmdline::Field<&Leaf::small>::Mistake::None);
// A list is not confined to positionals: `option` takes it without a mistake.
static_assert(zarn::cmdline::option<&Leaf::rest>().mistake() ==
              zarn::cmdline::Field<&Leaf::rest>::Mistake::None);

// A field's id is its member's name and an option's long name that name with hyphens, unless
// the declaration names it.
struct Named {
  std::optional<std::string> reply_to;
  bool dry_run = false;
  std::optional<std::uint64_t> wait_seconds;
  std::string first_name;
  static constexpr auto declaration() {
    // Covers both ways to a long name: `reply_to` gets `reply-to` from its member, while `dry_run`
    // and `wait_seconds` are given `simulate` and `wait`. The ids stay the members' names in
    // either case.
    return zarn::cmdline::record(
        zarn::cmdline::command("named", ""), zarn::cmdline::option<&Named::reply_to>(),
        zarn::cmdline::flag<&Named::dry_run>("simulate"), zarn::cmdline::option<&Named::wait_seconds>("wait"),
        zarn::cmdline::positional<&Named::first_name>());
  }
};

TEST(Declaration, IdsAndLongNamesComeFromTheMembers) {
  const zarn::cmdline::Command& c = zarn::cmdline::command_of<Named>;
  ASSERT_EQ(c.args.size(), 4U);
  // Pairs of id and long name in declaration order. The positional's long name is empty, since it
  // is given by place.
  const std::string_view expected[][2] = {
      {"reply_to", "reply-to"}, {"dry_run", "simulate"}, {"wait_seconds", "wait"}, {"first_name", ""}};
  for (std::size_t i = 0; i < c.args.size(); ++i) {
    EXPECT_EQ(c.args[i].id, expected[i][0]);
    EXPECT_EQ(c.args[i].long_name, expected[i][1]);
  }
  // The dump uses the member names and not the long names, so it says `dry_run` where the command
  // line says `--simulate`. The braces fill the members in the order they are declared in the
  // struct.
  EXPECT_EQ(zarn::cmdline::dump(Named{"x", true, 5, "y"}),
            "Named { reply_to: Some(\"x\"), dry_run: true, wait_seconds: Some(5), first_name: \"y\" }");
}

// -- faults of a declaration, one wrong setting each
// ----------------------------------------------------------

struct UnknownConflict {
  // The conflict names `nothing`, which is no argument or group of `r`, so the expected fault
  // carries that word in `named`.
  bool a = false;
  static constexpr auto declaration() {
    return zarn::cmdline::record(zarn::cmdline::command("r", ""),
                                 zarn::cmdline::flag<&UnknownConflict::a>().conflicts_with("nothing"));
  }
};

// The member is unsigned, so "-1" is a number its value type cannot hold.
struct RefusedDefault {
  std::uint32_t count = 0;
  static constexpr auto declaration() {
    return zarn::cmdline::record(zarn::cmdline::command("r", ""),
                                 zarn::cmdline::option<&RefusedDefault::count>().default_value("-1"));
  }
};

// The clash is reported at the later of the two fields, so the row expects `b`.
struct SameLongName {
  bool a = false;
  bool b = false;
  static constexpr auto declaration() {
    return zarn::cmdline::record(zarn::cmdline::command("r", ""),
                                 zarn::cmdline::flag<&SameLongName::a>("same"),
                                 zarn::cmdline::flag<&SameLongName::b>("same"));
  }
};

// One is a flag and the other takes a value, so the letter has to be unique across both sorts of
// option.
struct SameShortLetter {
  bool a = false;
  std::optional<std::string> b;
  static constexpr auto declaration() {
    return zarn::cmdline::record(zarn::cmdline::command("r", ""),
                                 zarn::cmdline::flag<&SameShortLetter::a>().short_option('m'),
                                 zarn::cmdline::option<&SameShortLetter::b>().short_option('m'));
  }
};

// Nothing is marked by hand: the `optional` member gives an optional positional and the plain
// string a required one, and their order is the fault.
struct RequiredAfterOptional {
  std::optional<std::string> first;
  std::string second;
  static constexpr auto declaration() {
    return zarn::cmdline::record(zarn::cmdline::command("r", ""),
                                 zarn::cmdline::positional<&RequiredAfterOptional::first>(),
                                 zarn::cmdline::positional<&RequiredAfterOptional::second>());
  }
};

// `last` is optional on purpose to this case: a required one could break the rule on required
// after optional too, and the row would no longer test a single fault.
struct ListNotLast {
  std::vector<std::string> words;
  std::optional<std::string> last;
  static constexpr auto declaration() {
    return zarn::cmdline::record(zarn::cmdline::command("r", ""),
                                 zarn::cmdline::positional<&ListNotLast::words>(),
                                 zarn::cmdline::positional<&ListNotLast::last>());
  }
};

// No long name is given, so it is taken from the member and becomes `help`, which is built in.
struct HelpOption {
  bool help = false;
  static constexpr auto declaration() {
    return zarn::cmdline::record(zarn::cmdline::command("r", ""), zarn::cmdline::flag<&HelpOption::help>());
  }
};

// Has no fields. Its alias becomes a fault once the command is a subcommand, which is how
// `FirstAliasedHelp` uses it.
struct HelpAlias {
  static constexpr auto declaration() {
    return zarn::cmdline::record(zarn::cmdline::command("assist", "").alias("help"));
  }
};

// The alias is on the first alternative. The expected fault gives the subcommand `assist` as the
// place and the parent `r` as the command.
struct FirstAliasedHelp {
  std::variant<HelpAlias, Leaf> command;
  static constexpr auto declaration() {
    return zarn::cmdline::record(zarn::cmdline::command("r", ""),
                                 zarn::cmdline::subcommands<&FirstAliasedHelp::command>());
  }
};

// With both, a word after `r` could be the value of `id` or the name of a subcommand.
struct PositionalAndSubcommands {
  std::string id;
  std::variant<Leaf> command;
  static constexpr auto declaration() {
    return zarn::cmdline::record(zarn::cmdline::command("r", ""),
                                 zarn::cmdline::positional<&PositionalAndSubcommands::id>(),
                                 zarn::cmdline::subcommands<&PositionalAndSubcommands::command>());
  }
};

// One variant is bare and the other optional, so the rule counts subcommand fields whether or not
// they are required.
struct TwoSubcommandFields {
  std::variant<Leaf> one;
  std::optional<std::variant<Leaf>> two;
  static constexpr auto declaration() {
    return zarn::cmdline::record(zarn::cmdline::command("r", ""),
                                 zarn::cmdline::subcommands<&TwoSubcommandFields::one>(),
                                 zarn::cmdline::subcommands<&TwoSubcommandFields::two>());
  }
};

constexpr zarn::cmdline::Arg extra_args[] = {zarn::cmdline::flag("extra", "extra")};
// The arguments are set on the command directly as well as through a field. The row expects this
// to be refused as a whole, with no single argument as the place, although `extra` and `a` do not
// clash.
struct ArgsBesideFields {
  bool a = false;
  static constexpr auto declaration() {
    return zarn::cmdline::record(zarn::cmdline::command("r", "").with_args(extra_args),
                                 zarn::cmdline::flag<&ArgsBesideFields::a>());
  }
};

// `record_fault` hands the fault back as a value, so a wrongly declared record can be examined in
// a program that still compiles. The messages for ordinary grammar rules are the same as in
// `check_rows`; the last two rows are about the record's own shape and expect an empty place.
const Row record_rows[] = {
    {"conflict with an unknown id",
     zarn::cmdline::record_fault<UnknownConflict>(),
     {"a conflict must name another argument or a group of its command", "a", "r", "nothing"}},
    {"default the type refuses",
     zarn::cmdline::record_fault<RefusedDefault>(),
     {"a default value is not valid for its value type", "count", "r"}},
    {"duplicate option name",
     zarn::cmdline::record_fault<SameLongName>(),
     {"two options share a long name", "b", "r"}},
    {"duplicate short letter",
     zarn::cmdline::record_fault<SameShortLetter>(),
     {"two options share a short letter", "b", "r"}},
    {"required after optional",
     zarn::cmdline::record_fault<RequiredAfterOptional>(),
     {"a required positional cannot follow an optional one", "second", "r"}},
    {"list not last",
     zarn::cmdline::record_fault<ListNotLast>(),
     {"a trailing list must be the last positional argument", "last", "r"}},
    {"option named help",
     zarn::cmdline::record_fault<HelpOption>(),
     {"a long name must be a word other than the built-in help and version", "help", "r"}},
    {"subcommand aliased help",
     zarn::cmdline::record_fault<FirstAliasedHelp>(),
     {"a subcommand cannot take the alias `help`, which is built in", "assist", "r"}},
    {"positional beside subcommands",
     zarn::cmdline::record_fault<PositionalAndSubcommands>(),
     {"a command cannot take both positional values and subcommands", "r", "r"}},
    {"two subcommand fields",
     zarn::cmdline::record_fault<TwoSubcommandFields>(),
     {"a record has more than one subcommand field", "", "r"}},
    {"arguments beside the fields",
     zarn::cmdline::record_fault<ArgsBesideFields>(),
     {"a record's command takes its arguments and subcommands from the fields", "", "r"}},
};

// A suite of its own, so that faults found through a record are reported apart from those of
// hand-built commands; both share `Row` and `expect_fault`.
class RecordDeclaration : public ::testing::TestWithParam<Row> {};
TEST_P(RecordDeclaration, ReportsTheFaultOfOneWrongSetting) { expect_fault(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Faults, RecordDeclaration, ::testing::ValuesIn(record_rows));

// The text a compiler shows for a fault.
TEST(FaultText, NamesTheFaultTheArgumentTheIdNamedAndTheCommand) {
  // Without a named id the text is the message, the place and the command.
  EXPECT_STREQ(zarn::cmdline::detail::fault_text(zarn::cmdline::record_fault<SameShortLetter>()).text,
               "two options share a short letter: `b` in command `r`");
  // With a named id the words "names `nothing`" come between the place and the command.
  EXPECT_STREQ(
      zarn::cmdline::detail::fault_text(zarn::cmdline::record_fault<UnknownConflict>()).text,
      "a conflict must name another argument or a group of its command: `a` names `nothing` in command `r`");
  // A default `Fault` stands for no fault and must give an empty text, without the separators of
  // the other two.
  EXPECT_STREQ(zarn::cmdline::detail::fault_text(Fault{}).text, "");
}

}  // namespace declaration_test
