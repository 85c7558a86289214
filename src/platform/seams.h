#pragma once
// The test seams of the platform layer (a fixed clock, a failing write, a
// scripted list of printers, a folder in place of the program's…) put back in
// one call. Each file that holds a seam registers, beside it, how to put it
// back as it stands when the program starts; the tests' fixture calls
// resetAll() before and after every test, so that no seam, a new one
// included, carries over from one test into the next.
namespace seams {

// Adds `reset` to the resets resetAll() runs. Returns true, so that a file can
// register at static initialisation:
//   [[maybe_unused]] const bool clockSeamReset = seams::onReset([] { ... });
bool onReset(void (*reset)());
// Runs every registered reset, in the order they were registered.
void resetAll();

}  // namespace seams
