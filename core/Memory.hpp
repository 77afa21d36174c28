#pragma once
// Giving freed memory back to the system.
//
// The C library keeps the memory a program frees for its next allocations.
// A room load decodes every picture into a buffer that is freed once the
// texture holds it, and a scene change frees a whole scene: without a trim
// those pages stay resident, and the next load piles its own on top of them.

namespace core {

// Large blocks (pictures being decoded, textures, sound buffers) each get
// pages of their own that go back to the system the moment they are freed.
// By default the C library raises that size limit to the largest block freed
// so far (up to 32 MB), after which an 8 MB canvas freed in mid-heap stays
// resident. Call once at start-up, before the first window.
void KeepLargeBlocksApart();

// Returns the free pages of every heap to the system (the live data stays
// where it is). Costs a walk over the heap: call it after a load, not per
// frame.
void ReturnFreeMemory();

}  // namespace core
