// The interpreter's internal commands, one function each; the table of
// their names is command_table.cpp.
#pragma once

#include <string_view>

namespace platform::interpreter {

// Declares the functions that the command table points to. They share one signature so that each
// fits InternalCommand, and they return nothing: output, messages and changes of state go through
// the Interpreter. The tail starts with the delimiter after the command's name, so a function has
// to skip or interpret that character itself. A new command needs a declaration here, a
// definition, and a row in the table.
class Interpreter;

namespace commands {

// Console
void echo(Interpreter& in, std::string_view tail);
void cls(Interpreter& in, std::string_view tail);
void pause(Interpreter& in, std::string_view tail);
// Directories and drives
void cd(Interpreter& in, std::string_view tail);
void md(Interpreter& in, std::string_view tail);
void rd(Interpreter& in, std::string_view tail);
void dir(Interpreter& in, std::string_view tail);
// Files
void type(Interpreter& in, std::string_view tail);
void copy(Interpreter& in, std::string_view tail);
void del(Interpreter& in, std::string_view tail);
void ren(Interpreter& in, std::string_view tail);
// Environment
void path(Interpreter& in, std::string_view tail);
void set(Interpreter& in, std::string_view tail);
void prompt(Interpreter& in, std::string_view tail);
// Machine
void ver(Interpreter& in, std::string_view tail);
void vol(Interpreter& in, std::string_view tail);
void time(Interpreter& in, std::string_view tail);
void date(Interpreter& in, std::string_view tail);
// Batch control
void rem(Interpreter& in, std::string_view tail);
void accepted(Interpreter& in, std::string_view tail);
void call(Interpreter& in, std::string_view tail);
void exit(Interpreter& in, std::string_view tail);
void ifCommand(Interpreter& in, std::string_view tail);
void gotoCommand(Interpreter& in, std::string_view tail);
void shift(Interpreter& in, std::string_view tail);
void forCommand(Interpreter& in, std::string_view tail);
// Skips leading words that begin with '/', then passes the rest to runCommand; with nothing left
// it writes a syntax error.
void loadHigh(Interpreter& in, std::string_view tail);

}  // namespace commands
}  // namespace platform::interpreter
