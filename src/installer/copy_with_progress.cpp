/*
 * Copies a file block by block into a pending replacement, redrawing the percentage in place, then
 * appends the trailer and commits. A source shorter than one block is read whole and shows no
 * percentage.
 */
#include "installer/copy_with_progress.h"

#include <cstdio>

#include "installer/installer_screen.h"
#include "installer/installer_state.h"

namespace orbinst {

// Size must not be zero; copyWithProgress calls this only for files of at least one block. For two
// blocks of a three-block file the quotient is 403 / 6, giving 67, where plain division would give
// 66.
std::string progressText(std::uintmax_t blocks, std::uintmax_t size) {
  // 100 * blocks * block size / size, halves rounded up.
  const std::uintmax_t percent = (200 * blocks * COPY_BLOCK_SIZE + size) / (2 * size);
  char text[16];
  std::snprintf(text, sizeof text, "%3ju%%", percent);
  return text;
}

void copyWithProgress(platform::Pc& pc, std::string_view source, std::string_view destination,
                      int column, int row, std::string_view trailer) {
  const std::uintmax_t size = pc.files.fileSize(source);
  const auto copy = pc.files.startReplacement(destination);
  if (size < COPY_BLOCK_SIZE) {
    copy->append(pc.files.readFile(source));
  } else {
    const std::uintmax_t blocks = size / COPY_BLOCK_SIZE;
    for (std::uintmax_t k = 1; k <= blocks; ++k) {
      copy->append(pc.files.readBytes(source, (k - 1) * COPY_BLOCK_SIZE, COPY_BLOCK_SIZE));
      writeAt(pc, row, column, progressText(k, size) + " done.");
      pc.display.present();  // the user sees the share climb
    }
    // Fewer than COPY_BLOCK_SIZE bytes remain here, none if size is an exact multiple, so the read
    // may come back short.
    copy->append(pc.files.readBytes(source, blocks * COPY_BLOCK_SIZE, COPY_BLOCK_SIZE));
    writeAt(pc, row, column, "100% ");
    pc.display.present();
  }
  copy->append(trailer);
  copy->commit();
}

}  // namespace orbinst
