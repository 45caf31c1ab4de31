#pragma once

// A write beyond the process's file-size limit (ulimit -f) raises SIGXFSZ, whose default ends
// the program with every unsaved tab and leaves the save's temporary file behind. Ignored, the
// write fails with EFBIG instead, and the save reports it as every failed save.
void IgnoreFileSizeSignal();
