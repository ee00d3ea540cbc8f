/*
 * Keeps the cells of the display pages and, on top of them, a console that prints at a cursor on
 * page 0. The console holds only its cursor and colours and changes cells through the video
 * memory, whose changing calls raise the generation count as they go.
 */
#include "platform/video.h"

#include <algorithm>

namespace platform {

namespace {

// Answers reads of a page not made yet, so that reading it allocates nothing.
constexpr Cell BLANK{};

}  // namespace

VideoMemory::Page& VideoMemory::page(int number) {
  if (number == 0) return screen_;
  // Pages 1 to 7 sit in slots 0 to 6. The number is not checked here: write and fill do so first,
  // at leaves it to its caller.
  auto& made = others_[static_cast<std::size_t>(number - 1)];
  if (!made) made = std::make_unique<Page>();
  return *made;
}

Cell& VideoMemory::at(int page, int row, int column) {
  ++generation_;  // a mutable reference may change the cell
  return this->page(page)[static_cast<std::size_t>(index(row, column))];
}

const Cell& VideoMemory::at(int page, int row, int column) const {
  const Page* cells = page == 0 ? &screen_ : others_[static_cast<std::size_t>(page - 1)].get();
  return cells ? (*cells)[static_cast<std::size_t>(index(row, column))] : BLANK;
}

void VideoMemory::write(int page, int row, int column, std::string_view cp437, Colors colors) {
  if (page < 0 || page >= PAGES) return;
  Page& cells = this->page(page);
  int i = index(row, column);
  for (char c : cp437) {
    // A start before the first cell drops characters until the index reaches 0: row 1, column -1
    // gives -2, so the third character lands in column 1.
    if (i < 0) {
      ++i;
      continue;
    }
    if (i >= ROWS * COLUMNS) break;
    cells[static_cast<std::size_t>(i++)] = Cell{static_cast<std::uint8_t>(c), colors};
  }
  ++generation_;
}

void VideoMemory::fill(int page, Cell cell) {
  if (page < 0 || page >= PAGES) return;
  this->page(page).fill(cell);
  ++generation_;
}

void Console::locate(int row, int column) {
  row_ = std::clamp(row, 1, VideoMemory::ROWS);
  column_ = std::clamp(column, 1, VideoMemory::COLUMNS);
}

void Console::print(std::string_view cp437) {
  // One character at a time, since write stops at the last cell of the page, where the console has
  // to scroll.
  for (char c : cp437) {
    if (column_ > VideoMemory::COLUMNS) newline();
    video_.write(0, row_, column_, std::string_view(&c, 1), colors_);
    ++column_;
  }
  // The cursor rests after the last character; a full row wraps at the next
  // character, not before.
}

void Console::newline() {
  column_ = 1;
  if (row_ < VideoMemory::ROWS) {
    ++row_;
  } else {
    scrollUp();
  }
}

void Console::scrollUp() {
  // From the top down, so that each row is copied before it is overwritten.
  for (int r = 1; r < VideoMemory::ROWS; ++r)
    for (int c = 1; c <= VideoMemory::COLUMNS; ++c) video_.at(r, c) = video_.at(r + 1, c);
  for (int c = 1; c <= VideoMemory::COLUMNS; ++c) video_.at(VideoMemory::ROWS, c) = Cell{' ', colors_};
}

void Console::cls() {
  video_.fill(0, Cell{' ', colors_});
  row_ = 1;
  column_ = 1;
}

}  // namespace platform
