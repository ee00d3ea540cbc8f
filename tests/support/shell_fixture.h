// A shell on the scripted machine, installed in C:\ORB with the colour
// scheme of a fresh installation and an empty menu.
#pragma once

#include <filesystem>
#include <functional>

#include "core/place.h"
#include "core/shell_state.h"
#include "platform/scripted/scripted_pc.h"

namespace orb::testing {

class ShellFixture {
 public:
  ShellFixture();

  platform::scripted::ScriptedPc machine;
  Shell shell{machine.pc()};

  // Sets a password (upper case) with protection on or off.
  void setPassword(const std::string& password, bool protectionOn);
  void setPosition(int n, std::string title, std::string directory, std::string execution,
                   std::string protectionMark = "");
  // A program's directory on a fixed drive, so that a launch can enter it.
  void makeProgramDirectory(const std::string& directory);

  // Runs a screen until it returns; nullopt when the script ran out first.
  std::optional<Next> run(const std::function<Next()>& screen);

  std::string file(const std::string& dosPath) { return machine.readHostFile(dosPath); }
  bool exists(const std::string& dosPath) { return machine.files->fileExists(dosPath); }
};

}  // namespace orb::testing
