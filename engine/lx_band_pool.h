// A small pool of worker threads on which the engine composes a large frame in horizontal
// bands. The tick that composes the frame hands out the bands, takes some itself and waits
// until every band is done before it draws: nothing else runs on the workers, nothing is shared
// with them outside that wait, and between frames they sleep on a condition variable.
#pragma once

#include <cstdint>
#include <functional>

namespace lx {

// Runs Fn(Band) once for every Band from 0 to Count - 1, on the calling thread and the pool's
// workers, and returns when all have returned. The first exception that a band throws is
// thrown again here once every band has ended. Runs the bands one after another on the
// calling thread when one thread composes (ComposeThreads), the pool has no workers, in a
// forked child, or when called from inside a band.
void RunBands(int Count, const std::function<void(int)>& Fn);

// The threads that compose a frame (the calling thread and the workers): at most four, and
// no more than the processor has; 1 means the frames are composed on the calling thread only.
int ComposeThreads();
// Sets the number of composing threads (1 to 4; 0 chooses by the processor again). For the
// tests that hold banded frames against single-threaded ones and for the benchmarks. Takes
// effect at the next frame; must not be called while a frame is being composed.
void SetComposeThreads(int Threads);

// Sets the frame size from which frames are cut into bands (0: the default, about a quarter
// of 1920 x 1080). For the tests, which band small frames.
void SetBandedPixels(std::int64_t Pixels);

// The rows Lo .. Hi - 1 of band Band when N rows are cut into Count bands of (nearly) equal
// height, in order.
void BandRows(int N, int Band, int Count, int& Lo, int& Hi);
// The number of bands to cut a frame of Pixels pixels into: 1 for small frames (the controls'
// looks, where handing out bands would cost more than it saves) or when one thread composes.
int FrameBands(std::int64_t Pixels);

}  // namespace lx
