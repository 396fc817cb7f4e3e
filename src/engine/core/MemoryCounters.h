#pragma once
// Process-wide byte counters of what the services hold: texture pixel data,
// pictures in memory, decoded sounds and music streams. The services count;
// the engine keeps their history and reports them on a low-memory warning.
extern int textureBytes;
extern int memoryImageFileBytes;
extern int soundBytes;
extern int streamBytes;
