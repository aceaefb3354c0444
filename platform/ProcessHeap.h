#pragma once

// How the process's heap treats the memory a document frees. Opening a document builds the new one whole while
// the old one still stands, then drops the old one: several megabytes each time for the larger families. The
// heap keeps what they free for the next document instead of handing it back to the system and taking it again
// page by page, which costs more than the opening itself. Called once at start, before any thread runs.
void vKeepFreedHeapForReuse();
