#pragma once

namespace Tovel::Engine {

// The CPU time the calling thread has used, in milliseconds: what its work costs, whatever else
// keeps the machine busy.
double ThreadCpuMilliseconds();

} // namespace Tovel::Engine
