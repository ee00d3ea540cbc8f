#include "screen/screen_service.h"

#include "platform/dos_error.h"
#include "screen/large_font.h"

namespace orb {
namespace {

// The result of a guarded DOS call that failed: the device error a critical
// error reports (drive not ready 2, general failure 12), else 256 + the DOS
// error code. A write-protected disk reports device error 0, which cannot be
// told from none, so it shows as the access denied DOS answers with.
int guardedErrorCode(const platform::DosError& error) {
  namespace err = platform::err;
  switch (error.code()) {
    case err::DISK_NOT_READY: return 2;
    case err::DISK_MEDIA_ERROR:
    case err::DEVICE_IO_ERROR: return 12;
    case err::FILE_NOT_FOUND: return 256 + 2;
    case err::PATH_NOT_FOUND:
    case err::BAD_FILE_NAME: return 256 + 3;
    case err::PERMISSION_DENIED:
    case err::PATH_FILE_ACCESS_ERROR: return 256 + 5;
    default: return 256 + 31;  // general failure
  }
}

// Where the directory list of the PATH starts in the environment block: after
// the first "H=" that stands before the block's end (two zero bytes).
std::string_view pathList(std::string_view block) {
  const std::size_t end = block.find(std::string_view("\0\0", 2));
  const std::string_view entries = block.substr(0, end);
  const std::size_t at = entries.find("H=");
  if (at == std::string_view::npos) return {};
  std::string_view list = block.substr(at + 2);
  return list.substr(0, list.find('\0'));
}

}  // namespace

void installScreenService(Shell& shell) {
  if (shell.screenServiceInstalled) return;
  shell.pc.display.claim();
  shell.screenServiceInstalled = true;
}

void removeScreenService(Shell& shell) {
  if (!shell.screenServiceInstalled) return;
  shell.pc.display.release();
  shell.screenServiceInstalled = false;
}

void showWorkingText(Shell& shell) {
  constexpr int FLASH_MS = 150;
  shell.pc.display.present();
  shell.pc.clock.sleepMs(FLASH_MS);
}

void removeScreenServiceShowingScreen(Shell& shell) {
  if (!shell.screenServiceInstalled) return;
  shell.pc.display.releaseShowingScreen();
  shell.screenServiceInstalled = false;
}

void writeCells(platform::Pc& pc, int row, int column, platform::Colors colors, int page,
                std::string_view cp437) {
  pc.video.write(page, row, column, cp437.substr(0, cp437.find('\0')), colors);
}

int writeLargeText(platform::Pc& pc, int page, int row, int column, platform::Colors colors,
                   std::string_view text) {
  constexpr int LAST_ROW = 21;
  constexpr int LAST_COLUMN = 77;
  for (char ch : text) {
    int width = 0;
    const LargeGlyph* glyph = largeGlyph(static_cast<std::uint8_t>(ch));
    if (glyph && row >= 1 && row <= LAST_ROW && column >= 1 && column <= LAST_COLUMN) {
      for (int r = 0; r < LARGE_GLYPH_ROWS; ++r) {
        const auto& cells = glyph->rows[static_cast<std::size_t>(r)];
        writeCells(pc, row + r, column, colors, page,
                   std::string_view(reinterpret_cast<const char*>(cells.data()), cells.size()));
      }
      width = glyph->width;
    }
    column += width + 1;
    if (column > LAST_COLUMN) {
      column = 1;
      row += LARGE_GLYPH_ROWS;
    }
  }
  return column - 1;
}

int findFileOnPath(platform::Pc& pc, std::string_view name) {
  if (name.empty()) return NOT_FOUND;
  // The search admits every attribute; a drive that is not ready is a place
  // where the file is not.
  if (pc.files.fileExists(name)) return FOUND;
  const std::string block = pc.environment.block();
  std::string_view list = pathList(block);
  while (true) {
    const std::size_t semicolon = list.find(';');
    const std::string_view directory = list.substr(0, semicolon);
    if (directory.empty()) return NOT_FOUND;
    std::string path(directory);
    if (path.back() != '\\') path += '\\';
    path += name;
    if (pc.files.fileExists(path)) return FOUND;
    if (semicolon == std::string_view::npos) return NOT_FOUND;
    list.remove_prefix(semicolon + 1);
  }
}

int fileAttributes(platform::Pc& pc, std::string_view name, int attribute) {
  // The attributes the machine keeps; asking for them again when they are
  // already set would still write to the disk at every start.
  constexpr int KEPT = platform::attr::READ_ONLY | platform::attr::HIDDEN;
  try {
    if ((attribute & ~KEPT) == 0 && (pc.files.attributes(name) & KEPT) == attribute) return 0;
    pc.files.setAttributes(name, attribute);
    return 0;
  } catch (const platform::DosError& error) {
    return guardedErrorCode(error);
  }
}

platform::DosVersion dosVersion(platform::Pc& pc) { return pc.version; }

}  // namespace orb
