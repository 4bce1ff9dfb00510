// Keeps a fuzzed program from harming the machine: once the sandbox is
// closed, the process may create, change or remove files only beneath the
// directories it was given, and may start no program but the sanitizers'
// symbolizer.  Reading stays free.  Built on the kernel's Landlock, which
// a process can switch on for itself without privileges and never off.
#pragma once

#include <string>
#include <vector>

namespace fuzz_sandbox {

// Whether the running kernel offers Landlock.
bool available();

// Closes the sandbox over the calling process (and all its threads started
// afterwards, and every child).  False, with the reason in `why`, when the
// kernel refused; nothing is restricted then.
bool close(const std::vector<std::string>& writableDirectories, std::string& why);

// The largest file the process may write (a backstop for output that no
// reduction bound catches): a write past it raises SIGXFSZ.
void limitFileSize(long bytes);

// A fresh directory for the program to work in, under TMPDIR (else /tmp),
// removed with everything in it when the process ends, however it ends: a
// watcher process started here, outside any sandbox, waits for the end.
std::string scratchDirectory();

// Removes everything inside the directory, keeping the directory.
void emptyDirectory(const std::string& directory);

}  // namespace fuzz_sandbox
