// Linked into every fuzz target: scratch saves need no sync to disk. The run checks what a save
// writes, not that it survives a power cut, and a sync per save was a good part of a run's time
// where the scratch folder is on a disk. This definition takes the place of the C library's.
#include <unistd.h>

extern "C" int fsync(int) { return 0; }
