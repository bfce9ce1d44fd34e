#pragma once
// Folders of a test process's own, so that a test run leaves nothing in the temporary folder or
// in the home of whoever runs it: what Qt keeps between runs (the file dialog's history), its
// runtime folder, and whatever a child process left behind when it ended without cleaning up
// (a death test's child ends by exit, without its fixture's destructors; a forked one by _exit).

namespace nv4test {

// Makes a fresh folder under the temporary folder and points TMPDIR (and GoogleTest's
// TEST_TMPDIR), HOME and the XDG configuration, cache, data, state and runtime folders of this
// process, and so of every process it starts, into it. The folder goes, with everything in it,
// when this process ends by returning from main or by exit; a child that ends otherwise leaves
// its things in it for this process to take away. Call first in main, before Qt reads the
// environment. Ends the process when the folder cannot be made.
void UseOwnFolders();

}  // namespace nv4test
