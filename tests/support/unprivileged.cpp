#include "support/unprivileged.h"

#ifdef _WIN32
// Windows refuses to write a read-only file to every user, administrators
// too, so the check runs as it is.
bool AsUnprivileged(const std::function<bool()>& check) { return check(); }
void OpenForEveryone(const char*) {}
#else

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

bool AsUnprivileged(const std::function<bool()>& check) {
  if (geteuid() != 0) return check();
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void OpenForEveryone(const char* path) { chmod(path, 0777); }
#endif
