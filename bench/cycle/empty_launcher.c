/* The empty launcher: what a menu shell could cost at the least. It shows a
   frame (the bytes of the shell's main menu, written in one piece), and on
   Enter runs the program the way the machine does (its own directory, the
   same environment), waits for it and writes the frame again. q ends it. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

static int writeAll(const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = write(STDOUT_FILENO, bytes, size);
    if (n <= 0) return -1;
    bytes += n;
    size -= (size_t)n;
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: empty_launcher FRAME PROGRAM DIRECTORY\n");
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return 3;
  char* frame = malloc((size_t)st.st_size + 1);
  if (frame == NULL || read(fd, frame, (size_t)st.st_size) != st.st_size) return 3;
  close(fd);
  struct termios keys;
  if (tcgetattr(STDIN_FILENO, &keys) == 0) {
    cfmakeraw(&keys);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &keys);
  }
  if (writeAll(frame, (size_t)st.st_size) != 0) return 4;
  for (;;) {
    char key;
    if (read(STDIN_FILENO, &key, 1) != 1 || key == 'q') return 0;
    if (key != '\r') continue;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, argv[3]);
    char* child[] = {argv[2], NULL};
    pid_t pid;
    if (posix_spawn(&pid, argv[2], &actions, NULL, child, environ) != 0) return 5;
    posix_spawn_file_actions_destroy(&actions);
    int status;
    waitpid(pid, &status, 0);
    if (writeAll(frame, (size_t)st.st_size) != 0) return 4;
  }
}
