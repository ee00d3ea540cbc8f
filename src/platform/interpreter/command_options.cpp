/*
 * Turns the program's arguments into one CommandOptions value and builds the help and version
 * texts. Parsing walks the arguments once from left to right and stops at the first error, or at a
 * request for help or the version. Nothing is printed here: the caller acts on the returned action
 * and error text.
 */
#include "platform/interpreter/command_options.h"

#include <string_view>

namespace platform::interpreter {
namespace {

// Starts from fresh options, so whatever was parsed before the error is dropped.
CommandOptions failed(std::string error) {
  CommandOptions out;
  out.action = CommandOptions::Action::ERROR;
  out.error = std::move(error);
  return out;
}

}  // namespace

CommandOptions parseCommandOptions(const std::vector<std::string>& arguments) {
  CommandOptions out;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view arg = arguments[i];
    // No operands are accepted, so after "--" any further argument is an error. The empty test
    // must come before arg[0] is read. Arguments beginning with '/' pass on to the /C branch.
    if (optionsEnded || arg.empty() || arg == "-" || (arg[0] != '-' && arg[0] != '/')) {
      return failed("extra operand '" + std::string(arg) + "'");
    }
    if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      // Returns at once, so arguments after this one are not checked, while an error before it has
      // already won.
      out.action = CommandOptions::Action::HELP;
      return out;
    } else if (arg == "--version") {
      out.action = CommandOptions::Action::VERSION;
      return out;
    } else if (arg == "--machine") {
      // The next argument is taken as the folder whatever it looks like, and ++i keeps the loop
      // from reading it as an option. A later --machine replaces an earlier one.
      if (i + 1 >= arguments.size() || arguments[i + 1].empty())
        return failed("option '--machine' requires an argument");
      out.machine = arguments[++i];
    } else if (arg.starts_with("--machine=")) {
      // 10 is the length of "--machine=", so an equal size means that nothing follows the '='.
      if (arg.size() == 10) return failed("option '--machine' requires an argument");
      out.machine = std::string(arg.substr(10));
    } else if (arg == "--child") {
      // Must come before /C on the line: without it, /C falls through to the extra operand error.
      out.child = true;
    } else if ((arg == "/C" || arg == "/c") && out.child) {
      // The rest of the line is the command, as COMMAND /C takes it.
      std::string command;
      // Uses up the remaining arguments, which also ends the outer loop, so options of the command
      // are not parsed here: "/C DIR /W" gives "DIR /W".
      for (++i; i < arguments.size(); ++i) {
        if (!command.empty()) command += ' ';
        command += arguments[i];
      }
      // Set even when nothing follows /C, so an empty command can be told from no /C at all.
      out.command = command;
    } else if (arg.starts_with("--")) {
      // Cuts a value off the message: "--foo=1" is reported as '--foo'. With no '=', find gives
      // npos and substr keeps the whole argument.
      const auto eq = arg.find('=');
      return failed("unrecognized option '" + std::string(arg.substr(0, eq)) + "'");
    } else if (arg[0] == '-') {
      // Names just the first letter: "-xyz" is reported as 'x'.
      return failed("invalid option -- '" + std::string(arg.substr(1, 1)) + "'");
    } else {
      return failed("extra operand '" + std::string(arg) + "'");
    }
  }
  return out;
}

std::string usageText(const std::filesystem::path& defaultMachine) {
  return "Usage: dosrun [--machine DIR]\n"
         "Boots a DOS machine in this terminal: runs C:\\AUTOEXEC.BAT, then prompts\n"
         "for commands. EXIT ends the machine.\n"
         "\n"
         "  --machine DIR  boot the machine in folder DIR; a folder that does not\n"
         "                 exist yet, or is empty, becomes a new machine\n"
         "  --help         show this help and end\n"
         "  --version      show the version and end\n"
         "  --child [/C LINE]\n"
         "                 the interpreter a program of the machine starts through\n"
         "                 COMSPEC (EXIT returns to that program); not for users\n"
         "\n"
         "Without --machine the machine is " + defaultMachine.string() + "\n"
         "(under $XDG_DATA_HOME, else ~/.local/share), made on first use.\n"
         "\n"
         "A machine folder holds:\n"
         "  A, C, D ...    one entry per drive, named by its letter: a folder, or a\n"
         "                 symlink to a host folder (ln -s ~ D makes your home drive\n"
         "                 D:); a symlink whose target is missing is a drive that is\n"
         "                 not ready\n"
         "  machine.conf   the hardware, every line optional:\n"
         "                   display = color | mono | color40\n"
         "                   mouse = auto | none | a number of buttons\n"
         "                   dos = 6.22\n"
         "                   printer = file:LPT1.TXT | command:lp | none\n"
         "                   speaker = bell | off\n"
         "                   write_protected = the letters of write-protected drives\n"
         "  LPT1.TXT       what was printed, unless machine.conf sends it elsewhere\n"
         "A new machine gets an empty drive C: and the install disk as drive A:;\n"
         "type A: and then ORBINST to install the menu shell.\n"
         "\n"
         "Exit status: 0 after EXIT, 1 when the machine cannot boot, 2 for a wrong\n"
         "command line.\n";
}

// The leading std::string makes the first '+' a string concatenation; ORB_VERSION has to be
// something a std::string can append.
std::string versionText() { return std::string("dosrun (Orbisel) ") + ORB_VERSION + "\n"; }

}  // namespace platform::interpreter
