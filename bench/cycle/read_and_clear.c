/* The least a menu shell's start can do: read its data file and clear the
   screen. */
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int fd = open(argv[1], O_RDONLY);
  if (fd < 0) return 3;
  char buffer[8192];
  while (read(fd, buffer, sizeof buffer) > 0) {
  }
  close(fd);
  static const char CLEAR[] = "\033[H\033[2J";
  return write(STDOUT_FILENO, CLEAR, sizeof CLEAR - 1) == sizeof CLEAR - 1 ? 0 : 4;
}
