/*
 * Runs argument lists through parseCommandOptions and compares the outcome with a table, then
 * holds the help text against the same parser. Expected and actual results both pass through
 * describe(), which turns them into one line of text, so a failing row shows all the fields at
 * once. The second test works from the help side: options it looks for in the text must also be
 * accepted by the parser, so the two cannot drift apart unnoticed.
 */
#include "platform/interpreter/command_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::interpreter {
namespace {

using Action = CommandOptions::Action;

// Null and "" differ in the optional fields. A child given /C with nothing after it expects the
// command "", while a plain --child expects null, which means no command at all.
struct Case {
  const char* name;
  std::vector<std::string> arguments;
  Action action;
  const char* machine;  // null: none given
  bool child;
  const char* command;  // null: none given
  // Empty when the parse succeeds. The text is compared whole, so a change of wording in the
  // parser has to be made here too.
  const char* error;
};

// What the parse came to, as one line a failing row prints.
std::string describe(const CommandOptions& o) {
  // Indexed by the value of Action, so the words must stand in the order of the enumerators. A new
  // action needs its word here, or the lookup would run past the end of the array.
  const char* actions[] = {"run", "help", "version", "error"};
  // An absent value prints as -, a present but empty one as nothing, which keeps the two apart.
  // For --machine /m the line is "run machine=/m command=- error=".
  return std::string(actions[static_cast<int>(o.action)]) + " machine=" + o.machine.value_or("-") +
         (o.child ? " child" : "") + " command=" + o.command.value_or("-") + " error=" + o.error;
}

// Builds the options the row expects and hands them to the other overload, so both sides are
// formatted by the same code and can differ only in their values.
std::string describe(const Case& c) {
  CommandOptions o;
  o.action = c.action;
  // A null pointer must not reach the string, so the optional is left unset instead.
  if (c.machine) o.machine = c.machine;
  o.child = c.child;
  if (c.command) o.command = c.command;
  o.error = c.error;
  return describe(o);
}

TEST(CommandOptions, ReadsTheCommandLineAsGnuProgramsDo) {
  // An error row expects no machine even when a good --machine came first, as in --machine /m -x:
  // a failed parse carries only its message. --machine takes the next argument whatever it looks
  // like, so -m is a folder there. After --child /c the remaining arguments are joined with
  // blanks, and --help among them is part of the command, not an option.
  const Case cases[] = {
      {"nothing boots the default machine", {}, Action::RUN, nullptr, false, nullptr, ""},
      {"machine folder", {"--machine", "/m"}, Action::RUN, "/m", false, nullptr, ""},
      {"machine folder joined", {"--machine=/m"}, Action::RUN, "/m", false, nullptr, ""},
      {"machine folder starting with a dash", {"--machine", "-m"}, Action::RUN, "-m", false, nullptr, ""},
      {"last machine counts", {"--machine", "/a", "--machine=/b"}, Action::RUN, "/b", false, nullptr, ""},
      {"machine without a folder", {"--machine"}, Action::ERROR, nullptr, false, nullptr,
       "option '--machine' requires an argument"},
      {"machine with an empty folder", {"--machine="}, Action::ERROR, nullptr, false, nullptr,
       "option '--machine' requires an argument"},
      {"help", {"--help"}, Action::HELP, nullptr, false, nullptr, ""},
      {"short help", {"-h"}, Action::HELP, nullptr, false, nullptr, ""},
      {"help wins over what follows", {"--help", "--bogus"}, Action::HELP, nullptr, false, nullptr, ""},
      {"version", {"--version"}, Action::VERSION, nullptr, false, nullptr, ""},
      {"unknown long option", {"--colour"}, Action::ERROR, nullptr, false, nullptr,
       "unrecognized option '--colour'"},
      {"unknown long option with a value", {"--colour=red"}, Action::ERROR, nullptr, false, nullptr,
       "unrecognized option '--colour'"},
      {"unknown option after a good one", {"--machine", "/m", "-x"}, Action::ERROR, nullptr, false,
       nullptr, "invalid option -- 'x'"},
      {"a word", {"C:"}, Action::ERROR, nullptr, false, nullptr, "extra operand 'C:'"},
      {"a word after the end of options", {"--", "--help"}, Action::ERROR, nullptr, false, nullptr,
       "extra operand '--help'"},
      {"a lone dash", {"-"}, Action::ERROR, nullptr, false, nullptr, "extra operand '-'"},
      {"/C only for a child", {"/C", "dir"}, Action::ERROR, nullptr, false, nullptr, "extra operand '/C'"},
      {"child", {"--child"}, Action::RUN, nullptr, true, nullptr, ""},
      {"child runs the rest of the line", {"--child", "/c", "echo", "a", "--help"}, Action::RUN, nullptr,
       true, "echo a --help", ""},
      {"child with an empty /C", {"--child", "/C"}, Action::RUN, nullptr, true, "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(describe(parseCommandOptions(c.arguments)), describe(c)) << c.name;
}

TEST(CommandOptions, HelpNamesEveryOptionAndTheMachineFolder) {
  // The folder is passed in, so the test can look for this very path in the text without depending
  // on the user's home.
  const std::string help = usageText("/home/u/.local/share/orbisel/machine");
  for (const char* part : {"--machine DIR", "--help", "--version", "--child", "machine.conf",
                           "/home/u/.local/share/orbisel/machine", "drive A:", "ORBINST"})
    EXPECT_NE(help.find(part), std::string::npos) << part;
  // Each list is a complete, valid use. --machine brings a folder along because on its own it is
  // an error, which would say nothing about whether the option is known.
  const std::vector<std::vector<std::string>> named = {
      {"--machine", "/m"}, {"--help"}, {"--version"}, {"--child"}};
  for (const auto& arguments : named) {
    EXPECT_NE(parseCommandOptions(arguments).action, Action::ERROR)
        << arguments[0] << " is in the help but not accepted";
  }
  // Only the program name and the blank after it are fixed, so a new version number does not break
  // the test.
  EXPECT_TRUE(versionText().starts_with("dosrun ")) << versionText();
}

}  // namespace
}  // namespace platform::interpreter
