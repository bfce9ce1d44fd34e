#include "tests/support/test_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace nv4test {
namespace {

namespace fs = std::filesystem;

std::string ownRoot;  // empty until made, and again once removed
pid_t ownerPid = 0;   // a forked child that ends by exit must not take its parent's folders

[[noreturn]] void Fail(const char* what, const std::string& path, int error) {
  std::fprintf(stderr, "cannot make the test's own folders: %s %s: %s\n", what, path.c_str(),
               std::strerror(error));
  std::exit(1);
}

void MakeFolder(const std::string& path, mode_t mode) {
  // chmod as well, since mkdir's mode passes through the umask.
  if (mkdir(path.c_str(), mode) != 0 || chmod(path.c_str(), mode) != 0) {
    Fail("mkdir", path, errno);
  }
}

// A folder that a failed test left locked (0555, 0000) cannot be emptied by an owner who is not
// root until it is opened again.
void UnlockFolders(const fs::path& folder) {
  std::error_code ignored;
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (fs::directory_iterator it(folder, ignored), end; it != end; it.increment(ignored)) {
    if (it->symlink_status(ignored).type() == fs::file_type::directory) UnlockFolders(it->path());
  }
}

void RemoveOwnFolders() {
  if (ownRoot.empty() || getpid() != ownerPid) return;
  UnlockFolders(ownRoot);
  std::error_code ignored;
  fs::remove_all(ownRoot, ignored);
  ownRoot.clear();
}

void Set(const char* name, const std::string& value) { setenv(name, value.c_str(), 1); }

}  // namespace

void UseOwnFolders() {
  std::error_code error;
  const fs::path base = fs::temp_directory_path(error);
  if (error) Fail("no temporary folder:", "TMPDIR", error.value());
  std::string root = (base / "nv4test-XXXXXX").string();
  if (!mkdtemp(root.data())) Fail("mkdtemp", root, errno);
  ownRoot = root;
  ownerPid = getpid();
  std::atexit(RemoveOwnFolders);

  // Another user may pass through the temporary folder, as through /tmp, into a folder that a
  // test opened for them; nobody else may list it. Qt takes a runtime folder only if it is the
  // owner's alone.
  if (chmod(root.c_str(), 0711) != 0) Fail("chmod", root, errno);
  const std::string tmp = root + "/tmp";
  const std::string home = root + "/home";
  const std::string runtime = root + "/runtime";
  MakeFolder(tmp, 0711);
  MakeFolder(home, 0700);
  MakeFolder(runtime, 0700);

  Set("TMPDIR", tmp);
  Set("TEST_TMPDIR", tmp);
  Set("HOME", home);
  Set("XDG_CONFIG_HOME", home + "/.config");
  Set("XDG_CACHE_HOME", home + "/.cache");
  Set("XDG_DATA_HOME", home + "/.local/share");
  Set("XDG_STATE_HOME", home + "/.local/state");
  Set("XDG_RUNTIME_DIR", runtime);
}

}  // namespace nv4test
