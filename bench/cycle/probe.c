/* The program the benchmark launches from a menu position. It notes the
   clock when it starts and when it ends, in the file CYCLE_PROBE_STAMPS
   names, so the benchmark can time both halves of a launch. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static long long nowNs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

int main(void) {
  const long long started = nowNs();
  const char* file = getenv("CYCLE_PROBE_STAMPS");
  if (file == NULL) return 2;
  const int fd = open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return 3;
  char line[64];
  const long long ended = nowNs();
  const int n = snprintf(line, sizeof line, "%lld %lld\n", started, ended);
  const int ok = n > 0 && write(fd, line, (size_t)n) == n;
  close(fd);
  _exit(ok ? 0 : 4);
}
