#pragma once
// Process-wide byte counters of texture pixel data and of pictures held in memory.
extern int textureBytes;
extern int memoryImageFileBytes;
