// Linked into every test of threaded code: the work is shared out over all the workers a command
// may use, whatever the cores of the machine, so that ThreadSanitizer sees the races of several
// threads on a one-core machine (or under taskset) too.

#include "ulib/parallel_batches.h"

namespace {

const bool kSeveralWorkers = [] {
  SetWorkerCountForTests(kMaxWorkers);
  return true;
}();

}  // namespace
