#pragma once

#include <functional>

// Runs a piece of work on the engine, and once more when the engine ended in it (EngineEnded)
// before the work passed its point of no return: the work's next open starts a fresh engine. The
// work sets committed once it has done what must not be done twice (written to the point); an
// end after that, and a second end, leave as EngineEnded.
void RunAgainAfterEngineEnd(const std::function<void(bool& committed)>& work);
