// The operating-system file calls of the record I/O run time, reached
// through one table of function pointers.
//
// The run time and the file utilities never call open(2), read(2), write(2)
// and their kin directly but through fileCalls(), so that a test can put in
// a function that fails the way a full disk, a broken device or a refused
// permission does, and put the real calls back with resetFileCallsForTests().
// Every entry keeps the calling convention of the system call it stands for:
// -1 and errno on failure.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace trevan::platform {

// The replaceable file calls; each field mirrors the system call of its name.
struct FileCalls {
  int (*open)(const char* path, int flags, mode_t mode);    // open(2)
  ssize_t (*read)(int fd, void* buf, size_t count);         // read(2)
  ssize_t (*write)(int fd, const void* buf, size_t count);  // write(2)
  int (*close)(int fd);                                     // close(2)
  off_t (*lseek)(int fd, off_t offset, int whence);         // lseek(2)
  int (*ftruncate)(int fd, off_t length);                   // ftruncate(2)
  int (*fstat)(int fd, struct stat* st);                    // fstat(2)
  int (*rename)(const char* from, const char* to);          // rename(2)
  int (*unlink)(const char* path);                          // unlink(2)
};

// The table in use; tests replace single entries.
FileCalls& fileCalls();
// Puts the real system calls back into every entry.
void resetFileCallsForTests();

}  // namespace trevan::platform
